// The records of an open drawing batch (Direct3D): copies and fills are
// collected and drawn together when the batch ends.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "gfx/texture_stage.h"

namespace qm {

struct DDSURFACEDATA;

struct BatchedCopy {
    DDSURFACEDATA* target = nullptr;
    DDSURFACEDATA* source = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    TextureStage stage;
    bool colourKey = false;
    int group = 0;
};

struct CopyBatch {
    bool sorted = false;
    bool keyByPosition = false;
    std::vector<BatchedCopy> copies;
    // Group number by source surface and source position (0, 0 unless the
    // batch keys by position).
    using GroupKey = std::tuple<const DDSURFACEDATA*, int, int>;
    std::map<GroupKey, int> groups;
};

struct BatchedFill {
    DDSURFACEDATA* target = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t argb = 0;
};

struct FillBatch {
    std::vector<BatchedFill> fills;
};

// At most this many batches of each kind are open at once.
inline constexpr int kMaxOpenBatches = 100;

}  // namespace qm
