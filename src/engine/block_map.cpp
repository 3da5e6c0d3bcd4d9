/*
 * Builds the stage's cell grid with a border of blocks around it and answers which block
 * definition fills each cell. Rows are a power of two cells apart, so a cell number splits into
 * row and column by shifting. Cells hold a 1-based index into the definitions and solidities
 * lists, 0 being empty. Every change bumps a version, which probe memos compare against, and Write
 * also folds the change into a hash.
 */
#include "engine/block_map.h"

#include <algorithm>

#include "engine/scroll_axis.h"
#include "stage_model/stage.h"

namespace qm {

namespace {
// The number of bits of a non-negative value.
int32_t BitLength(int64_t value) {
    int32_t bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}
}  // namespace

bool MeasureBlockMap(int32_t width, int32_t height, BlockMapSize& size) {
    // Negative sizes count as 0, leaving a map of its borders alone.
    const int64_t stageWidth = std::max(width, 0);
    const int64_t stageHeight = std::max(height, 0);
    size = {};
    const int64_t widthBlocks = stageWidth + 2 * kBorderBlocks;
    const int64_t heightBlocks = stageHeight + 2 * kBorderBlocks;
    // The pitch is the smallest power of two holding a row: a map 20 blocks wide with its borders
    // needs 5 bits for 19, so rows are 32 cells apart.
    const int32_t rowShift = BitLength(stageWidth + 2 * kBorderBlocks - 1);
    // The size was reset above, so a refused map measures as empty.
    if (rowShift > 30 || (heightBlocks << rowShift) > kMostMapCells) return false;
    size.widthBlocks = static_cast<int32_t>(widthBlocks);
    size.heightBlocks = static_cast<int32_t>(heightBlocks);
    size.rowShift = rowShift;
    size.rowPitch = 1 << rowShift;
    size.widthDots = static_cast<int32_t>(widthBlocks * kBlockDots);
    size.heightDots = static_cast<int32_t>(heightBlocks * kBlockDots);
    return true;
}

void BlockMap::Clear() {
    size_ = {};
    cells_.clear();
    definitions_.clear();
    solidities_.clear();
    summoned_.clear();
    // Bumping the version makes every probe memo stale.
    changeHash_ = 0;
    anyConditional_ = false;
    ++version_;
}

bool BlockMap::Build(const cEdStage& stage) {
    Clear();
    if (!MeasureBlockMap(stage.Width, stage.Height, size_)) {
        size_ = {};
        return false;
    }
    cells_.assign(static_cast<size_t>(size_.heightBlocks) << size_.rowShift, 0);
    for (const cEdBlock& block : stage.PlacedBlocks)
        SetBlock(CellAt(block.posX + kBorderBlocks, block.posY + kBorderBlocks), &block);
    return true;
}

int32_t BlockMap::CellAtDot(double x, double y) const {
    // The negated tests also turn away NaN coordinates.
    if (!(x >= 0) || !(y >= 0) || x >= size_.widthDots || y >= size_.heightDots) return kNoCell;
    return CellAt(static_cast<int32_t>(x) >> 5, static_cast<int32_t>(y) >> 5);
}

void BlockMap::SetBlock(int32_t cell, const cEdBlock* block) {
    if (cell <= kNoCell || cell >= CellCount()) return;
    ++version_;
    if (!block || block->graphicNumber == 0) {
        cells_[static_cast<size_t>(cell)] = 0;
        return;
    }
    // Each placed block gets its own definition entry, while a summoned block reuses the one keyed
    // by its address.
    cells_[static_cast<size_t>(cell)] = AddDefinition(*block);
}

void BlockMap::SummonBlock(int32_t cell, const cEdBlock& block) {
    if (block.graphicNumber == 0) return EmptyCell(cell);
    auto [found, added] = summoned_.try_emplace(&block, 0);
    if (added) found->second = AddDefinition(block);
    Write(cell, found->second);
}

uint32_t BlockMap::AddDefinition(const cEdBlock& block) {
    definitions_.push_back(block);
    solidities_.push_back({block.collision, block.passFaction, !block.appearConditions.empty()});
    anyConditional_ = anyConditional_ || !block.appearConditions.empty();
    // The index is the list's size after the push, making entries 1-based.
    return static_cast<uint32_t>(definitions_.size());
}

void BlockMap::Write(int32_t cell, uint32_t entry) {
    // An entry may equal the list size, since entries count from 1.
    if (cell <= kNoCell || cell >= CellCount() || entry > definitions_.size()) return;
    cells_[static_cast<size_t>(cell)] = entry;
    ++version_;
    // The hash takes the cell and the entry of each write in order, so the same writes in another
    // order give another value.
    changeHash_ = (changeHash_ ^ (static_cast<uint64_t>(cell) << 24 ^ entry)) * 0x100000001B3ull;
}

}  // namespace qm
