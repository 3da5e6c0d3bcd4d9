// One axis of the view onto the stage. The view is 640 x 480 dots; each
// axis holds the view's origin in stage dots and keeps it inside the
// scroll limits. Without auto-scroll the view follows the hero; with it the
// view moves by itself every sub-step and the hero is held on the screen
// instead.
#pragma once

#include <cstdint>

namespace qm {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kBlockDots = 32;
// The block map's empty border, in blocks, on every side of the stage.
constexpr int32_t kBorderBlocks = 10;

enum AxisIndex : int32_t { kAxisX = 0, kAxisY = 1 };

struct ScrollAxis {
    double position = 0;  // the view's origin on this axis, stage dots
    int32_t atLimit = 0;  // 1 when the last clamp stopped the view at a limit
    int32_t axisIndex = kAxisX;
    int32_t viewSize = kScreenWidth;
    // The view stays within [minLimit, maxLimit).
    int32_t minLimit = 0;
    int32_t maxLimit = 0;
    // The stage's extent in map dots (the border lies before stageStart).
    int32_t stageStart = 0;
    int32_t stageEnd = 0;
    int32_t borderBlocks = kBorderBlocks;
    int32_t mapSizeDots = 0;  // the stage and both borders
    int32_t mapBlocks = 0;
    // x axis only: the block map's row pitch in cells, a power of two, and its log2.
    int32_t rowPitch = 0;
    int32_t rowShift = 0;
    double autoSpeed = 0;  // dots per sub-step
    int32_t autoScroll = 0;
};

// How a stage sets up one axis: its size in blocks and, for each end that
// it limits, the block at which the scroll range ends.
struct AxisSettings {
    int32_t sizeBlocks = 0;
    bool limitStart = false;
    int32_t startBlock = 0;
    bool limitEnd = false;
    int32_t endBlock = 0;
    bool autoScroll = false;
    int32_t autoSpeed = 0;  // tenths of a dot per frame
};

void SetUpAxis(ScrollAxis& axis, AxisIndex index, const AxisSettings& settings, double subStepDivisor);
// `speed` is in tenths of a dot per frame; off stops the axis and zeroes its speed.
void SetAutoScroll(ScrollAxis& axis, bool on, int32_t speed, double subStepDivisor);
void Clamp(ScrollAxis& axis);
// One sub-step of auto-scroll (an axis without it keeps its place).
void Advance(ScrollAxis& axis);
// Centres the view on the hero's box along this axis, within the limits;
// `heroStart` is its left (top) edge, `heroSize` its width (height).
void FollowHero(ScrollAxis& axis, double heroStart, double heroSize);
// The speed in dots per sub-step that objects moving with the view take on
// this axis: the auto-scroll speed until the view stops at a limit.
double ViewSpeed(const ScrollAxis& axis);
// The view's place when the stage starts: centred on the hero, then clamped.
void CentreOnHero(ScrollAxis& axis, double heroStart, double heroSize);

}  // namespace qm
