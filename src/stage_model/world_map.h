// The story mode's world map ("data\WorldMap.dat"): a grid of chip indices
// with points placed on its cells. It is read once at start-up and never
// written by the player; the world-map scene and the progress record
// consult it.
//
// A map that loaded has Width, Height >= 1, RowPitch the smallest power of
// two that is at least Width, RowShift its log2, Cells exactly Height x
// RowPitch entries, every used cell naming an existing chip and every point
// lying below Width and Height. A file that breaks the grid rules fails to
// load instead of being indexed wrongly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "stage_model/world_map_point.h"

namespace qm {

class cEdWorldMap : public cRecord {
public:
    int32_t Width = 0;  // in cells
    int32_t Height = 0;
    int32_t RowPitch = 0;  // row stride of Cells
    int32_t RowShift = 0;  // log2 of RowPitch
    // Where a new game starts, and where a saved position outside the map
    // falls back to.
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t BackColour = 0;       // palette index the screen is filled with first
    int32_t ShowBackPicture = 0;  // 1: the background picture over the fill, shifted with the view
    std::string MapName;          // kept for the editing tool, never shown
    std::string BackPictureFile;  // relative to the game folder

    std::vector<cEdWorldChip> Chips;
    // Height rows of RowPitch chip indices; columns from Width on are unused.
    std::vector<int32_t> Cells;
    std::vector<cEdWorldPoint> Points;
    // Kept for the editing tool; always at least one entry.
    std::vector<cEdWorldPoint> PalettePoints;

    cEdWorldMap();
    const Layout& GetLayout() const override;

    // The map of a new project: 20 x 15 empty cells, the start at (9, 7), no
    // points and one palette point named "デフォルト". The chips are kept.
    // (Hides cRecord::Clear, which it calls first.)
    void Clear();

    // Resizes the grid, keeping the cells that lie inside both the old and
    // the new size at their (x, y). False, with nothing changed, for a size
    // below 1 or a grid too large for any record file.
    bool SetSize(int32_t width, int32_t height);

    // The index in Cells of (x, y), clamped onto the map; a row above the
    // map addresses row 0.
    size_t CellIndex(int32_t x, int32_t y) const;

    // The first point on (x, y), or none.
    const cEdWorldPoint* PointAt(int32_t x, int32_t y) const;

    // Whether a stored stage result with the world key `key` belongs to a
    // stage entrance of this map. With `matchEntry` 0 the entrance must not
    // set a variable on entry; otherwise it must set `entryVariable` to
    // `entryValue`.
    bool HasStagePoint(std::string_view key, int32_t matchEntry, int32_t entryVariable, int32_t entryValue) const;

    // The background picture, when its name stays inside the game folder.
    std::optional<std::filesystem::path> BackPicturePath() const;

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;
    bool Validate(std::string& why) const override;

private:
    bool GridAgrees(std::string* why) const;
};

// The key stage results are stored under: the stage file's name without
// its extension, and with its last "-1" turned into "." and cut there
// ("data\stg4\c01-1.stg4" gives "data\stg4\c01."); a name without "-1"
// gets a "." appended.
std::string WorldKeyOf(std::string_view stageFile);

}  // namespace qm
