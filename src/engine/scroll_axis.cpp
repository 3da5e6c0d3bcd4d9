#include "engine/scroll_axis.h"

#include <algorithm>
#include <bit>

namespace qm {

namespace {
// A stage size read from a file; the model keeps it as stored, so a damaged
// one must neither go negative nor overflow the dot arithmetic below.
constexpr int32_t kLargestStageBlocks = 1 << 20;

int32_t SaneSize(int32_t blocks) { return std::clamp(blocks, 0, kLargestStageBlocks); }

int32_t BlockStart(const ScrollAxis& axis, int32_t block) {
    return axis.stageStart + std::clamp(block, 0, kLargestStageBlocks) * kBlockDots;
}
}  // namespace

void SetUpAxis(ScrollAxis& axis, AxisIndex index, const AxisSettings& settings, double subStepDivisor) {
    const int32_t size = SaneSize(settings.sizeBlocks);
    axis = ScrollAxis();
    axis.axisIndex = index;
    axis.viewSize = index == kAxisX ? kScreenWidth : kScreenHeight;
    axis.borderBlocks = kBorderBlocks;
    axis.mapBlocks = size + 2 * kBorderBlocks;
    axis.mapSizeDots = size * kBlockDots + kScreenWidth;
    axis.stageStart = kBorderBlocks * kBlockDots;
    axis.stageEnd = (size + kBorderBlocks) * kBlockDots;
    if (index == kAxisX) {
        // Each row of the block map holds the stage and both borders,
        // rounded up to a power of two; the last column is size + 19.
        axis.rowShift = static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(size + 2 * kBorderBlocks - 1)));
        axis.rowPitch = 1 << axis.rowShift;
    }
    SetAutoScroll(axis, settings.autoScroll, settings.autoSpeed, subStepDivisor);
    axis.minLimit = settings.limitStart ? BlockStart(axis, settings.startBlock) : axis.stageStart;
    axis.maxLimit = settings.limitEnd ? std::max(BlockStart(axis, settings.endBlock) + kBlockDots, axis.minLimit)
                                      : axis.stageEnd;
}

void SetAutoScroll(ScrollAxis& axis, bool on, int32_t speed, double subStepDivisor) {
    if (!on) {
        axis.autoScroll = 0;
        axis.autoSpeed = 0;
        return;
    }
    axis.autoScroll = 1;
    // A divisor below 1 never comes from a stage; it would stop or reverse the view.
    axis.autoSpeed = speed * 0.1 / std::max(subStepDivisor, 1.0);
}

void Clamp(ScrollAxis& axis) {
    if (axis.position <= axis.minLimit) {
        axis.position = axis.minLimit;
        axis.atLimit = 1;
    } else if (axis.position + axis.viewSize < axis.maxLimit) {
        axis.atLimit = 0;
    } else {
        // A range shorter than the view holds it at its start.
        axis.position = std::max(axis.maxLimit - axis.viewSize, axis.minLimit);
        axis.atLimit = 1;
    }
}

void Advance(ScrollAxis& axis) {
    axis.position += axis.autoSpeed;
    Clamp(axis);
}

void FollowHero(ScrollAxis& axis, double heroStart, double heroSize) {
    if (axis.autoScroll != 0) return;
    axis.position = heroStart - (axis.viewSize / 2 - heroSize / 2);
    if (axis.minLimit > axis.position) {
        axis.position = axis.minLimit;
    } else if (axis.maxLimit <= axis.position + axis.viewSize) {
        // Never before the start, even when the range is shorter than the view.
        axis.position = std::max(axis.maxLimit - axis.viewSize, axis.minLimit);
    }
}

double ViewSpeed(const ScrollAxis& axis) { return axis.autoScroll != 0 && axis.atLimit == 0 ? axis.autoSpeed : 0; }

void CentreOnHero(ScrollAxis& axis, double heroStart, double heroSize) {
    axis.position = heroStart - axis.viewSize / 2 + heroSize / 2;
    Clamp(axis);
}

}  // namespace qm
