/*
 * A sword command makes a shot that never flies: each sub-step it is set beside its owner's
 * on-screen graphic box. SwingSword plays the command's sound, picks the sword type, sizes the
 * sword by that type's first frame, places it and adds it to the stage. StepSword then follows the
 * owner and counts swordSubSteps, moving swordFrame on at the end of each frame. The sword ends
 * when its owner is gone or dead, when it runs out of frames, or when it leaves the map above or
 * below. SwordFrameOf is the bounds-checked lookup of swordType and swordFrame that both ending
 * tests rely on.
 */
#include "engine/sword.h"

#include <algorithm>

#include "engine/action_commands.h"
#include "engine/shot_flight.h"
#include "report/guarded.h"
#include "report/log.h"

namespace qm {

namespace {
constexpr int32_t kMostSizeLevel = 10;

enum SwordPlacement : int32_t { kSwordFront = 0, kSwordBehind = 1, kSwordAbove = 2, kSwordBelow = 3 };

// Places the sword by its owner's graphic cell, as the frame says.
void PlaceSword(const RunningStage& stage, Shot& sword, const Character& owner, const cDbSwordFrame& frame) {
    // The screen box is turned back into stage dots by adding the scroll positions, so the box
    // must be refreshed first; both callers run RefreshScreenBox just before this.
    const ScreenRect& box = owner.screenBox;
    const double ownerLeft = box.x + stage.scrollX.position;
    const double ownerTop = box.y + stage.scrollY.position;
    const double ownerRight = box.right + stage.scrollX.position;
    const double ownerBottom = box.bottom + stage.scrollY.position;
    const bool right = owner.facing == kFacingRight;
    sword.facing = owner.facing;
    // Centres the sword on the box: a box from 100 to 131 (32 dots) with a 16-dot sword gives a
    // top of 100 + (32 - 16) / 2 = 108.
    const double middleY = ownerTop + (ownerBottom - ownerTop + 1 - sword.h) / 2;
    const double middleX = ownerLeft + (ownerRight - ownerLeft + 1 - sword.w) / 2;
    switch (frame.placement) {
        case kSwordBehind:
            sword.left = right ? ownerLeft - sword.w : ownerRight + 1;
            sword.top = middleY;
            // A sword behind its owner points away from it, so its facing is the reverse of the
            // owner's.
            sword.facing = right ? kFacingLeft : kFacingRight;
            break;
        case kSwordAbove:
            sword.left = middleX;
            sword.top = ownerTop - sword.h;
            break;
        case kSwordBelow:
            sword.left = middleX;
            sword.top = ownerBottom + 1;
            break;
        default:
            sword.left = right ? ownerRight + 1 : ownerLeft - sword.w;
            sword.top = middleY;
            break;
    }
    // Frame offsets grow with the size level: with sizeLevel 2, offsetX 5 moves the sword 10 dots,
    // or -10 when the owner faces right and mirrorX is set.
    double offsetX = static_cast<double>(sword.sizeLevel) * frame.offsetX;
    double offsetY = static_cast<double>(sword.sizeLevel) * frame.offsetY;
    if (right && frame.mirrorX != 0) offsetX = -offsetX;
    if (right && frame.mirrorY != 0) offsetY = -offsetY;
    sword.left += offsetX;
    sword.top += offsetY;
    sword.RecomputeEdges();
}

void SizeForFrame(Shot& sword, const cDbSwordFrame& frame) {
    // A negative frame size counts as zero; the box and the graphic cell are given the same size.
    sword.w = sword.cellW = sword.sizeLevel * std::max(frame.width, 0);
    sword.h = sword.cellH = sword.sizeLevel * std::max(frame.height, 0);
}
}  // namespace

const cDbSwordFrame* SwordFrameOf(const RunningStage& stage, const Shot& sword) {
    if (sword.swordType < 0 || static_cast<size_t>(sword.swordType) >= stage.swordTypes.size()) return nullptr;
    const std::vector<cDbSwordFrame>& frames = stage.swordTypes[static_cast<size_t>(sword.swordType)].frames;
    if (sword.swordFrame < 0 || static_cast<size_t>(sword.swordFrame) >= frames.size()) return nullptr;
    return &frames[static_cast<size_t>(sword.swordFrame)];
}

void SwingSword(RunningStage& stage, Character& owner, const cCmd& command) {
    PlayCommandSound(stage, owner, command);
    if (!command.shot) return;
    const cEdShot& r = *command.shot;
    if (stage.swordTypes.empty()) {
        // swordsMissingLogged is shared with the no-frames case below, so a stage logs at most one
        // of these messages.
        if (!stage.swordsMissingLogged) LogTrace("No sword types: swords swing nothing");
        stage.swordsMissingLogged = true;
        return;
    }
    int32_t type = r.moveType;
    // The comparison is unsigned, so a negative moveType also fails it; it is reported and falls
    // back to type 0.
    if (static_cast<size_t>(type) >= stage.swordTypes.size()) {
        ReportBadArrayIndex(type, stage.swordTypes.size(), sizeof(cDbSwordType));
        type = 0;
    }
    const cDbSwordType& swordType = stage.swordTypes[static_cast<size_t>(type)];
    if (swordType.frames.empty()) {
        if (!stage.swordsMissingLogged) LogTrace("Sword type %d has no frames: it swings nothing", type);
        stage.swordsMissingLogged = true;
        return;
    }
    auto sword = std::make_unique<Shot>();
    sword->isSword = true;
    sword->record = command.shot;
    sword->ownerId = owner.id;
    sword->ownerIsComputer = owner.isComputer;
    sword->faction = r.ownerFaction != 0 ? owner.faction : std::min<uint8_t>(r.faction, kFactionCount - 1);
    sword->cloneValue = owner.cloneValue;
    const cEdChara& d = owner.definition;
    if (d.inheritFrom == kCommonPalette || d.inheritFrom == kStagePalette) sword->paletteIndex = d.inheritIndex;
    // Size levels are kept from 1 to 10, so a sword is never zero-sized by its level.
    sword->sizeLevel = std::clamp<int32_t>(r.sizeLevel, 1, kMostSizeLevel);
    sword->swordType = type;
    SizeForFrame(*sword, swordType.frames.front());
    RefreshScreenBox(stage, owner);
    PlaceSword(stage, *sword, owner, swordType.frames.front());
    stage.AddShot(std::move(sword));
}

bool StepSword(RunningStage& stage, Shot& sword) {
    Character* owner = stage.FindCharacter(sword.ownerId);
    if (!owner || !owner->Alive()) return false;
    const cDbSwordFrame* frame = SwordFrameOf(stage, sword);
    if (!frame) return false;
    RefreshScreenBox(stage, *owner);
    // swordSubSteps is 0 only on the first sub-step of a frame, so the sword is resized once each
    // time a new frame begins.
    if (sword.swordSubSteps == 0) SizeForFrame(sword, *frame);
    PlaceSword(stage, sword, *owner, *frame);
    if (sword.bottom < 0 || sword.top >= stage.blocks.Size().heightDots) return false;
    // Each frame lasts its duration and one sub-step more, the last of
    // which moves on to the next frame.
    const int64_t duration = int64_t{std::max(frame->duration, 0)} * 6 * stage.SubStepsPerFrame;
    // For example, duration 3 and 2 sub-steps per frame give 3 x 6 x 2 = 36; the counter runs from
    // 1 to 37 and the frame moves on at 37.
    if (++sword.swordSubSteps > duration) {
        sword.swordSubSteps = 0;
        ++sword.swordFrame;
        if (!SwordFrameOf(stage, sword)) return false;
    }
    return true;
}

}  // namespace qm
