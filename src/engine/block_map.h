// The block map of a running stage: the stage's grid of 32 x 32-dot blocks
// with an empty border of 10 blocks on every side, so stage column c lies
// at map column c + 10. A cell holds the number of a block definition (a
// placed block of the stage, or one summoned in play) or 0 when empty;
// cell 0, the top-left border corner, is always empty and stands for no
// cell.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "stage_model/block.h"

namespace qm {

class cEdStage;

// A block map cell index that names no cell (cell 0 is always empty).
constexpr int32_t kNoCell = 0;

// Map columns are cells of a row `1 << rowShift` wide, so the cell of
// (column, row) is column + (row << rowShift).
struct BlockMapSize {
    int32_t widthBlocks = 0;   // stage width + 20
    int32_t heightBlocks = 0;  // stage height + 20
    int32_t rowShift = 0;
    int32_t rowPitch = 0;
    int32_t widthDots = 0;  // of the whole map: the stage and both borders
    int32_t heightDots = 0;
};

// The most cells a stage may ask for; a larger map fails the stage as if
// memory had run out instead of taking gigabytes.
constexpr int64_t kMostMapCells = 16ll * 1024 * 1024;

// The size of the map of a stage `width` x `height` blocks; a negative
// size counts as 0. Nothing when the map would be larger than kMostMapCells.
bool MeasureBlockMap(int32_t width, int32_t height, BlockMapSize& size);

// What judging a cell needs of its block, kept apart from the definitions
// so that the probes, which judge every point they sample many times a
// frame, read a few bytes instead of a whole definition.
struct BlockSolidity {
    uint8_t collision = 0;    // 0 none, 1 solid, 2 or more deadly for the hero
    uint8_t passFaction = 0;  // the faction that passes through
    bool conditional = false; // the block has conditions for appearing
};

class BlockMap {
public:
    // Every cell cleared, then every block placement of the stage in its
    // cell; placements off the map are left out. False, with an empty map,
    // when the map would be too large.
    bool Build(const cEdStage& stage);
    void Clear();

    const BlockMapSize& Size() const { return size_; }
    int32_t CellCount() const { return static_cast<int32_t>(cells_.size()); }

    // The cell of a map column and row; kNoCell off the map.
    int32_t CellAt(int32_t column, int32_t row) const {
        if (column < 0 || row < 0 || column >= size_.widthBlocks || row >= size_.heightBlocks) return kNoCell;
        return column + (row << size_.rowShift);
    }
    // The cell under a point in map dots (truncated); kNoCell off the map.
    int32_t CellAtDot(double x, double y) const;
    // The block in a cell, or null for an empty cell or one off the map.
    // Probes ask this of every point they sample, so it stays inline.
    const cEdBlock* BlockIn(int32_t cell) const {
        if (cell <= kNoCell || cell >= CellCount()) return nullptr;
        const uint32_t entry = cells_[static_cast<size_t>(cell)];
        return entry == 0 ? nullptr : &definitions_[entry - 1];
    }
    // The solidity of the block in a cell, or null for an empty cell or one
    // off the map.
    const BlockSolidity* SolidityIn(int32_t cell) const {
        if (cell <= kNoCell || cell >= CellCount()) return nullptr;
        const uint32_t entry = cells_[static_cast<size_t>(cell)];
        return entry == 0 ? nullptr : &solidities_[entry - 1];
    }
    // Puts a block definition into a cell (summons); cell 0 and cells off
    // the map are never written. Null empties the cell.
    void SetBlock(int32_t cell, const cEdBlock* block);

    // Summons in play. A block summoned from a palette entry shares one copy
    // with every other summon of that entry, however often it is summoned.
    void SummonBlock(int32_t cell, const cEdBlock& block);
    void EmptyCell(int32_t cell) { Write(cell, 0); }
    // What a cell holds, to put it back as it was.
    uint32_t EntryOf(int32_t cell) const {
        return cell > kNoCell && cell < CellCount() ? cells_[static_cast<size_t>(cell)] : 0;
    }
    void RestoreEntry(int32_t cell, uint32_t entry) { Write(cell, entry); }
    // Every change made in play, folded into one number for the state hash.
    uint64_t ChangeHash() const { return changeHash_; }
    // Counts every change to the cells, from any map's building onwards:
    // equal counts mean equal cells.
    uint64_t Version() const { return version_; }
    // Some block placed or summoned has conditions for appearing, so judging
    // its cell asks them afresh every time.
    bool AnyConditional() const { return anyConditional_; }

private:
    void Write(int32_t cell, uint32_t entry);
    // A definition added, with its solidity; returns its entry.
    uint32_t AddDefinition(const cEdBlock& block);

    BlockMapSize size_;
    // Per cell: 0 empty, else an index + 1 into definitions_, which keep
    // their places as summons add to them.
    std::vector<uint32_t> cells_;
    std::deque<cEdBlock> definitions_;
    std::vector<BlockSolidity> solidities_;  // one per definition, in its order
    // The entry of each palette definition summoned so far; looked up, never walked.
    std::map<const cEdBlock*, uint32_t> summoned_;
    uint64_t changeHash_ = 0;
    uint64_t version_ = 1;
    bool anyConditional_ = false;
};

}  // namespace qm
