/*
 * Draws one side's blocks, those behind the characters or those in front of them, for the 21 x 16
 * cells that start at the cell under the scroll position. Blocks of the other side, invisible
 * blocks and blocks whose appearance conditions fail are skipped. A block with appearLatch set
 * records in StageDrawState that it has appeared once its conditions have held. On later frames it
 * then shows without its conditions being checked again.
 */
#include "stage_draw/block_draw.h"

#include "stage_draw/graphic_lookup.h"

namespace qm {

namespace {
constexpr int32_t kViewColumns = 21;
constexpr int32_t kViewRows = 16;

// Whether a block shows: its appearance conditions hold, or held once for
// a block that stays once it appeared.
bool Appears(RunningStage& stage, StageDrawState& state, int32_t cell, const cEdBlock& block) {
    // A block with no appearance conditions always shows and never touches the latch state.
    if (block.appearConditions.empty()) return true;
    const size_t index = static_cast<size_t>(cell);
    // appearedBlocks is grown only on demand, so a cell beyond its current size counts as not yet
    // appeared.
    if (block.appearLatch != 0 && index < state.appearedBlocks.size() && state.appearedBlocks[index] != 0) return true;
    if (!stage.behaviour.ConditionsHold(stage, block.appearConditions, block.appearCombination != 0, nullptr))
        return false;
    if (block.appearLatch != 0) {
        // The first latch to fire sizes the vector for the whole stage, which assumes every cell
        // index is below CellCount.
        if (state.appearedBlocks.size() <= index) state.appearedBlocks.resize(static_cast<size_t>(stage.blocks.CellCount()));
        state.appearedBlocks[index] = 1;
    }
    return true;
}
}  // namespace

void DrawBlocks(RunningStage& stage, StageDrawState& state, bool front) {
    const int32_t viewX = static_cast<int32_t>(stage.scrollX.position);
    const int32_t viewY = static_cast<int32_t>(stage.scrollY.position);
    // The first column and row are those holding the view's top-left corner.
    const int32_t firstColumn = viewX / kBlockDots;
    const int32_t firstRow = viewY / kBlockDots;
    DDSURFACEDATA* back = BackBuffer();
    for (int32_t row = 0; row < kViewRows; ++row) {
        for (int32_t column = 0; column < kViewColumns; ++column) {
            const int32_t cell = stage.blocks.CellAt(firstColumn + column, firstRow + row);
            const cEdBlock* block = stage.blocks.BlockIn(cell);
            if (!block || (block->drawInFront != 0) != front || block->invisible != 0) continue;
            if (!Appears(stage, state, cell, *block)) continue;
            // Every cell is shifted back by the view's offset within a block, so the partly
            // visible first column and row start at a negative x or y.
            const int32_t x = column * kBlockDots - viewX % kBlockDots;
            const int32_t y = row * kBlockDots - viewY % kBlockDots;
            const GraphicRequest request{block->graphicKind, block->graphicNumber, block->graphicImage, false, false};
            if (auto source = LookUpGraphic(request, state.dedicatedImages))
                CopyCell(back, x, y, kBlockDots, kBlockDots, *source, source->size, source->size);
            // The mark is drawn only when markDisplay is exactly 1, and it is drawn even if the
            // block's graphic was not found.
            if (block->markDisplay == 1) DrawMark(back, x, y, kBlockDots, block->markNumber);
        }
    }
}

}  // namespace qm
