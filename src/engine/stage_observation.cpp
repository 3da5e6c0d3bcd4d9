/*
 * Reduces a running stage to a 64-bit hash of its state and to a one-line JSON trace of a frame.
 * StateHash feeds counters, random state, scrolling, clock, variables, score, lives and each
 * object's visited fields into one Hasher in a fixed order. TraceLine writes that hash as 16 hex
 * digits beside a readable view of the same stage. Its JSON helpers share one rule: Field adds the
 * separating comma unless the text ends in '{', so callers open each object before its first
 * field.
 */
#include "engine/stage_observation.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "progress/progress.h"

namespace qm {

namespace {
// FNV-1a over the bytes of each value; a double by its bit pattern.
class Hasher {
public:
    // Every value is widened before its bytes are taken: a bool to one byte of 0 or 1, a floating
    // value to a double's 8-byte bit pattern, anything else (enums included) to an int64_t. So an
    // int32_t and an int64_t of equal value hash alike, as do a float and the double it widens to.
    template <class T>
    void Add(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            AddBytes(static_cast<uint8_t>(value ? 1 : 0));
        } else if constexpr (std::is_floating_point_v<T>) {
            uint64_t bits = 0;
            const double wide = value;
            std::memcpy(&bits, &wide, sizeof bits);
            AddBytes(bits);
        } else {
            AddBytes(static_cast<int64_t>(value));
        }
    }
    uint64_t Value() const { return hash_; }

private:
    template <class T>
    void AddBytes(T value) {
        // Bytes are taken in the machine's own order through memcpy, so hashes match only between
        // machines of the same byte order. Each byte is XORed in, then the whole is multiplied by
        // the FNV prime, wrapping modulo 2^64.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof bytes);
        for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ull;
    }
    // The 64-bit FNV-1a offset basis; a hasher given nothing returns it unchanged.
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

void HashAxis(Hasher& h, const ScrollAxis& axis) {
    h.Add(axis.position);
    h.Add(axis.atLimit);
    h.Add(axis.autoSpeed);
    h.Add(axis.autoScroll);
    h.Add(axis.minLimit);
    h.Add(axis.maxLimit);
}

template <class Object>
void HashObject(Hasher& h, const Object& object) {
    // The field names are dropped: only values enter, in the order VisitState gives them, and only
    // the fields it visits; a StageItem's right, bottom and cell, for one, leave the hash
    // untouched.
    object.VisitState([&h](const char*, auto value) { h.Add(value); });
}

// Numbers as JSON takes them: integers as they are, doubles in their
// shortest form that reads back to the same value.
void Number(std::string& out, double value) {
    // JSON has no NaN or infinity, so those are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same double, so
    // 3.0 is written as 3.
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    out.append(text, end);
}
void Number(std::string& out, int64_t value) { out += std::to_string(value); }

void Field(std::string& out, const char* name) {
    // Precondition: out is not empty. After '{' the first field gets no comma and every later one
    // does, giving {"a":1,"b":2}.
    if (out.back() != '{') out += ',';
    out += '"';
    out += name;
    out += "\":";
}

const char* Kind(const Character& c) {
    if (c.IsHero()) return "hero";
    return c.isBlockCharacter ? "blockChara" : "chara";
}

// The index of the palette entry the character's definition comes from.
int64_t PaletteIndex(const Character& c) {
    const cEdChara& d = c.definition;
    // Only a definition inherited from the common or the stage palette has an index to give; any
    // other origin reads as -1.
    return d.inheritFrom == kCommonPalette || d.inheritFrom == kStagePalette ? int64_t{d.inheritIndex} : -1;
}

void Kind(std::string& out, const char* kind) {
    Field(out, "kind");
    out += '"';
    out += kind;
    out += '"';
}

// A shot or sword: who fired it and from which palette entry, where it is.
void TraceShot(std::string& out, const Shot& shot) {
    out += '{';
    Kind(out, shot.isSword ? "sword" : "shot");
    Field(out, "id");
    Number(out, int64_t{shot.id});
    Field(out, "owner");
    Number(out, int64_t{shot.ownerId});
    Field(out, "palette");
    Number(out, int64_t{shot.paletteIndex});
    Field(out, "faction");
    Number(out, int64_t{shot.faction});
    Field(out, "left");
    Number(out, shot.left);
    Field(out, "top");
    Number(out, shot.top);
    Field(out, "right");
    Number(out, shot.right);
    Field(out, "bottom");
    Number(out, shot.bottom);
    Field(out, "vx");
    Number(out, shot.vx);
    Field(out, "vy");
    Number(out, shot.vy);
    out += '}';
}

void TraceItem(std::string& out, const StageItem& item) {
    out += '{';
    Kind(out, "item");
    Field(out, "id");
    Number(out, int64_t{item.id});
    Field(out, "owner");
    Number(out, int64_t{item.ownerId});
    Field(out, "palette");
    Number(out, int64_t{item.paletteIndex});
    Field(out, "left");
    Number(out, item.left);
    Field(out, "top");
    Number(out, item.top);
    Field(out, "right");
    Number(out, item.right);
    Field(out, "bottom");
    Number(out, item.bottom);
    Field(out, "present");
    out += item.present ? "true" : "false";
    out += '}';
}

void TraceCharacter(std::string& out, const Character& c) {
    out += '{';
    Kind(out, Kind(c));
    Field(out, "id");
    Number(out, int64_t{c.id});
    Field(out, "owner");
    Number(out, int64_t{c.parentId});
    Field(out, "palette");
    Number(out, PaletteIndex(c));
    Field(out, "left");
    Number(out, c.left);
    Field(out, "top");
    Number(out, c.top);
    Field(out, "right");
    Number(out, c.right);
    Field(out, "bottom");
    Number(out, c.bottom);
    Field(out, "vx");
    Number(out, c.vx);
    Field(out, "vy");
    Number(out, c.vy);
    Field(out, "hp");
    Number(out, int64_t{c.hitPoints});
    Field(out, "maxHp");
    Number(out, int64_t{c.maxHitPoints});
    Field(out, "facing");
    Number(out, int64_t{c.facing});
    Field(out, "flying");
    out += c.flying ? "true" : "false";
    Field(out, "dead");
    out += c.dead ? "true" : "false";
    // The anime and frame are taken from ShownAnimation rather than read from the character's
    // fields.
    const ShownFrame shown = ShownAnimation(c);
    Field(out, "anime");
    Number(out, int64_t{shown.anime});
    Field(out, "animeFrame");
    Number(out, int64_t{shown.frame});
    out += '}';
}
}  // namespace

uint64_t StateHash(const RunningStage& stage) {
    Hasher h;
    h.Add(stage.frameCount);
    h.Add(stage.subStepTotal);
    h.Add(stage.clearRequest);
    h.Add(stage.killPending);
    h.Add(stage.heroLost);
    h.Add(stage.random.State());
    h.Add(stage.randomSeed);
    HashAxis(h, stage.scrollX);
    HashAxis(h, stage.scrollY);
    h.Add(stage.clock.remainingTime);
    h.Add(stage.clock.playFrames);
    h.Add(stage.clock.playTime);
    h.Add(stage.clock.secondFrames);
    // Both variable lists enter in full, zeros included, the stage's own before the common ones;
    // the trace, by contrast, writes common first and skips zeros.
    for (int32_t variable : stage.variables) h.Add(variable);
    for (int32_t variable : stage.progress.Variables) h.Add(variable);
    h.Add(stage.progress.StageScore);
    h.Add(stage.progress.SpareLives);
    if (stage.hero) HashObject(h, *stage.hero);
    // Every listed character, shot and item is hashed, removed ones included, so states differing
    // only in a removal not yet dropped hash differently.
    for (size_t index = 0; index < stage.characters.Size(); ++index) HashObject(h, stage.characters.At(index));
    for (size_t index = 0; index < stage.shots.Size(); ++index) HashObject(h, stage.shots.At(index));
    for (size_t index = 0; index < stage.items.Size(); ++index) HashObject(h, stage.items.At(index));
    h.Add(stage.blocks.ChangeHash());
    h.Add(stage.clearOrder.nextStageNumber);
    h.Add(stage.clearOrder.worldClear);
    return h.Value();
}

std::string HashText(uint64_t hash) {
    char text[17];
    // Always 16 lowercase hex digits, zero-padded: 0x1f becomes 000000000000001f; the 17th byte
    // holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// `phase` is written as given, and the hash is computed afresh from the whole stage for each line.
std::string TraceLine(const RunningStage& stage, int phase) {
    std::string out = "{";
    Field(out, "frame");
    Number(out, int64_t{stage.frameCount});
    Field(out, "phase");
    Number(out, int64_t{phase});
    Field(out, "hash");
    out += '"' + HashText(StateHash(stage)) + '"';
    Field(out, "seed");
    Number(out, int64_t{stage.randomSeed});
    Field(out, "view");
    out += "{\"x\":";
    Number(out, stage.scrollX.position);
    out += ",\"y\":";
    Number(out, stage.scrollY.position);
    out += '}';
    Field(out, "time");
    Number(out, int64_t{stage.clock.remainingTime});
    Field(out, "score");
    Number(out, int64_t{stage.progress.StageScore});
    Field(out, "lives");
    Number(out, int64_t{stage.progress.SpareLives});
    // The variables that are not 0, named as code names them: C1 common, S1 stage.
    Field(out, "vars");
    out += '{';
    // Only non-zero entries are written, keyed by scope letter and list index: common variables
    // {0,7,0} give "C1":7, and an all-zero list adds nothing.
    auto variables = [&out](char scope, const std::vector<int32_t>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == 0) continue;
            if (out.back() != '{') out += ',';
            out += '"';
            out += scope;
            out += std::to_string(i);
            out += "\":";
            Number(out, int64_t{list[i]});
        }
    };
    variables('C', stage.progress.Variables);
    variables('S', stage.variables);
    out += '}';
    Field(out, "sounds");
    out += '[';
    for (size_t i = 0; i < stage.sounds.size(); ++i) {
        if (i > 0) out += ',';
        Number(out, int64_t{stage.sounds[i]});
    }
    out += ']';
    Field(out, "messages");
    out += '[';
    const std::vector<int32_t> messageIds = stage.effects->ShownMessageIds();
    for (size_t i = 0; i < messageIds.size(); ++i) {
        if (i > 0) out += ',';
        Number(out, int64_t{messageIds[i]});
    }
    out += ']';
    Field(out, "screenEffect");
    Number(out, int64_t{stage.effects->RunningScreenEffect()});
    Field(out, "objects");
    out += '[';
    // first and next place the commas between listed objects, since Field's comma rule covers only
    // fields inside an object.
    bool first = true;
    auto next = [&] {
        if (!first) out += ',';
        first = false;
    };
    if (stage.hero) {
        next();
        TraceCharacter(out, *stage.hero);
    }
    // Characters are written even when marked removed, while removed shots and items are skipped.
    for (size_t index = 0; index < stage.characters.Size(); ++index) {
        next();
        TraceCharacter(out, stage.characters.At(index));
    }
    for (size_t index = 0; index < stage.shots.Size(); ++index) {
        if (stage.shots.At(index).removed) continue;
        next();
        TraceShot(out, stage.shots.At(index));
    }
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        if (stage.items.At(index).removed) continue;
        next();
        TraceItem(out, stage.items.At(index));
    }
    out += "]}";
    return out;
}

}  // namespace qm
