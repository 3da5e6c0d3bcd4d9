// The grid of the world map: its shape rules, resizing and cell addressing.
#include <algorithm>
#include <bit>
#include <utility>

#include "data/record_stream.h"
#include "platform/text_encoding.h"
#include "report/log.h"
#include "stage_model/world_map.h"

namespace qm {

namespace {
// A grid of more cells than a record file can hold is no map anyone made;
// the bound also keeps every index and size below in range.
constexpr size_t kMaxCells = kLargestRecordFile / sizeof(int32_t);

struct GridShape {
    int32_t rowShift;
    int32_t rowPitch;
    size_t cellCount;
};

// Rows are a power of two apart, the smallest that holds the width, so
// that a row starts at y << RowShift.
std::optional<GridShape> ShapeFor(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return std::nullopt;
    const int shift = std::bit_width(static_cast<uint32_t>(width - 1));
    const size_t pitch = size_t{1} << shift;
    if (pitch > kMaxCells / static_cast<size_t>(height)) return std::nullopt;
    return GridShape{shift, static_cast<int32_t>(pitch), pitch * static_cast<size_t>(height)};
}
}  // namespace

bool cEdWorldMap::GridAgrees(std::string* why) const {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const std::optional<GridShape> shape = ShapeFor(Width, Height);
    if (!shape) return fail("world map of " + std::to_string(Width) + " x " + std::to_string(Height) + " cells");
    if (RowPitch != shape->rowPitch || RowShift != shape->rowShift)
        return fail("world map row pitch " + std::to_string(RowPitch) + " (shift " + std::to_string(RowShift) +
                    ") for a width of " + std::to_string(Width));
    if (Cells.size() != shape->cellCount)
        return fail("world map of " + std::to_string(Cells.size()) + " cells where " + std::to_string(Height) +
                    " rows of " + std::to_string(RowPitch) + " need " + std::to_string(shape->cellCount));
    return true;
}

bool cEdWorldMap::SetSize(int32_t width, int32_t height) {
    if (width == 0 || height == 0) {
        static const std::string zero = Utf8ToCp932("SetSize()で 0 を指定しました！");
        Trace(zero);
        return false;
    }
    const std::optional<GridShape> shape = ShapeFor(width, height);
    if (!shape) {
        Tracef("SetSize(%d, %d): no world map has that size", width, height);
        return false;
    }

    // An old grid that disagrees with its sizes has nothing worth keeping.
    const bool keepOld = GridAgrees(nullptr);
    if (!Cells.empty())
        Tracef("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", Width, RowPitch, RowShift);
    const std::vector<int32_t> oldCells = std::exchange(Cells, std::vector<int32_t>(shape->cellCount, 0));
    const int32_t oldWidth = Width, oldHeight = Height, oldShift = RowShift;
    Width = width;
    Height = height;
    RowShift = shape->rowShift;
    RowPitch = shape->rowPitch;

    if (keepOld) {
        for (int32_t y = 0; y < std::min(oldHeight, height); ++y) {
            for (int32_t x = 0; x < std::min(oldWidth, width); ++x)
                Cells[CellIndex(x, y)] = oldCells[static_cast<size_t>(x) + (static_cast<size_t>(y) << oldShift)];
        }
    }
    return true;
}

size_t cEdWorldMap::CellIndex(int32_t x, int32_t y) const {
    if (x < 0) x = 0;
    if (x >= Width) x = Width - 1;
    if (y < 0) return static_cast<size_t>(x);
    if (y >= Height) y = Height - 1;
    return static_cast<size_t>(x) + (static_cast<size_t>(y) << RowShift);
}

}  // namespace qm
