#include "engine/items.h"

#include "stage_model/palette_sources.h"

namespace qm {

namespace {
constexpr uint8_t kTakeNever = 2;
// The project's sound k is system sound k + 16.
constexpr int32_t kFirstProjectSound = 16;
}  // namespace

StepResult GiveItem(RunningStage& stage, const cEdItem& item, Character& hero) {
    if (item.takeMode == kTakeNever) return StepResult::kGoOn;
    if (item.sound != 0) stage.PlaySound(item.sound + kFirstProjectSound);
    const int32_t result = stage.behaviour.RunItemCommands(stage, item, hero);
    if (result == 1) return StepResult::kClear;
    if (result == 2 || hero.hitPoints <= 0) return StepResult::kMiss;
    return StepResult::kGoOn;
}

StepResult GiveBlockItem(RunningStage& stage, Character& hero, const cEdBlock& block) {
    const std::vector<cEdItem>* list = block.itemKind == kCommonPalette  ? stage.commonPalette.items
                                       : block.itemKind == kStagePalette ? &stage.stage.PaletteItems
                                                                          : nullptr;
    // Entry 0 is the palette's "none"; a number past its list gives nothing too.
    if (!list || block.itemNumber == 0 || block.itemNumber >= list->size()) return StepResult::kGoOn;
    return GiveItem(stage, (*list)[block.itemNumber], hero);
}

}  // namespace qm
