// A shot of a running stage, or a sword (a shot that does not fly but
// follows its owner through the frames of its sword type). Shots live in
// the stage's shot list; they name their owner and target by id, so none
// outlives a character it points at, and share their command's record.
//
// The rectangle is the shot's hit box in stage dots (right = left + w - 1);
// its picture is a cell of 16 x size level dots around it (a sword's picture
// is its box). Speeds are dots per sub-step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/character.h"
#include "engine/view_tests.h"
#include "stage_model/shot.h"

namespace qm {

// How a shot moves besides its own velocity, by the record's moveType.
enum ShotMoveType : uint8_t {
    kShotStraight = 0,
    kShotAimHero = 1,
    kShotAimNearest = 2,
    kShotAimTarget = 3,
    kShotHomeHero = 4,
    kShotHomeNearest = 5,
    kShotHomeTarget = 6,
    kShotHomeNearestAgain = 7,
    kShotWave = 8,
    kShotFall = 9,
};

// The side length of a shot's picture cell at size level 1.
constexpr int32_t kShotCellDots = 16;

struct Shot {
    int32_t id = -1;
    int32_t ownerId = kNoCharacter;  // none once the owner has left
    bool ownerIsComputer = true;     // decides the erase range and hit size
    int32_t targetId = kNoCharacter; // the owner's target when it fired
    uint8_t faction = 0;             // its shot group
    uint16_t cloneValue = 0;         // the copy of the volley it belongs to
    int32_t paletteIndex = -1;       // the palette entry of its owner's definition
    std::shared_ptr<const cEdShot> record;
    bool isSword = false;

    // ---- geometry
    double left = 0, top = 0, right = 0, bottom = 0;
    int32_t w = 0, h = 0;
    int32_t sizeLevel = 1;
    int32_t cellOffsetX = 0, cellOffsetY = 0;  // the picture's cell around the box
    int32_t cellW = 0, cellH = 0;
    uint8_t facing = kFacingLeft;

    // ---- motion
    double vx = 0, vy = 0;
    double ownX = 0, ownY = 0;      // its own velocity, on top of the view's
    double accelX = 0, accelY = 0;  // added to its own velocity each sub-step
    double speed = 0;               // the record's speed for its copy
    bool flying = true;             // no gravity until a falling shot drops
    bool syncAutoScroll = false;    // moves with an auto-scrolling view
    bool lifeOn = false;
    int32_t lifeLeft = 0;
    bool rangeOn = false;
    int32_t rangeLeft = 0;
    uint8_t moveType = kShotStraight;
    int32_t stepCount = 0;  // sub-steps flown
    int32_t startStep = 0;  // when the movement type takes over
    int32_t endStep = 0;    // when homing ends
    bool aimed = false;     // an aiming type has aimed
    // A wave: its phase and step in degrees, its amplitude, the unit
    // vector across the flight and the part of the velocity it added.
    double wavePhase = 0, waveStep = 0, waveAmplitude = 0;
    double acrossX = 0, acrossY = 0;
    double waveX = 0, waveY = 0;

    // ---- a sword's frame
    int32_t swordType = 0;
    int32_t swordFrame = 0;
    int32_t swordSubSteps = 0;  // in its frame

    // ---- hits and life
    std::vector<int32_t> hitList;  // characters it hit and passed through
    bool spent = false;
    bool onScreen = false;
    bool removed = false;
    int32_t frames = 0;  // frames flown: its picture alternates with them

    DotRect Rect() const { return {left, top, right, bottom}; }
    double CentreX() const { return left + w / 2.0; }
    double CentreY() const { return top + h / 2.0; }
    void RecomputeEdges() {
        right = left + w - 1;
        bottom = top + h - 1;
    }

    template <class Visit>
    void VisitState(Visit&& visit) const;
};

template <class Visit>
void Shot::VisitState(Visit&& visit) const {
    visit("id", id);
    visit("ownerId", ownerId);
    visit("ownerIsComputer", ownerIsComputer);
    visit("targetId", targetId);
    visit("faction", faction);
    visit("cloneValue", cloneValue);
    visit("isSword", isSword);
    visit("left", left);
    visit("top", top);
    visit("w", w);
    visit("h", h);
    visit("sizeLevel", sizeLevel);
    visit("facing", facing);
    visit("vx", vx);
    visit("vy", vy);
    visit("ownX", ownX);
    visit("ownY", ownY);
    visit("accelX", accelX);
    visit("accelY", accelY);
    visit("speed", speed);
    visit("flying", flying);
    visit("syncAutoScroll", syncAutoScroll);
    visit("lifeOn", lifeOn);
    visit("lifeLeft", lifeLeft);
    visit("rangeOn", rangeOn);
    visit("rangeLeft", rangeLeft);
    visit("moveType", moveType);
    visit("stepCount", stepCount);
    visit("startStep", startStep);
    visit("endStep", endStep);
    visit("aimed", aimed);
    visit("wavePhase", wavePhase);
    visit("waveX", waveX);
    visit("waveY", waveY);
    visit("swordType", swordType);
    visit("swordFrame", swordFrame);
    visit("swordSubSteps", swordSubSteps);
    for (int32_t hit : hitList) visit("hit", hit);
    visit("spent", spent);
    visit("removed", removed);
    visit("frames", frames);
}

}  // namespace qm
