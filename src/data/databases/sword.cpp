#include "data/databases/sword.h"

#include <algorithm>

#include "data/databases/flag_upgrade.h"

namespace qm {

cDbSwordFrame::cDbSwordFrame() { Clear(); }

const Layout& cDbSwordFrame::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbSwordFrame::offsetX>("offsetX"),
        Fixed<&cDbSwordFrame::offsetY>("offsetY"),
        Fixed<&cDbSwordFrame::mirrorX>("mirrorX", 138),
        Fixed<&cDbSwordFrame::mirrorY>("mirrorY", 138),
        Fixed<&cDbSwordFrame::placement>("placement"),
        Fixed<&cDbSwordFrame::imageX>("imageX"),
        Fixed<&cDbSwordFrame::imageY>("imageY"),
        Fixed<&cDbSwordFrame::width>("width"),
        Fixed<&cDbSwordFrame::height>("height"),
        Fixed<&cDbSwordFrame::duration>("duration"),
        Text<&cDbSwordFrame::name>("name"),
    }};
    return layout;
}

void cDbSwordFrame::Normalise() {
    // The sword's box is sized from these and its timing summed from the
    // durations; a negative value would turn both inside out.
    width = std::max(width, 0);
    height = std::max(height, 0);
    duration = std::max(duration, 0);
}

cDbSwordType::cDbSwordType() { Clear(); }

const Layout& cDbSwordType::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbSwordType::swordFlag>("swordFlag", 151),
        Text<&cDbSwordType::name>("name"),
        Text<&cDbSwordType::file>("file"),
        Text<&cDbSwordType::file2>("file2"),
        RecordList<&cDbSwordType::frames>("frames"),
    }};
    return layout;
}

int32_t cDbSwordType::TotalTime() const {
    int32_t total = 0;
    for (const cDbSwordFrame& frame : frames) total += frame.duration;
    return total;
}

void cDbSwordType::Upgrade(uint32_t fileVersion) { ClearFlagOfOldFile(swordFlag, fileVersion); }

void cDbSwordType::Normalise() {
    // The swing is timed in sub-steps of duration x 6 x N; capping the whole
    // swing keeps every product far from overflowing. Frames past the cap
    // keep their place with no time of their own.
    int32_t left = kMaxSwordTime;
    for (cDbSwordFrame& frame : frames) {
        frame.duration = std::min(frame.duration, left);
        left -= frame.duration;
    }
}

void cSwordTypeFile::Upgrade(uint32_t fileVersion) {
    if (fileVersion < 828 && entries.size() > kOldSwordTypeLimit) entries.resize(kOldSwordTypeLimit);
}

}  // namespace qm
