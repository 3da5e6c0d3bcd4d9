// A recording of one attempt at a stage: the stage's random seed and the
// player's input frame by frame as two run-length lists, one of direction
// bits and one of button bits. With the stage and the game in progress as
// they were when it began, it plays the attempt again exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

class cReplay : public cRecord {
public:
    int32_t seed = 0;
    std::vector<uint16_t> directionValues;  // one a run of unchanged direction bits
    std::vector<uint16_t> buttonValues;
    std::vector<int32_t> directionRuns;  // frames of each run
    std::vector<int32_t> buttonRuns;

    cReplay() { Clear(); }
    const Layout& GetLayout() const override;

    // Nothing recorded, seed 0, played from the start.
    void Empty();
    // Adds a frame of input.
    void RecordFrame(uint16_t directions, uint16_t buttons);
    // The next recorded frame's bits; true, with nothing written, once the
    // recording is used up.
    bool NextFrame(uint16_t& directions, uint16_t& buttons);
    // Plays from the first frame again.
    void Rewind();
    // The frames the direction runs cover.
    int64_t Frames() const;

protected:
    // Every value has its run, and every run at least one frame.
    bool Validate(std::string& why) const override;

private:
    // Where playback stands: the run and the frames used of it, per list.
    size_t directionIndex_ = 0, buttonIndex_ = 0;
    int32_t directionUsed_ = 0, buttonUsed_ = 0;
};

}  // namespace qm
