// The parts of the story mode's world map: chip kinds that fill its cells,
// and points placed on cells that lead into stages, block the way or only
// decorate. Which variant of a point is active is decided by the world-map
// scene from the progress record; these records only hold the data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/record.h"

namespace qm {

class cEdWorldChip : public cRecord {
public:
    int32_t EditorValue = 0;  // kept for the editing tool, never read here
    int32_t Blocked = 0;      // nonzero: the hero may not enter unless a point allows it
    // The chip's picture: cell (PictureNumber % 5, PictureNumber / 5) of the
    // chip image.
    int32_t PictureNumber = 0;
    std::string ChipName;
    std::string EditorText;  // kept for the editing tool, never read here

    const Layout& GetLayout() const override;
};

enum WorldPointKind : int32_t {
    kWorldStageEntrance = 0,
    kWorldRoad = 1,  // drawn and walkable, no stage behind it
    kWorldWall = 2,  // the hero may not enter the cell
};

// What clearing a point's stage does beyond setting its clear flag.
enum WorldClearAction : int32_t {
    kWorldClearNothing = 0,
    kWorldClearNextLap = 1,
    kWorldClearToTitle = 2,
};

// Comparison codes of TestComparison, shared with the variable conditions
// of the stage flows.
enum VariableComparison : int32_t {
    kCompareEqual = 0,
    kCompareNotEqual = 1,
    kCompareAtLeast = 2,
    kCompareAtMost = 3,
    kCompareAbove = 4,
    kCompareBelow = 5,
    kCompareMultipleOf = 6,
    kCompareNotMultipleOf = 7,
};

// Whether `value` compares to `operand` as `code` asks; an unknown code
// never holds. A multiple of 0 is anything (the test is on abs(value)).
bool ComparisonHolds(int32_t code, int32_t value, int32_t operand);

class cEdWorldVariant : public cRecord {
public:
    int32_t Kind = kWorldStageEntrance;
    int32_t IconRow = 0;  // row of the icon in the point image; column 1 once cleared
    int32_t ClearFlag = 0;
    int32_t Passable = 0;     // nonzero: walkable before the point is cleared
    int32_t Reenterable = 0;  // nonzero: the stage may be entered again once cleared
    int32_t ClearAction = kWorldClearNothing;
    // Conditions; a flag or variable number of 0 means no such condition.
    int32_t RequiredFlag = 0;
    int32_t TestVariable = 0;
    int32_t TestValue = 0;
    int32_t TestComparison = kCompareEqual;
    int32_t MinTotalScore = 0;
    // Entering the stage may set a progress variable.
    int32_t SetVariableOnEntry = 0;
    int32_t EntryVariable = 1;
    int32_t EntryValue = 0;
    std::string StageTitle;
    std::string StageFile;  // e.g. data\stg4\c01-1.stg4; the newest revision is played

    const Layout& GetLayout() const override;

    // The game-form name of the newest revision of StageFile. Nothing when
    // none exists or when the name reaches outside the game folder, which
    // a name read from a project file may not.
    std::optional<std::string> NewestStageFile() const;
};

class cEdWorldPoint : public cRecord {
public:
    int32_t X = 0;  // the cell
    int32_t Y = 0;
    std::string PointName;  // kept for the editing tool, never read here
    // The first variant whose conditions hold is the active one, so the
    // order matters.
    std::vector<cEdWorldVariant> Variants;

    cEdWorldPoint();  // a new point has one new variant
    const Layout& GetLayout() const override;
};

}  // namespace qm
