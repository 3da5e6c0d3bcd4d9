#include "input/run_history.h"

#include <limits>

namespace qm {

void RunHistory::Reset() {
    runs_ = {};
    newest_ = 0;
}

void RunHistory::Record(uint16_t value) {
    Run& newest = runs_[newest_];
    if (newest.value == value) {
        if (newest.frames < std::numeric_limits<int32_t>::max()) ++newest.frames;
        return;
    }
    newest_ = (newest_ + 1) % kRunCount;
    runs_[newest_] = {value, 1};
}

uint16_t RunHistory::ValueAgo(int framesAgo) const {
    int64_t remaining = int64_t{framesAgo} + 1;
    int index = newest_;
    // Exactly one pass over the ring, so asking further back than the ring
    // reaches comes round to the newest run again (just after a reset: the
    // value now). Stage logic, and with it recorded replays, sees exactly
    // this answer, so it is kept.
    for (int step = 0; step < kRunCount; ++step) {
        const Run& run = runs_[index];
        if (run.frames >= remaining) break;
        remaining -= run.frames;
        index = (index + kRunCount - 1) % kRunCount;
    }
    return runs_[index].value;
}

}  // namespace qm
