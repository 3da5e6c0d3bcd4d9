#include "stage_model/world_map.h"

#include <algorithm>

#include "data/game_path.h"
#include "platform/text_encoding.h"

namespace qm {

namespace {
// Files before this version had no chip list of their own: ten fixed chips,
// the first five blocking the way.
constexpr uint32_t kOwnChipsVersion = 812;
constexpr size_t kFixedChipCount = 10;
constexpr size_t kFixedBlockedChips = 5;
}  // namespace

cEdWorldMap::cEdWorldMap() { Clear(); }

const Layout& cEdWorldMap::GetLayout() const {
    using C = cEdWorldMap;
    // The lists are emptied before they are filled, so a count of 0 leaves
    // an empty list; only the grid keeps its cells for a count of 0 or less.
    static const Layout layout{{
        Fixed<&C::Width>("Width"),
        Fixed<&C::Height>("Height"),
        Fixed<&C::RowPitch>("RowPitch"),
        Fixed<&C::RowShift>("RowShift"),
        Fixed<&C::StartX>("StartX"),
        Fixed<&C::StartY>("StartY"),
        Fixed<&C::BackColour>("BackColour"),
        Fixed<&C::ShowBackPicture>("ShowBackPicture"),
        Text<&C::MapName>("MapName"),
        Text<&C::BackPictureFile>("BackPictureFile"),
        RecordList<&C::Chips>("Chips", 0, kForever, ListRule::Refill),
        IntArray<&C::Cells>("Cells"),
        RecordList<&C::Points>("Points", 0, kForever, ListRule::Refill),
        RecordList<&C::PalettePoints>("PalettePoints", 0, kForever, ListRule::Refill),
    }};
    return layout;
}

void cEdWorldMap::Clear() {
    cRecord::Clear();
    static const std::string mapName = Utf8ToCp932("ワールド");
    static const std::string paletteName = Utf8ToCp932("デフォルト");
    MapName = mapName;
    StartX = 9;
    StartY = 7;
    BackColour = 16;
    ShowBackPicture = 0;
    SetSize(20, 15);
    Points.clear();
    PalettePoints.resize(1);
    PalettePoints[0].PointName = paletteName;
}

void cEdWorldMap::Upgrade(uint32_t fileVersion) {
    if (fileVersion < kOwnChipsVersion) {
        static const std::string blocked = Utf8ToCp932("移動不可");
        static const std::string walkable = Utf8ToCp932("移動可");
        Chips.resize(kFixedChipCount);
        for (size_t i = 0; i < Chips.size(); ++i) {
            cEdWorldChip& chip = Chips[i];
            chip.PictureNumber = static_cast<int32_t>(i);
            chip.EditorText.clear();
            chip.Blocked = i < kFixedBlockedChips ? 1 : 0;
            chip.ChipName = i < kFixedBlockedChips ? blocked : walkable;
        }
    }
}

void cEdWorldMap::Normalise() {
    // A width or height of 0 or less fails the read in Validate; it must not
    // overflow here first.
    if (Width > 0 && StartX >= Width) StartX = Width - 1;
    if (Height > 0 && StartY >= Height) StartY = Height - 1;

    // A grid whose sizes disagree fails the read in Validate; until then it
    // must not be walked by its sizes.
    if (GridAgrees(nullptr)) {
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                int32_t& cell = Cells[CellIndex(x, y)];
                // Read as unsigned, so negative chip numbers are repaired too.
                if (static_cast<uint32_t>(cell) >= Chips.size()) cell = 0;
            }
        }
    }

    // Only the far edges are checked; points at negative coordinates are
    // kept as the editing tool stored them.
    std::erase_if(Points, [&](const cEdWorldPoint& point) { return point.X >= Width || point.Y >= Height; });
}

bool cEdWorldMap::Validate(std::string& why) const {
    if (!GridAgrees(&why)) return false;
    // Every cell names a chip, and with no chips at all even the repaired
    // cells would name one that does not exist.
    if (Chips.empty()) {
        why = "world map without chips for its cells";
        return false;
    }
    return true;
}

const cEdWorldPoint* cEdWorldMap::PointAt(int32_t x, int32_t y) const {
    auto found = std::find_if(Points.begin(), Points.end(),
                              [&](const cEdWorldPoint& point) { return point.X == x && point.Y == y; });
    return found == Points.end() ? nullptr : &*found;
}

bool cEdWorldMap::HasStagePoint(std::string_view key, int32_t matchEntry, int32_t entryVariable,
                                int32_t entryValue) const {
    for (const cEdWorldPoint& point : Points) {
        for (const cEdWorldVariant& variant : point.Variants) {
            if (variant.Kind != kWorldStageEntrance || WorldKeyOf(variant.StageFile) != key) continue;
            if (matchEntry == 0 ? variant.SetVariableOnEntry == 0
                                : variant.SetVariableOnEntry != 0 && variant.EntryVariable == entryVariable &&
                                      variant.EntryValue == entryValue)
                return true;
        }
    }
    return false;
}

std::optional<std::filesystem::path> cEdWorldMap::BackPicturePath() const {
    return ResolveGamePath(BackPictureFile, PathSource::DataFile);
}

std::string WorldKeyOf(std::string_view stageFile) {
    // Neither "." nor "-1" can be the second byte of a double-byte
    // character, so searching the CP932 bytes is safe.
    std::string key(stageFile);
    if (size_t dot = key.rfind('.'); dot != std::string::npos) key.erase(dot);
    if (size_t suffix = key.rfind("-1"); suffix != std::string::npos) {
        key[suffix] = '.';
        key.erase(suffix + 1);
    } else {
        key += '.';
    }
    return key;
}

}  // namespace qm
