#include "engine/anime_player.h"

#include <algorithm>

#include "report/log.h"

namespace qm {

const cDbAnime* cAnimePlayer::Playing() const {
    if (anime < 0 || static_cast<size_t>(anime) >= table_.size()) return nullptr;
    return &table_[static_cast<size_t>(anime)];
}

bool cAnimePlayer::SetAnime(int32_t number, bool force) {
    if (!force) {
        const cDbAnime* playing = Playing();
        if (playing && frame >= 0 && static_cast<size_t>(frame) < playing->frames.size() &&
            playing->frames[static_cast<size_t>(frame)].locked != 0)
            return false;
    }
    if (number < 0 || static_cast<size_t>(number) >= table_.size()) {
        // Asked for again on every sub-step while the request stands. A
        // character without an anime set has nothing to report.
        if (!unknownReported_ && !table_.empty()) Log("Anime %d is not among the %d of its table", number, static_cast<int>(table_.size()));
        unknownReported_ = true;
        return false;
    }
    anime = number;
    frame = 0;
    counter = 0;
    return true;
}

bool cAnimePlayer::ChangeAnime(int32_t number, bool force) {
    if (number == anime && Playing()) return true;
    return SetAnime(number, force);
}

int32_t cAnimePlayer::Step() {
    const cDbAnime* playing = Playing();
    if (!playing || playing->frames.empty()) return 0;
    const int32_t last = static_cast<int32_t>(playing->frames.size()) - 1;
    frame = std::clamp(frame, 0, last);
    // A duration of 0 or less is reached at once.
    if (++counter < playing->frames[static_cast<size_t>(frame)].duration) return Current();
    counter = 0;
    // Past the end of its list an animation holds its last frame.
    if (frame == last) return Current();
    ++frame;
    const cDbAnimeFrame& reached = playing->frames[static_cast<size_t>(frame)];
    switch (ControlOf(reached.cell)) {
        case AnimeControl::Switch:
            // An animation that is not there cannot be switched to: the
            // frame before the switch stays.
            if (!SetAnime(reached.duration, true)) --frame;
            break;
        case AnimeControl::Loop: frame = 0; break;
        case AnimeControl::Hold: --frame; break;
        case AnimeControl::None:
        case AnimeControl::End: break;
    }
    return Current();
}

int32_t cAnimePlayer::Current() const {
    const cDbAnime* playing = Playing();
    if (!playing || frame < 0 || static_cast<size_t>(frame) >= playing->frames.size()) return 0;
    return playing->frames[static_cast<size_t>(frame)].cell;
}

}  // namespace qm
