// A stage file ("data\stg4\<name>.stg4_<revision>"): the stage's settings,
// its own palette of block, character and item definitions, every placed
// object (a complete definition with its position, so play never needs the
// palette), its background layers and the names of its variables.
//
// After a read the stage is fit to play from: the scroll limits lie inside
// the stage, the sub-step values are derived from a level of at least 1,
// the music names a Bgm entry, each palette list has at least two entries
// with the "none" entry first, every definition is resolved against the
// common palette and the stage palette, a placed character carries a placed
// item or none, there are exactly five ranking categories and at most eight
// background layers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/project_settings_items.h"
#include "data/record.h"
#include "stage_model/block.h"
#include "stage_model/chara.h"
#include "stage_model/hit_ranges.h"
#include "stage_model/item.h"
#include "stage_model/palette_sources.h"
#include "stage_model/stage_parts.h"

namespace qm {

// The word that ends every stage file from version 173 on.
constexpr uint32_t kStageTrailer = 123456789;
constexpr uint32_t kStageTrailerVersion = 173;

// The objects whose erase range a stage sets, in file order.
enum EraseRangeKind : size_t {
    kEraseCharas,
    kEraseBlockCharas,
    kEraseItems,
    kEraseHeroShots,
    kEraseComputerShots,
    kEraseRangeCount,
};

constexpr size_t kStageVariableCount = 1000;
// Background layers are drawn from this many surfaces.
constexpr size_t kMostBackgrounds = 8;
// A frame is never split into more collision sub-steps than this.
constexpr int32_t kMostSubSteps = 60;

class cEdStage : public cRecord {
public:
    std::string StageText;  // the editing tool's; never shown
    int32_t Width = 0;      // blocks
    std::array<int32_t, 2> EditorValues{};  // kept for the editing tool
    int32_t Height = 0;
    // Nonzero: the scroll range ends at the matching position (a block
    // column or row).
    int32_t LimitLeft = 0;
    int32_t LimitRight = 0;
    int32_t LimitTop = 0;
    int32_t LimitBottom = 0;
    int32_t LimitLeftPos = 0;
    int32_t LimitRightPos = 0;
    int32_t LimitTopPos = 0;
    int32_t LimitBottomPos = 0;
    int32_t FramesPerSecond = 0;  // the time limit counts one second per this many frames
    int32_t TimeLimitOn = 0;
    int32_t TimeLimit = 0;    // seconds
    int32_t TimeWarning = 0;  // seconds left from which the warning sounds
    int32_t AutoScrollX = 0;
    int32_t AutoScrollY = 0;
    int32_t AutoScrollSpeedX = 0;  // tenths of a dot per frame
    int32_t AutoScrollSpeedY = 0;
    double Gravity = 0;            // dots per frame per frame
    int32_t HitLevel = 0;          // collision precision (SetHitLevel)
    int32_t BlockCharaHitLevel = 0;  // 0 as HitLevel, else 1..5
    int32_t Bgm = 0;                 // Bgm database entry, 0 silence
    int32_t BgmLoop = 0;
    int32_t BgmKeep = 0;  // the same music already playing at a fresh start goes on
    int32_t ZOrderDrawing = 0;  // characters and items drawn in 8 passes by z
    int32_t UseCarriedStatus = 0;
    int32_t StoreStatusOnClear = 0;
    int32_t ShowStatusBar = 0;
    int32_t AutoAdvanceOnClear = 0;
    int32_t ShowStageNumber = 0;
    int32_t ShowStartBanner = 0;
    int32_t ShowClearBanner = 0;
    int32_t ShowGameOverBanner = 0;
    HeroRangeList HeroHitRanges{};
    ComputerRangeList ComputerHitRanges{};
    int32_t ItemHitWidth = 0;  // dots, centred in the item's cell
    int32_t ItemHitHeight = 0;
    int32_t HeroShotHitWidth = 0;  // dots, centred in the 16-dot shot cell
    int32_t HeroShotHitHeight = 0;
    int32_t ComputerShotHitWidth = 0;
    int32_t ComputerShotHitHeight = 0;
    std::array<int32_t, 5> KeptValues{};  // never read by the player
    int32_t WidthInDots = 0;
    int32_t HeightInDots = 0;
    // Derived from HitLevel (SetHitLevel); stored, but recomputed at every load.
    int32_t SubStepsPerFrame = 0;
    double SubStepDivisor = 0;
    double SubStepsSquared = 0;
    double SpeedLimit = 0;  // dots per frame
    double GravityPerSubStep = 0;
    double MaxSpeedPerSubStep = 0;
    int32_t FloorGraceSubSteps = 0;
    int32_t ContactsOnlyOnScreen = 0;
    int32_t HeroHitListFrames = 0;  // frames in which the same attacker cannot hit again
    int32_t HeroInvincibleFrames = 0;
    int32_t ComputerHitListFrames = 0;
    int32_t ComputerInvincibleFrames = 0;

    // Sub-steps in six frames, the tenth of a second that stored times
    // count in; not stored.
    int32_t SubStepsPerTenthSecond = 0;

    std::vector<int32_t> RankingCategories;  // by RankingCategory; nonzero: recorded
    std::array<cEdEraseRange, kEraseRangeCount> EraseRanges;
    std::vector<cEdBlock> PaletteBlocks;
    std::vector<cEdChara> PaletteCharas;
    std::vector<cEdItem> PaletteItems;
    std::vector<cEdBlock> PlacedBlocks;
    std::vector<cEdChara> PlacedCharas;
    std::vector<cEdItem> PlacedItems;
    std::vector<cEdBackground> Backgrounds;
    std::vector<cEdVarName> StageVarNames;
    uint32_t Trailer = kStageTrailer;

    cEdStage();
    const Layout& GetLayout() const override;

    // A new, empty stage.
    void Reset();
    // Stores the level and derives the sub-step values from it.
    void SetHitLevel(int32_t level);
    // The index in PlacedCharas of the hero, or -1 when none is placed.
    int FindHero() const;
    // Drops the flows meant only for a test play started by the editing
    // tool, in every character and item of the palette and the placed lists.
    void RemoveTestPlayFlows();

    PaletteLists Palette() const { return {&PaletteBlocks, &PaletteCharas, &PaletteItems}; }

protected:
    void Upgrade(uint32_t fileVersion) override;
    void Normalise() override;

private:
    void ResolveDefinitions();
};

}  // namespace qm
