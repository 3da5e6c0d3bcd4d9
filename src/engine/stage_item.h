// An item lying on a running stage: placed there or summoned, waiting for
// the hero to touch it. Its box is the stage's item hit size (times its size
// level) centred in its cell, which is 32 x size level dots square.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/character.h"
#include "engine/view_tests.h"
#include "stage_model/item.h"

namespace qm {

// How often the hero can take an item.
enum TakeMode : uint8_t { kTakeOnce = 0, kTakeEveryTouch = 1, kTakeNever = 2 };

struct StageItem {
    int32_t id = -1;
    std::shared_ptr<const cEdItem> definition;
    int32_t paletteIndex = -1;       // the palette entry it comes from, when known
    int32_t ownerId = kNoCharacter;  // the character that summoned it
    double cellLeft = 0, cellTop = 0;  // the picture's cell, stage dots
    double left = 0, top = 0, right = 0, bottom = 0;  // the hit box
    int32_t sizeLevel = 1;
    uint8_t facing = kFacingLeft;
    int32_t lifeSubSteps = kUnlimitedLife;
    bool present = false, onScreen = false, appeared = false;
    bool removed = false;
    int32_t pictureFrames = 0;  // drawn frames: its two pictures take turns by them

    DotRect Rect() const { return {left, top, right, bottom}; }
    uint8_t TakeModeOf() const { return definition->takeMode; }

    template <class Visit>
    void VisitState(Visit&& visit) const {
        visit("id", id);
        visit("left", left);
        visit("top", top);
        visit("sizeLevel", sizeLevel);
        visit("facing", facing);
        visit("lifeSubSteps", lifeSubSteps);
        visit("present", present);
        visit("onScreen", onScreen);
        visit("appeared", appeared);
        visit("removed", removed);
    }
};

}  // namespace qm
