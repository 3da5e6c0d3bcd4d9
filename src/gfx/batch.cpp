#include <algorithm>

#include "gfx/draw.h"
#include "gfx/draw_engine.h"
#include "report/guarded.h"

namespace qm {

namespace {

// Opens a batch on `open`, unless the limit is reached: the one beyond the
// last is an index failure of the list.
template <class Batch>
bool OpenBatch(std::list<Batch>& open) {
    if (open.size() < static_cast<size_t>(kMaxOpenBatches)) return true;
    ReportBadListIndex(kMaxOpenBatches, open.size(), sizeof(Batch));
    return false;
}

// The innermost open batch, taken off the list; a batch index outside the
// list is an index failure and yields an empty batch.
template <class Batch>
Batch CloseBatch(std::list<Batch>& open) {
    Batch batch = std::move(GuardedListAt(open, static_cast<int>(open.size()) - 1));
    if (!open.empty()) open.pop_back();
    return batch;
}

}  // namespace

void DDBeginBatch(bool sorted, bool keyByPosition) {
    Display& d = TheDisplay();
    if (!d.IsDirect3D() || !OpenBatch(d.batches)) return;
    CopyBatch& batch = d.batches.emplace_back();
    batch.sorted = sorted;
    batch.keyByPosition = keyByPosition;
}

void DDEndBatch() {
    Display& d = TheDisplay();
    if (!d.IsDirect3D()) return;
    CopyBatch batch = CloseBatch(d.batches);
    if (batch.sorted)
        std::stable_sort(batch.copies.begin(), batch.copies.end(),
                         [](const BatchedCopy& a, const BatchedCopy& b) { return a.group < b.group; });
    if (!d.CanDraw()) return;
    for (const BatchedCopy& copy : batch.copies) DrawCopy(d, copy);
}

void DDBeginFillBatch() {
    Display& d = TheDisplay();
    if (!d.IsDirect3D() || !OpenBatch(d.fillBatches)) return;
    d.fillBatches.emplace_back();
}

void DDEndFillBatch() {
    Display& d = TheDisplay();
    if (!d.IsDirect3D()) return;
    FillBatch batch = CloseBatch(d.fillBatches);
    if (!d.CanDraw()) return;
    for (const BatchedFill& fill : batch.fills) DrawBatchedFill(fill);
}

}  // namespace qm
