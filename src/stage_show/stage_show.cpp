/*
 * Keeps the stage's shown messages, pictures and effect animations, its character and screen
 * effects and its screen colour change, and runs the holds that freeze play while one of them
 * shows. ShowMessage, ShowPicture and PlayEffect read a command's parameter list into an entry,
 * which is appended to its list or replaces the entry with the same ID in place. A holding entry
 * then calls HoldGame, which sets the shared wait state and runs holdLoop until a key press or the
 * frame count ends it. The entry is then removed by its serial. The Draw methods draw each list
 * once per frame and erase the entries that report they have finished.
 */
#include "stage_show/stage_show.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/project_settings.h"
#include "engine/running_stage.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/pictures.h"
#include "gfx/surface_ops.h"
#include "report/guarded.h"
#include "stage_model/command.h"
#include "stage_model/item.h"

namespace qm {

namespace {
// Frames of a message key wait during which presses are ignored; a chained message skips them.
constexpr int32_t kHeldKeyDelay = 10;
constexpr int32_t kIconFrames = 30;
constexpr int32_t kIconDots = 16;
constexpr uint16_t kButton1 = 1;
constexpr int32_t kSoundMessageOpens = 11;
constexpr int32_t kSoundMessageAdvances = 12;
constexpr int32_t kSoundWaitAdvances = 1;
constexpr int32_t kCell = 32;

// A parameter the command does not carry reads as 0.
int32_t Param(const cCmd& command, size_t index) { return index < command.params.size() ? command.params[index] : 0; }

// Negative times count as 0; each tenth is 6 frames, so 15 tenths gives 90 frames.
int32_t TenthsToFrames(int32_t tenths) { return std::max(tenths, 0) * 6; }

// Messages and pictures give their place alike: the placement (up to
// `lastPlacement`) and then block and dot offsets in the four parameters
// after it, and the fixed flag elsewhere.
ShowPlace PlaceFrom(const cCmd& command, size_t first, int32_t lastPlacement, size_t fixedIndex) {
    ShowPlace place;
    place.placement = std::clamp(Param(command, first), 0, lastPlacement);
    place.blockX = Param(command, first + 1);
    place.blockY = Param(command, first + 2);
    place.offsetX = Param(command, first + 3);
    place.offsetY = Param(command, first + 4);
    place.fixed = Param(command, fixedIndex) != 0;
    return place;
}

// The id a message or picture anchored to a character follows.
int32_t AnchorId(const RunningStage& stage, const Character& self, bool hero) {
    // With no hero the anchor id is -1.
    if (hero) return stage.hero ? stage.hero->id : -1;
    return self.id;
}

template <class List>
void EraseSerial(List& list, uint32_t serial) {
    std::erase_if(list, [serial](const auto& entry) { return entry.serial == serial; });
}

void ReleaseMessage(StageMessage& entry) {
    if (entry.surface) DDReleaseSurface(entry.surface.get());
    entry.surface.reset();
}

void ReleasePicture(StagePicture& picture) {
    if (picture.image) DDReleaseSurface(picture.image.get());
    picture.image.reset();
}
}  // namespace

void StageShow::UseEffectEntries(std::span<const cDbEffect> entries) {
    // The span is kept as given, so the entries must outlive its use here; the animations prepared
    // from them are replaced at each call.
    effectEntries = entries;
    effectAnimes = PrepareEffectAnimes(entries);
}

void StageShow::Reset() {
    // Surfaces are released before the lists drop their entries, and the wait state goes back to
    // its defaults.
    for (StageMessage& entry : messages) ReleaseMessage(entry);
    for (StagePicture& picture : pictures) ReleasePicture(picture);
    messages.clear();
    pictures.clear();
    animations.clear();
    screenEffect = EffectRun();
    charaEffectStates.clear();
    screenColour.Reset();
    wait = GameWait();
}

StageMessage* StageShow::FindMessage(int32_t id) {
    for (StageMessage& entry : messages)
        if (entry.hasId && entry.id == id) return &entry;
    return nullptr;
}

void StageShow::RemoveMessage(uint32_t serial) {
    for (StageMessage& entry : messages)
        if (entry.serial == serial) ReleaseMessage(entry);
    EraseSerial(messages, serial);
}

void StageShow::RemovePicture(uint32_t serial) {
    for (StagePicture& picture : pictures)
        if (picture.serial == serial) ReleasePicture(picture);
    EraseSerial(pictures, serial);
}

void StageShow::ShowMessage(RunningStage& stage, Character& speaker, const cCmd& command, bool chained) {
    // Parameters: 0 to 4 the place, 5 keep inside, 6 display mode, 7 time in tenths, 8 hold, 9
    // expand escapes, 10 fixed, 11 live update, 12 by ID, 13 ID, 14 window, 15 close, 16 update
    // interval, 17 a single frame.
    const bool byId = Param(command, 12) != 0;
    StageMessage* found = byId ? FindMessage(Param(command, 13)) : nullptr;
    // Closing without an ID, or with an ID that no entry has, does nothing.
    if (Param(command, 15) != 0) {
        // Closing: the entry with the ID goes, and nothing is shown.
        if (found) RemoveMessage(found->serial);
        return;
    }
    StageMessage entry;
    entry.kind = kMessageText;
    entry.sourceText = command.text;
    entry.expandEscapes = Param(command, 9) != 0;
    entry.text = entry.expandEscapes ? ExpandStageText(stage, command.text) : command.text;
    entry.window = Param(command, 14) != 0;
    // The size is measured before any old entry is looked at, since keeping its surface depends on
    // an equal size.
    MeasureMessage(entry);
    entry.place = PlaceFrom(command, 0, kAtStagePosition, 10);
    entry.keepInside = Param(command, 5) != 0;
    entry.displayMode = std::clamp(Param(command, 6), 0, static_cast<int32_t>(kForTime));
    // The single-frame flag overrides the time, so the entry lasts one frame.
    entry.remainingFrames = Param(command, 17) != 0 ? 1 : TenthsToFrames(Param(command, 7));
    entry.holdsGame = Param(command, 8) != 0;
    entry.liveUpdate = Param(command, 11) != 0;
    entry.updateInterval = Param(command, 16);
    entry.hasId = byId;
    entry.id = Param(command, 13);
    const bool heroAnchor = entry.place.placement >= kAboveHero && entry.place.placement <= kOnHero;
    entry.characterId = AnchorId(stage, speaker, heroAnchor);
    // Only a key-waiting message that does not follow another is marked as opening.
    entry.opening = entry.displayMode == kUntilKey && !chained;
    // A replacing entry gets a new serial, so removing by the old serial cannot reach it.
    entry.serial = nextSerial_++;
    StageMessage* placed = nullptr;
    if (found) {
        // The same size keeps the surface; either way the place in the list stays.
        if (found->width == entry.width && found->height == entry.height) entry.surface = std::move(found->surface);
        ReleaseMessage(*found);
        *found = std::move(entry);
        placed = found;
    } else {
        messages.push_back(std::move(entry));
        placed = &messages.back();
    }
    // When the surface cannot be made, the message stays in the list but nothing holds.
    if (!RenderMessage(*placed)) return;
    if (!placed->holdsGame) return;
    // The serial is kept because the hold runs frames that can erase or add entries and so may
    // leave `placed` pointing elsewhere; afterwards the entry is found again by serial.
    const uint32_t serial = placed->serial;
    switch (placed->displayMode) {
        case kUntilKey:
            // A chained message neither plays the opening sound nor gets the key delay.
            if (!chained) stage.PlaySound(kSoundMessageOpens);
            HoldGame(stage, kWaitMessage, true, 0, chained);
            break;
        case kForTime: HoldGame(stage, kWaitMessage, false, placed->remainingFrames, chained); break;
        // Until stage end: the hold runs with the wait state as it already is.
        default: RunHold(stage); break;
    }
    // Once the hold returns the message goes, so a holding message is shown only for the length of
    // its hold.
    RemoveMessage(serial);
}

void StageShow::ShowPicture(RunningStage& stage, Character& owner, const cCmd& command) {
    // Parameters: 0 picture number, 1 to 5 the place, 6 layer, 7 scale percent, 8 display mode, 9
    // time in tenths, 10 hold, 11 fixed, 12 by ID, 13 ID, 14 a single frame.
    const int32_t number = Param(command, 0);
    const bool byId = Param(command, 12) != 0;
    const int32_t id = Param(command, 13);
    auto withId = [&]() -> StagePicture* {
        for (StagePicture& picture : pictures)
            if (picture.hasId && picture.id == id) return &picture;
        return nullptr;
    };
    // Number 0 removes instead of showing: every picture when no ID is given, otherwise only the
    // picture with that ID.
    if (number == 0) {
        if (!byId) {
            for (StagePicture& picture : pictures) ReleasePicture(picture);
            pictures.clear();
        } else if (StagePicture* found = withId()) {
            RemovePicture(found->serial);
        }
        return;
    }
    // Any other number outside the Picture list is reported, and nothing is shown.
    if (number < 0 || static_cast<size_t>(number) >= pictureEntries.size()) {
        ReportBadListIndex(number, pictureEntries.size(), sizeof(cDbPicture));
        return;
    }
    const std::string& file = pictureEntries[static_cast<size_t>(number)].file;
    const int32_t scale = Param(command, 7);
    StagePicture picture;
    picture.pictureNumber = number;
    StagePicture* found = byId ? withId() : nullptr;
    // The same ID showing the same file keeps its loaded image; a different file is loaded fresh,
    // and the old entry stays untouched if loading fails.
    if (found && found->image && found->file == file) {
        picture.image = std::move(found->image);
    } else {
        picture.image = std::make_unique<DDSURFACEDATA>();
        const bool directDraw = TheDisplay().backEnd == BackEnd::DirectDraw;
        // The load's last flag is set only on the DirectDraw back end, at a scale other than 100
        // and without video stretching.
        if (!LoadPicture(picture.image.get(), file, directDraw && scale != 100 && !videoStretch)) return;
    }
    picture.file = file;
    picture.width = ScaledSize(picture.image->width, scale);
    picture.height = ScaledSize(picture.image->height, scale);
    // Example: a 200 x 100 image at 50 percent is 100 x 50 and is drawn stretched.
    picture.scaled = scale != 100;
    picture.place = PlaceFrom(command, 1, kPictureAtStagePosition, 11);
    picture.layer = Param(command, 6) != 0 ? 1 : 0;
    picture.displayMode = std::clamp(Param(command, 8), 0, static_cast<int32_t>(kForTime));
    picture.remainingFrames = Param(command, 14) != 0 ? 1 : TenthsToFrames(Param(command, 9));
    picture.holdsGame = Param(command, 10) != 0;
    picture.hasId = byId;
    picture.id = id;
    picture.serial = nextSerial_++;
    // The centre is taken once here and stays 0, 0 when the character is not found; the stage
    // position fixed from it is what PlacePicture uses when it does not follow every frame.
    if (picture.place.placement == kPictureOnSelf || picture.place.placement == kPictureOnHero) {
        picture.characterId = AnchorId(stage, owner, picture.place.placement == kPictureOnHero);
        if (const Character* c = stage.FindCharacter(picture.characterId)) {
            picture.centreX = (c->left + c->right) / 2;
            picture.centreY = (c->top + c->bottom) / 2;
        }
        picture.stageX = picture.centreX - picture.width / 2 + picture.place.offsetX;
        picture.stageY = picture.centreY - picture.height / 2 + picture.place.offsetY;
    }
    // These are copied before `picture` is moved into the list, after which its fields no longer
    // hold the values.
    const uint32_t serial = picture.serial;
    const bool holds = picture.holdsGame;
    const int32_t mode = picture.displayMode;
    const int32_t frames = picture.remainingFrames;
    if (found) {
        ReleasePicture(*found);
        *found = std::move(picture);
    } else {
        pictures.push_back(std::move(picture));
    }
    if (!holds) return;
    switch (mode) {
        case kUntilKey: HoldGame(stage, kWaitPicture, true, 0, false); break;
        case kForTime: HoldGame(stage, kWaitPicture, false, frames, false); break;
        default: RunHold(stage); break;
    }
    RemovePicture(serial);
}

void StageShow::HoldGame(RunningStage& stage, int32_t frames) {
    // A plain wait of `frames` frames: an invisible wait entry stays among the messages for the
    // length of the hold and is removed when the hold returns.
    StageMessage entry;
    entry.kind = kMessageWait;
    entry.displayMode = kForTime;
    entry.remainingFrames = frames;
    entry.holdsGame = true;
    entry.serial = nextSerial_++;
    const uint32_t serial = entry.serial;
    messages.push_back(std::move(entry));
    HoldGame(stage, kWaitGame, false, frames, false);
    RemoveMessage(serial);
}

void StageShow::HoldGame(RunningStage& stage, int32_t kind, bool waitForKey, int32_t frames, bool noDelay) {
    wait.kind = kind;
    wait.waitForKey = waitForKey;
    wait.frames = frames;
    // The key delay applies only to key-waiting messages that are not chained; every other wait
    // starts counting at once.
    wait.keyDelay = kind == kWaitMessage && waitForKey && !noDelay ? kHeldKeyDelay : 0;
    RunHold(stage);
}

void StageShow::RunHold(RunningStage& stage) {
    // Without a hold loop nothing waits and the call returns at once.
    if (!holdLoop) return;
    // A press counts from up to down: a key held from play does not count.
    bool wasDown = (stage.input.buttons & kButton1) != 0;
    // The callback gets the buttons and returns false when the wait is over.
    holdLoop->Run([&](uint16_t buttons) {
        const bool down = (buttons & kButton1) != 0;
        const bool pressed = down && !wasDown;
        wasDown = down;
        // During the delay presses are ignored, but wasDown still follows the key, so a key
        // pressed in the delay and held must be released and pressed again.
        if (wait.keyDelay > 0) {
            --wait.keyDelay;
        } else if (wait.waitForKey && pressed) {
            stage.PlaySound(wait.kind == kWaitMessage ? kSoundMessageAdvances : kSoundWaitAdvances);
            return false;
        } else if (!wait.waitForKey && --wait.frames < 0) {
            return false;
        }
        return true;
    });
}

void StageShow::PlayEffect(RunningStage& stage, Character& owner, const cCmd& command) {
    // Parameters: 0 effect number, 1 anchor, 2 and 3 blocks, 4 and 5 dot offsets, 6 scale percent,
    // 7 hold while playing. Number 0 stops every running animation.
    const int32_t number = Param(command, 0);
    if (number == 0) {
        animations.clear();
        return;
    }
    if (number < 0 || static_cast<size_t>(number) >= effectEntries.size()) {
        ReportBadListIndex(number, effectEntries.size(), sizeof(cDbEffect));
        return;
    }
    const cDbEffect& entry = effectEntries[static_cast<size_t>(number)];
    EffectAnimation effect;
    effect.entry = number;
    const int32_t scale = Param(command, 6);
    effect.width = ScaledSize(entry.frameWidth, scale);
    effect.height = ScaledSize(entry.frameHeight, scale);
    // Only the width is compared, so a scale that leaves the width unchanged counts as unscaled.
    effect.scaled = effect.width != entry.frameWidth;
    const int32_t w = effect.width, h = effect.height;
    const double scrollX = stage.scrollX.position, scrollY = stage.scrollY.position;
    const int32_t dx = Param(command, 4), dy = Param(command, 5);
    // The position is kept in stage dots; the screen-based anchors add the scroll back.
    switch (Param(command, 1)) {
        case 1:
        case 2: {
            const Character* c = Param(command, 1) == 1 ? &owner : stage.hero.get();
            // With no hero, anchor 2 shows nothing.
            if (!c) return;
            // The cell is 32 dots per size level, and the centre is half a cell from the truncated
            // screen corner less the box offset; with size level 2 the cell is 64 dots and the
            // centre 32 in.
            const int32_t cell = kCell * c->sizeLevel;
            const double cx = std::trunc(c->left - std::trunc(scrollX)) - c->boxOffsetX + cell / 2;
            const double cy = std::trunc(c->top - std::trunc(scrollY)) - c->boxOffsetY + cell / 2;
            effect.x = cx + scrollX - w / 2 + dx;
            effect.y = cy + scrollY - h / 2 + dy;
            break;
        }
        case 3:
            effect.x = scrollX + Param(command, 2) * kCell + dx;
            effect.y = scrollY + Param(command, 3) * kCell + dy;
            break;
        case 4:
            // Stage blocks count from inside the border, so block 0 lies kBorderBlocks blocks in.
            effect.x = (kBorderBlocks + Param(command, 2)) * kCell + dx;
            effect.y = (kBorderBlocks + Param(command, 3)) * kCell + dy;
            break;
        default:
            effect.x = scrollX + 320 - w / 2 + dx;
            effect.y = scrollY + 240 - h / 2 + dy;
            break;
    }
    effect.playsWhileHeld = Param(command, 7) != 0;
    StartEffectAnimation(effect, effectAnimes);
    animations.push_back(effect);
    // The animation is listed before the hold, so it plays during it.
    if (!effect.playsWhileHeld) return;
    int64_t frames = 0;
    // The hold lasts the sum of all frame durations, added in 64 bits and capped at INT32_MAX so
    // that the count cannot overflow.
    for (const cDbEffectFrame& frame : entry.frames) frames += TenthsToFrames(frame.duration);
    HoldGame(stage, kWaitEffect, false, static_cast<int32_t>(std::min<int64_t>(frames, INT32_MAX)), false);
}

void StageShow::StartCharaEffect(RunningStage&, Character& character, int32_t number, int32_t mode, bool repeat) {
    // Each character has at most one effect state, created at its first effect and found again by
    // id afterwards.
    CharaEffectState* state = CharaEffectOf(character.id);
    if (!state) {
        charaEffectStates.push_back(CharaEffectState{character.id, {}, 0, false});
        state = &charaEffectStates.back();
    }
    StartEffect(state->run, charaEffects, number, mode, repeat);
}

void StageShow::StartScreenEffect(RunningStage&, int32_t number, int32_t mode, bool repeat) {
    StartEffect(screenEffect, screenEffects, number, mode, repeat);
    // When the run's number is 0 after starting, no screen effect runs and the virtual back buffer
    // is turned off.
    if (screenEffect.number == 0) DDUseVirtualBackBuffer(false);
}

void StageShow::ChangeScreenColour(RunningStage&, const cCmd& command) {
    ScreenColourChange change;
    // Colours are clamped to 0 to 255 and the level to 0 to 100; the fade time is in tenths like
    // other times.
    change.red = std::clamp(Param(command, 0), 0, 255);
    change.green = std::clamp(Param(command, 1), 0, 255);
    change.blue = std::clamp(Param(command, 2), 0, 255);
    change.level = std::clamp(Param(command, 3), 0, 100);
    change.fadeOut = Param(command, 4) != 0;
    change.frames = TenthsToFrames(Param(command, 5));
    change.repeat = Param(command, 6) != 0;
    change.runs = Param(command, 7);
    screenColour.Start(change);
}

void StageShow::ShowItemNotice(RunningStage& stage, const cEdItem& item) {
    // The item's icon above the hero for 30 frames in a fixed place; unlike the extra life, it
    // does not hold the game.
    StageMessage entry;
    entry.kind = kMessageIcon;
    entry.graphicKind = item.graphicKind;
    entry.graphicNumber = item.graphicNumber;
    entry.graphicFrame = item.graphicImage;
    entry.place.placement = kAboveHero;
    entry.place.fixed = true;
    entry.displayMode = kForTime;
    entry.remainingFrames = kIconFrames;
    entry.width = entry.height = kIconDots;
    entry.characterId = stage.hero ? stage.hero->id : -1;
    entry.serial = nextSerial_++;
    messages.push_back(std::move(entry));
}

// The extra-life icon holds the game for its 30 frames and is removed when the hold ends.
void StageShow::ShowExtraLife(RunningStage& stage) {
    StageMessage entry;
    entry.kind = kMessageExtraLife;
    entry.place.placement = kAboveHero;
    entry.place.fixed = true;
    entry.displayMode = kForTime;
    entry.remainingFrames = kIconFrames;
    entry.holdsGame = true;
    entry.width = entry.height = kIconDots;
    entry.characterId = stage.hero ? stage.hero->id : -1;
    entry.serial = nextSerial_++;
    const uint32_t serial = entry.serial;
    messages.push_back(std::move(entry));
    HoldGame(stage, kWaitExtraLife, false, kIconFrames, false);
    RemoveMessage(serial);
}

void StageShow::ShowHitEffect(RunningStage& stage, int32_t number, const DotRect& victim, const DotRect& attacker,
                              int32_t level) {
    // Number 0 and numbers outside the list are skipped without a report, unlike in PlayEffect.
    if (number <= 0 || static_cast<size_t>(number) >= effectEntries.size()) return;
    const cDbEffect& entry = effectEntries[static_cast<size_t>(number)];
    const int32_t spread = HitEffectSpread(entry, level);
    // Each axis gets its own random shift within plus or minus the spread that the effect's level
    // gives.
    const int32_t randomX = stage.random.Range(-spread, spread);
    const int32_t randomY = stage.random.Range(-spread, spread);
    EffectAnimation effect =
        HitEffectAnimation(entry, number, level, {victim.left, victim.top, victim.right, victim.bottom},
                           {attacker.left, attacker.top, attacker.right, attacker.bottom}, randomX, randomY);
    StartEffectAnimation(effect, effectAnimes);
    animations.push_back(effect);
}

std::vector<int32_t> StageShow::ShownMessageIds() const {
    // One id per text message in list order, -1 for a message without an ID; waits and icons are
    // left out.
    std::vector<int32_t> ids;
    for (const StageMessage& entry : messages)
        if (entry.kind == kMessageText) ids.push_back(entry.hasId ? entry.id : -1);
    return ids;
}

int32_t StageShow::RunningScreenEffect() const { return screenEffect.number != 0 ? screenEffect.record.kind : 0; }

CharaEffectState* StageShow::CharaEffectOf(int32_t characterId) {
    for (CharaEffectState& state : charaEffectStates)
        if (state.characterId == characterId) return &state;
    return nullptr;
}

void StageShow::DrawPictures(RunningStage& stage, int32_t layer, bool frozen) {
    // The settings' anchor rule decides whether anchored pictures follow their characters at every
    // draw.
    const bool follow = stage.settings.EffectAnchorRule != 0;
    // The loop is index-based so an entry can be erased mid-loop; the index advances only when
    // nothing was erased. Pictures of the other layer are skipped, and their timers do not run.
    for (size_t i = 0; i < pictures.size();) {
        StagePicture& picture = pictures[i];
        if (picture.layer == layer && DrawPicture(stage, picture, BackBuffer(), frozen, follow)) {
            ReleasePicture(picture);
            pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void StageShow::DrawEffectAnimations(RunningStage& stage, bool frozen) {
    // Each animation is drawn and then dropped when its draw reports that it has finished.
    std::erase_if(animations, [&](EffectAnimation& effect) {
        return DrawEffectAnimation(stage, effect, effectEntries, BackBuffer(), frozen, videoStretch);
    });
}

void StageShow::DrawMessages(RunningStage& stage, bool frozen) {
    // Finished entries are erased in place, so the rest keep their drawing order.
    for (size_t i = 0; i < messages.size();) {
        if (DrawMessage(stage, messages[i], BackBuffer(), frozen, dedicatedImages)) {
            messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

}  // namespace qm
