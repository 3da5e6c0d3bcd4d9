// The animation player: steps through the frames of one animation of a
// table (a character's anime set, or the one animation a flow started),
// frame by frame, following the control codes of the frames it reaches.
//
// The table is a view of database records, which stay loaded and unchanged
// for the whole run.
#pragma once

#include <cstdint>
#include <span>

#include "data/databases/anime.h"

namespace qm {

class cAnimePlayer {
public:
    cAnimePlayer() = default;
    explicit cAnimePlayer(std::span<const cDbAnime> table) : table_(table) {}

    // Unless `force`, refused while the current frame is locked. A number
    // outside the table is refused too (and logged once for this player,
    // unless the table is empty).
    // Otherwise the animation starts at its frame 0.
    bool SetAnime(int32_t number, bool force);
    // As SetAnime, but the animation already playing goes on undisturbed.
    bool ChangeAnime(int32_t number, bool force);
    // One frame: the frame advances once it has shown for its duration (at
    // once for a duration of 0 or less) and the control code it reaches is
    // followed. Returns the value of the frame now current; an empty table
    // or animation shows 0.
    int32_t Step();
    // The value of the current frame.
    int32_t Current() const;

    std::span<const cDbAnime> Table() const { return table_; }

    int32_t anime = 0;    // the animation playing
    int32_t frame = 0;    // its frame shown
    int32_t counter = 0;  // frames the current frame has shown

private:
    const cDbAnime* Playing() const;

    std::span<const cDbAnime> table_;
    bool unknownReported_ = false;
};

}  // namespace qm
