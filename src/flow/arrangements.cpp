/*
 * Applies queued arrange entries to the running copy of a command. Each command type number maps
 * to a fixed list of Arrangeable items, and an entry picks one item by its index in that list. An
 * item carries a reader and a writer for a parameter, a movement-record field or a shot-record
 * field, plus its allowed range. For formation and movement-type values, that range depends on the
 * shot record's current formation or movement type. ApplyArrangements resolves each entry's
 * operand, combines it with the current value, clamps the result to the range and writes it back,
 * then empties the queue.
 */
#include "flow/arrangements.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "data/databases/databases.h"
#include "flow/character_status.h"
#include "flow/status_arithmetic.h"
#include "stage_model/command_kind.h"
#include "stage_model/move.h"
#include "stage_model/shot.h"

namespace qm {

namespace {
// Some ranges follow the shot record: the formation's own values by its
// formation, the movement type's by its movement type.
enum class RangeRule : uint8_t { kFixed, kFormation, kMoveType };

// An arrangeable item: how to read and write it on a command, and its bounds. min and max are used
// only under kFixed; the other rules get their bounds from RangeOf, using slot.
struct Arrangeable {
    int64_t (*read)(const cCmd&);
    void (*write)(cCmd&, int64_t);
    int32_t min = 0;
    int32_t max = 0;
    RangeRule rule = RangeRule::kFixed;
    int32_t slot = 0;  // which of the three formation or movement values
};

template <class Field>
using FieldType = std::remove_cvref_t<Field>;

// A parameter index past the end of params reads as 0, and a write to it is dropped.
template <size_t N>
int64_t ReadParam(const cCmd& c) {
    return N < c.params.size() ? c.params[N] : 0;
}
template <size_t N>
void WriteParam(cCmd& c, int64_t value) {
    if (N < c.params.size()) c.params[N] = static_cast<int32_t>(value);
}

template <auto Field>
int64_t ReadMove(const cCmd& c) {
    // Without a movement record the read gives 0.
    return c.move ? static_cast<int64_t>((*c.move).*Field) : 0;
}
template <auto Field>
void WriteMove(cCmd& c, int64_t value) {
    // EditMove is called only when a movement record exists. The int64 value is narrowed to the
    // field's own type, after the caller has already clamped it to the item's range.
    if (cEdMove* move = c.move ? c.EditMove() : nullptr) move->*Field = static_cast<FieldType<decltype(move->*Field)>>(value);
}

template <auto Field>
int64_t ReadShot(const cCmd& c) {
    // Without a shot record the read gives 0; the shot writers below follow the same pattern
    // through EditShot.
    return c.shot ? static_cast<int64_t>((*c.shot).*Field) : 0;
}
template <auto Field>
void WriteShot(cCmd& c, int64_t value) {
    if (cEdShot* shot = c.shot ? c.EditShot() : nullptr) shot->*Field = static_cast<FieldType<decltype(shot->*Field)>>(value);
}

// The impact is kept in a byte and counts from -20 to 20.
int64_t ReadImpact(const cCmd& c) { return c.shot ? static_cast<int8_t>(c.shot->impact) : 0; }
// The impact is stored as a byte but handled as signed: writing -20 stores 0xEC, and 0xEC reads
// back as -20.
void WriteImpact(cCmd& c, int64_t value) {
    if (cEdShot* shot = c.shot ? c.EditShot() : nullptr) shot->impact = static_cast<uint8_t>(static_cast<int8_t>(value));
}

// Slot K of formationParams; its range comes from the shot's formation, not from the item.
template <size_t K>
int64_t ReadFormation(const cCmd& c) {
    return c.shot ? c.shot->formationParams[K] : 0;
}
template <size_t K>
void WriteFormation(cCmd& c, int64_t value) {
    if (cEdShot* shot = c.shot ? c.EditShot() : nullptr) shot->formationParams[K] = static_cast<int16_t>(value);
}
template <size_t K>
int64_t ReadMoveParam(const cCmd& c) {
    return c.shot ? c.shot->moveParams[K] : 0;
}
template <size_t K>
void WriteMoveParam(cCmd& c, int64_t value) {
    if (cEdShot* shot = c.shot ? c.EditShot() : nullptr) shot->moveParams[K] = static_cast<int16_t>(value);
}

// Builders for the tables: fixed-range items taken from a parameter index, a movement field or a
// shot field.
template <size_t N>
constexpr Arrangeable Param(int32_t min, int32_t max) {
    return {&ReadParam<N>, &WriteParam<N>, min, max};
}
template <auto Field>
constexpr Arrangeable Move(int32_t min, int32_t max) {
    return {&ReadMove<Field>, &WriteMove<Field>, min, max};
}
template <auto Field>
constexpr Arrangeable Shot(int32_t min, int32_t max) {
    return {&ReadShot<Field>, &WriteShot<Field>, min, max};
}
// The 0, 0 bounds are placeholders; RangeOf switches on the rule and never reads them for
// kFormation or kMoveType.
template <size_t K>
constexpr Arrangeable Formation() {
    return {&ReadFormation<K>, &WriteFormation<K>, 0, 0, RangeRule::kFormation, K};
}
template <size_t K>
constexpr Arrangeable MoveParam() {
    return {&ReadMoveParam<K>, &WriteMoveParam<K>, 0, 0, RangeRule::kMoveType, K};
}
constexpr Arrangeable kImpact{&ReadImpact, &WriteImpact, -20, 20};

constexpr int32_t kMost = 999999;
constexpr int32_t kDots = 640;
constexpr int32_t kAngle = 7200;

// An entry's item number is its position in the list for its command type, so reordering or
// inserting here shifts which field a queued entry changes.
const Arrangeable kTargetMove[] = {
    Move<&cEdMove::targetXBlocks>(-kDots, kDots), Move<&cEdMove::targetXDots>(-kDots, kDots),
    Move<&cEdMove::targetYBlocks>(-kDots, kDots), Move<&cEdMove::targetYDots>(-kDots, kDots),
    Move<&cEdMove::angle>(-kAngle, kAngle),       Move<&cEdMove::anglePerClone>(-kAngle, kAngle),
};
const Arrangeable kHomingMove[] = {
    Move<&cEdMove::radius>(0, 10),
    Move<&cEdMove::radiusPerClone>(0, 10),
    Move<&cEdMove::targetXBlocks>(-kDots, kDots),
    Move<&cEdMove::targetXDots>(-kDots, kDots),
    Move<&cEdMove::targetYBlocks>(-kDots, kDots),
    Move<&cEdMove::targetYDots>(-kDots, kDots),
};
// Positions 2..4 are the three formation values and 15..17 are the three movement-type values;
// e.g. item 15 reads moveParams[0].
const Arrangeable kShot[] = {
    Shot<&cEdShot::graphicNumber>(1, 120),
    Shot<&cEdShot::z>(0, 7),
    Formation<0>(),
    Formation<1>(),
    Formation<2>(),
    Shot<&cEdShot::count>(1, 127),
    Shot<&cEdShot::copies>(0, 20),
    Shot<&cEdShot::angle>(-kAngle, kAngle),
    Shot<&cEdShot::anglePerClone>(-kAngle, kAngle),
    Shot<&cEdShot::spread>(0, 180),
    Shot<&cEdShot::offsetX>(-kDots, kDots),
    Shot<&cEdShot::offsetXPerClone>(-kDots, kDots),
    Shot<&cEdShot::offsetY>(-kDots, kDots),
    Shot<&cEdShot::offsetYPerClone>(-kDots, kDots),
    Shot<&cEdShot::faction>(0, 7),
    MoveParam<0>(),
    MoveParam<1>(),
    MoveParam<2>(),
    Shot<&cEdShot::speed>(-200, 200),
    Shot<&cEdShot::speedPerClone>(-200, 200),
    Shot<&cEdShot::acceleration>(-200, 200),
    Shot<&cEdShot::accelerationPerClone>(-200, 200),
    Shot<&cEdShot::range>(0, 64),
    Shot<&cEdShot::rangePerClone>(-40, 40),
    Shot<&cEdShot::lifetime>(1, 999),
    Shot<&cEdShot::lifetimePerClone>(-99, 99),
    Shot<&cEdShot::cancelPriority>(1, 9),
    Shot<&cEdShot::power>(-kMost, kMost),
    kImpact,
};
const Arrangeable kSword[] = {
    Shot<&cEdShot::faction>(0, 7),
    Shot<&cEdShot::z>(0, 7),
    Shot<&cEdShot::power>(-kMost, kMost),
    kImpact,
};
const Arrangeable kBlockSummon[] = {
    Formation<0>(),
    Formation<1>(),
    Formation<2>(),
    Shot<&cEdShot::count>(1, 127),
    Shot<&cEdShot::offsetX>(-kDots, kDots),
    Shot<&cEdShot::offsetY>(-kDots, kDots),
};
const Arrangeable kCharaSummon[] = {
    Shot<&cEdShot::range>(1, 9999),
    Shot<&cEdShot::faction>(0, 7),
    Formation<0>(),
    Formation<1>(),
    Formation<2>(),
    Shot<&cEdShot::count>(1, 127),
    Shot<&cEdShot::offsetX>(-kDots, kDots),
    Shot<&cEdShot::offsetY>(-kDots, kDots),
};
const Arrangeable kItemSummon[] = {
    Shot<&cEdShot::range>(1, 9999),
    Formation<0>(),
    Formation<1>(),
    Formation<2>(),
    Shot<&cEdShot::count>(1, 127),
    Shot<&cEdShot::offsetX>(-kDots, kDots),
    Shot<&cEdShot::offsetY>(-kDots, kDots),
};
// Parameter lists need not follow index order: here item 0 is params[1], item 1 is params[6] and
// item 3 is params[3].
const Arrangeable kStageClear[] = {Param<1>(1, 99), Param<6>(0, 999), Param<7>(0, 999), Param<3>(0, 999),
                                   Param<4>(0, 999)};
const Arrangeable kMessage[] = {Param<13>(0, 999), Param<1>(0, 20), Param<2>(0, 15), Param<3>(-999, 999),
                                Param<4>(-999, 999)};
const Arrangeable kWarp[] = {
    Move<&cEdMove::distance>(0, 64),          Move<&cEdMove::distancePerClone>(-40, 40),
    Move<&cEdMove::targetXBlocks>(-kDots, kDots), Move<&cEdMove::targetYBlocks>(-kDots, kDots),
    Move<&cEdMove::targetXDots>(-kDots, kDots),   Move<&cEdMove::targetYDots>(-kDots, kDots),
};
const Arrangeable kSetTarget[] = {Param<2>(0, 7), Param<10>(0, 99), Param<13>(-kMost, kMost)};
const Arrangeable kStatus[] = {Param<8>(-kMost, kMost), Param<9>(-kMost, kMost)};
const Arrangeable kVanish[] = {Param<1>(0, 7)};
const Arrangeable kGraphic[] = {Param<1>(1, 119), Param<2>(-999, 999)};
const Arrangeable kEffect[] = {Param<2>(0, 511),    Param<3>(0, 511), Param<4>(-999, 999), Param<5>(-999, 999),
                               Param<6>(1, 1000)};
const Arrangeable kPicture[] = {Param<13>(0, 999),   Param<2>(0, 511),    Param<3>(0, 511),
                                Param<4>(-999, 999), Param<5>(-999, 999), Param<7>(1, 1000)};
const Arrangeable kColour[] = {Param<0>(0, 255), Param<1>(0, 255), Param<2>(0, 255), Param<3>(0, 100)};
const Arrangeable kBackground[] = {Param<0>(1, 8)};

// Maps a type number, as ArrangeType gives it, to its item list. Types 2 and 5 share one list. Any
// unlisted type gets an empty span, so all of its entries are skipped.
std::span<const Arrangeable> ItemsOf(int32_t type) {
    switch (type) {
        case 2:
        case 5: return kTargetMove;
        case 6: return kHomingMove;
        case 11: return kShot;
        case 12: return kSword;
        case 13: return kBlockSummon;
        case 14: return kCharaSummon;
        case 15: return kItemSummon;
        case 17: return kStageClear;
        case 19: return kMessage;
        case 20: return kWarp;
        case 21: return kSetTarget;
        case 22: return kStatus;
        case 24: return kVanish;
        case 26: return kGraphic;
        case 29: return kEffect;
        case 32: return kPicture;
        case 33: return kColour;
        case 34: return kBackground;
        default: return {};
    }
}

struct Range {
    int32_t min = 0, max = 0;
};

// The formation's own values: spacing, spread angle, columns, radius.
Range FormationRange(uint8_t formation, int32_t slot) {
    // Formation 4, unknown formations and unused slots get {0, 0}, so arranging them stores 0.
    // E.g. formation 3 allows 0..40 in slot 0, 1..50 in slot 1 and 0..40 in slot 2.
    switch (formation) {
        case 0:
        case 1: return slot == 0 ? Range{0, 40} : Range{};
        case 2: return slot == 0 ? Range{0, 180} : Range{};
        case 3: return slot == 0 ? Range{0, 40} : slot == 1 ? Range{1, 50} : Range{0, 40};
        case 5: return slot == 0 ? Range{0, 40} : Range{};
        default: return {};
    }
}

// The movement type's own values: distances, a faction, a wave.
Range MoveTypeRange(uint8_t moveType, int32_t slot) {
    // Movement types outside 1..9 give {0, 0} for every slot; type 8's third slot runs 0..359.
    switch (moveType) {
        case 1:
        case 3:
        case 9: return slot == 0 ? Range{0, 40} : Range{};
        case 2: return slot == 0 ? Range{0, 40} : slot == 1 ? Range{0, 7} : Range{};
        case 4:
        case 6: return slot == 0 ? Range{0, 40} : slot == 1 ? Range{0, 999} : Range{};
        case 5:
        case 7: return slot == 0 ? Range{0, 40} : slot == 1 ? Range{0, 999} : Range{0, 7};
        case 8: return slot == 0 ? Range{0, 100} : slot == 1 ? Range{0, 100} : Range{0, 359};
        default: return {};
    }
}

Range RangeOf(const Arrangeable& item, const cCmd& command) {
    // Without a shot record the formation and the movement type are taken as 0; items on those
    // fields then read 0 anyway.
    const uint8_t formation = command.shot ? command.shot->formation : 0;
    const uint8_t moveType = command.shot ? command.shot->moveType : 0;
    switch (item.rule) {
        case RangeRule::kFormation: return FormationRange(formation, item.slot);
        case RangeRule::kMoveType: return MoveTypeRange(moveType, item.slot);
        default: return {item.min, item.max};
    }
}

enum OperandSource : int32_t { kCommonVariable = 0, kStageVariable = 1, kCharaVariable = 2 };

// The entry's operand; none when it names a variable that is not there.
bool Operand(RunningStage& stage, const Character& actor, const ArrangeEntry& entry, int64_t& operand) {
    // Sources 0 and 1 look the number up in the common or stage variable list, and source 2 reads
    // the actor's own variables. Any other source uses value itself as a constant.
    switch (entry.source) {
        case kCommonVariable:
        case kStageVariable: {
            // Numbers below 1 give no operand, so the entry is skipped.
            if (entry.value < 1) return false;
            const int32_t* variable = FindVariable(stage, entry.source, entry.value);
            if (!variable) return false;
            operand = *variable;
            return true;
        }
        case kCharaVariable:
            // Number 0 lies before the eight variables and reads nothing.
            if (entry.value < 0 || entry.value > kCharacterVariables) return false;
            // Variable n is stored at index n-1: number 3 reads variables[2].
            operand = entry.value == 0 ? 0 : actor.variables[static_cast<size_t>(entry.value - 1)];
            return true;
        default: operand = entry.value; return true;
    }
}

// Multiplication as 32-bit arithmetic does it, a product that came out
// with the wrong sign turned into the bound it overran.
int64_t Multiply32(int64_t value, int64_t operand, const Range& range) {
    // Worked: 50000 * 50000 wraps to a negative int32 though both signs agree, so the result
    // becomes range.max. -50000 * 50000 wraps to a positive value and becomes range.min. A zero
    // product, or a wrapped product whose sign is still right, passes through and is clamped
    // later.
    const int32_t a = static_cast<int32_t>(value), b = static_cast<int32_t>(operand);
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    const bool sameSign = (a >= 0) == (b >= 0);
    if (sameSign && product < 0) return range.max;
    if (!sameSign && product >= 1) return range.min;
    return product;
}

constexpr int32_t kGraphicChange = 26;
constexpr int32_t kDedicatedImage = 4;
}  // namespace

int32_t ArrangeType(const cCmd& command) {
    // A nonzero itemContext marks an item command; its number is shifted by kItemTypeOffset, so it
    // names a different list than the flow command with the same type.
    return command.itemContext != 0 ? command.type + kItemTypeOffset : command.type;
}

void ApplyArrangements(RunningStage& stage, const Character& actor, std::vector<ArrangeEntry>& entries,
                       cCmd& command) {
    const int32_t type = ArrangeType(command);
    for (const ArrangeEntry& entry : entries) {
        const std::span<const Arrangeable> items = ItemsOf(type);
        // Entries for another type, or with an item index outside the list, are skipped but still
        // cleared at the end.
        if (entry.type != type || entry.item < 0 || static_cast<size_t>(entry.item) >= items.size()) continue;
        const Arrangeable& item = items[static_cast<size_t>(entry.item)];
        int64_t operand = 0;
        // An operand that names a missing variable skips the entry and leaves the value unchanged.
        if (!Operand(stage, actor, entry, operand)) continue;
        const Range range = RangeOf(item, command);
        const int64_t current = item.read(command);
        int64_t value = current;
        // Multiplication gets its own wrap handling; every other operator goes through Operate.
        switch (entry.op) {
            case kOperatorMultiply: value = Multiply32(current, operand, range); break;
            default: value = Operate(current, entry.op, operand); break;
        }
        // Whatever the operator yields, the stored value ends up inside [min, max]; e.g. a result
        // of 80 for slot 1 of formation 3 stores 50.
        value = std::clamp<int64_t>(value, range.min, range.max);
        // For item 0 of type kGraphicChange when params[0] is kDedicatedImage, a result at or past
        // the bitmap database's size becomes 1.
        if (type == kGraphicChange && entry.item == 0 && command.params.size() > 0 &&
            command.params[0] == kDedicatedImage && value >= static_cast<int64_t>(GetDatabases().Bitmaps().size()))
            value = 1;
        // Each entry writes before the next one reads, so several entries on one item compound in
        // queue order.
        item.write(command, value);
    }
    // The queue is emptied even when no entry applied.
    entries.clear();
}

}  // namespace qm
