/*
 * Records input as two run-length lists, one for direction bits and one for button bits, each a
 * list of values with a frame count per value. RecordFrame extends the last run when a value
 * repeats. NextFrame walks each list with its own position, so the runs of the two lists need not
 * line up. Rewind resets only the playback positions and leaves the recording as it is.
 */
#include "replay/replay.h"

#include "data/field_table.h"

namespace qm {

namespace {
// Adds a frame of `value` to a run-length list.
void Append(std::vector<uint16_t>& values, std::vector<int32_t>& runs, uint16_t value) {
    // Frames 5, 5, 5, 7 give values {5, 7} and runs {3, 1}.
    if (!values.empty() && !runs.empty() && values.back() == value) {
        ++runs.back();
        return;
    }
    values.push_back(value);
    runs.push_back(1);
}

// The value of the frame at the playback position, then one frame on.
uint16_t Take(const std::vector<uint16_t>& values, const std::vector<int32_t>& runs, size_t& index, int32_t& used) {
    const uint16_t value = values[index];
    // With runs {3, 1}, the first three calls return 5 as used counts 1, 2, 3; the third moves to
    // index 1, so the fourth call returns 7.
    if (++used >= runs[index]) {
        ++index;
        used = 0;
    }
    return value;
}

bool RunsFit(const std::vector<uint16_t>& values, const std::vector<int32_t>& runs) {
    if (values.size() != runs.size()) return false;
    for (int32_t run : runs)
        if (run <= 0) return false;
    return true;
}
}  // namespace

const Layout& cReplay::GetLayout() const {
    using R = cReplay;
    // A count of 0 or less empties a list: a recording read from a file
    // never keeps the runs of one read before.
    static const Layout layout{{
        Fixed<&R::seed>("seed"),
        ShortArray<&R::directionValues>("directionValues", 0, kForever, ListRule::Refill),
        ShortArray<&R::buttonValues>("buttonValues", 0, kForever, ListRule::Refill),
        IntArray<&R::directionRuns>("directionRuns", 0, kForever, ListRule::Refill),
        IntArray<&R::buttonRuns>("buttonRuns", 0, kForever, ListRule::Refill),
    }};
    return layout;
}

void cReplay::Empty() {
    seed = 0;
    directionValues.clear();
    buttonValues.clear();
    directionRuns.clear();
    buttonRuns.clear();
    Rewind();
}

void cReplay::RecordFrame(uint16_t directions, uint16_t buttons) {
    Append(directionValues, directionRuns, directions);
    Append(buttonValues, buttonRuns, buttons);
}

bool cReplay::NextFrame(uint16_t& directions, uint16_t& buttons) {
    // Playback ends as soon as either list runs out, by values or by runs, and the outputs are
    // then left as they were.
    if (directionIndex_ >= directionValues.size() || buttonIndex_ >= buttonValues.size()) return true;
    if (directionIndex_ >= directionRuns.size() || buttonIndex_ >= buttonRuns.size()) return true;
    directions = Take(directionValues, directionRuns, directionIndex_, directionUsed_);
    buttons = Take(buttonValues, buttonRuns, buttonIndex_, buttonUsed_);
    return false;
}

void cReplay::Rewind() {
    directionIndex_ = buttonIndex_ = 0;
    directionUsed_ = buttonUsed_ = 0;
}

int64_t cReplay::Frames() const {
    // Only the direction runs are summed: RecordFrame adds one frame to both lists, so for a
    // recording made here the two sums are equal.
    int64_t frames = 0;
    for (int32_t run : directionRuns) frames += run;
    return frames;
}

bool cReplay::Validate(std::string& why) const {
    if (!RunsFit(directionValues, directionRuns) || !RunsFit(buttonValues, buttonRuns)) {
        why = "replay runs do not fit their values";
        return false;
    }
    return true;
}

}  // namespace qm
