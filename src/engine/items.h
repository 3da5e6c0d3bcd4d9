// Items: made from placements and summons, present by their conditions,
// aged, erased off the screen, collected by the hero's touch; and giving an
// item to the hero, the one procedure behind items touched, item floors,
// defeated characters' items and items carried by shots.
#pragma once

#include <memory>

#include "engine/running_stage.h"

namespace qm {

// The deepest an item may give items (itself, or in a cycle) before the
// giving stops.
constexpr int32_t kMostItemNesting = 16;

// An item of `definition` whose cell is centred on (centreX, centreY),
// stage dots. It has no id until it joins the stage.
std::unique_ptr<StageItem> MakeItem(const RunningStage& stage, const cEdItem& definition, double centreX, double centreY);
// Every placed item that no character carries, at its placement block.
void CreatePlacedItems(RunningStage& stage);

// The appearance and screen test of every item (a step of presence).
void EvaluateItemPresence(RunningStage& stage);
// Items of limited life age by a sub-step; one whose life runs out goes.
void CountDownItemLifetimes(RunningStage& stage);
// Items beyond their erase range go, when the stage erases them.
void EraseOutsideItems(RunningStage& stage);

// The hero's pick-up: every item it touches. kClear or kMiss when an item
// cleared the stage or cost the hero its life.
StepResult CollectItems(RunningStage& stage, Character& hero);

// The item's notice, sound and commands on the hero. kClear or kMiss when
// the commands clear the stage or empty the hero's hit points.
StepResult GiveItem(RunningStage& stage, const cEdItem& item, Character& hero);
// The item a block gives the hero standing on it (an item floor or a
// spring that carries one), from the palette the block names.
StepResult GiveBlockItem(RunningStage& stage, Character& hero, const cEdBlock& block);
// Entry `number` of the common (kind 1) or stage (kind 2) palette's items;
// null for kind 0, for entry 0 (the palette's "none") and past the list.
const cEdItem* PaletteItem(const RunningStage& stage, int32_t kind, int32_t number);

}  // namespace qm
