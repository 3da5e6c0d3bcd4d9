/*
 * Builds items from their definitions and runs their life on the stage: presence by appear
 * conditions, lifetime countdown, erasure outside the erase range, and pick-up by the hero.
 * Removal only marks an item through the stage's item list, so every loop walks the list by index
 * and skips removed entries. CollectItems and GiveBlockItem both end in GiveItem, which shows the
 * notice, plays the sound, runs the item's commands under a nesting counter and turns their
 * outcome into a StepResult.
 */
#include "engine/items.h"

#include <algorithm>

#include "engine/view_tests.h"
#include "report/log.h"
#include "stage_model/palette_sources.h"

namespace qm {

namespace {
constexpr int32_t kMostSizeLevel = 10;
// The project's sound k is system sound k + 16.
constexpr int32_t kFirstProjectSound = 16;

double BlockCentre(int32_t block) { return (block + kBorderBlocks) * kBlockDots + kBlockDots / 2.0; }

bool Overlap(const DotRect& a, const DotRect& b) {
    // Edges are inclusive, since right and bottom are the last dots, so boxes that share only one
    // border row or column still overlap.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The hero's item box, centred in its cell, scaled with its size.
DotRect ItemBoxOf(const Character& hero) {
    const double left = hero.left + hero.itemOffset.x;
    const double top = hero.top + hero.itemOffset.y;
    // A box 20 dots wide at left 100 ends at 119.
    return {left, top, left + hero.itemOffset.width - 1, top + hero.itemOffset.height - 1};
}

// Drops every entry with this id, so the next touch of an every-touch item counts again.
void RemoveTouching(Character& hero, int32_t itemId) { std::erase(hero.touchingItems, itemId); }
}  // namespace

std::unique_ptr<StageItem> MakeItem(const RunningStage& stage, const cEdItem& definition, double centreX, double centreY) {
    auto item = std::make_unique<StageItem>();
    item->definition = std::make_shared<const cEdItem>(definition);
    // Out-of-range size levels become 1 or 10 rather than failing.
    item->sizeLevel = std::clamp<int32_t>(definition.sizeLevel, 1, kMostSizeLevel);
    const double cell = kBlockDots * item->sizeLevel;
    item->cellLeft = centreX - cell / 2;
    item->cellTop = centreY - cell / 2;
    // The stage's hit size is capped at one block before scaling, so the hit box never exceeds the
    // cell.
    const int32_t w = std::clamp(stage.stage.ItemHitWidth, 0, kBlockDots) * item->sizeLevel;
    const int32_t h = std::clamp(stage.stage.ItemHitHeight, 0, kBlockDots) * item->sizeLevel;
    // Centres the hit box in the cell: a cell of 64 dots and a box of 40 start the box 12 dots in.
    item->left = item->cellLeft + (cell - w) / 2;
    item->top = item->cellTop + (cell - h) / 2;
    item->right = item->left + w - 1;
    item->bottom = item->top + h - 1;
    // Only definitions inherited from the common or stage palette keep a palette index.
    if (definition.inheritFrom == kCommonPalette || definition.inheritFrom == kStagePalette)
        item->paletteIndex = definition.inheritIndex;
    return item;
}

void CreatePlacedItems(RunningStage& stage) {
    const std::vector<cEdItem>& placed = stage.stage.PlacedItems;
    std::vector<bool> carried(placed.size(), false);
    // Carried indices outside the placed list are ignored; carried items appear only when their
    // carrier gives them.
    for (const cEdChara& chara : stage.stage.PlacedCharas)
        if (chara.carriedItem >= 0 && static_cast<size_t>(chara.carriedItem) < placed.size())
            carried[static_cast<size_t>(chara.carriedItem)] = true;
    for (size_t index = 0; index < placed.size(); ++index) {
        const cEdItem& item = placed[index];
        if (carried[index] || item.graphicNumber == 0) continue;
        stage.AddItem(MakeItem(stage, item, BlockCentre(item.posX), BlockCentre(item.posY)));
    }
}

void EvaluateItemPresence(RunningStage& stage) {
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        StageItem& item = stage.items.At(index);
        if (item.removed) continue;
        const cEdItem& d = *item.definition;
        // No conditions means always present; the combination flag is passed as a bool.
        const bool holds = d.appearConditions.empty() ||
                           stage.behaviour.ConditionsHold(stage, d.appearConditions, d.appearCombination != 0, nullptr);
        if (holds) item.appeared = true;
        // With the latch set, an item that once appeared stays present after its conditions fail.
        item.present = holds || (d.appearLatch != 0 && item.appeared);
        item.onScreen = IsOnScreen(item.Rect(), stage.scrollX, stage.scrollY);
    }
}

void CountDownItemLifetimes(RunningStage& stage) {
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        StageItem& item = stage.items.At(index);
        if (item.removed || item.lifeSubSteps == kUnlimitedLife) continue;
        // Removal happens once the life goes below zero, so a life of 0 is removed on the first
        // call and a life of 2 on the third.
        if (--item.lifeSubSteps < 0) stage.items.Remove(item);
    }
}

void EraseOutsideItems(RunningStage& stage) {
    if (!stage.eraseOffscreenItems) return;
    const cEdEraseRange& range = stage.stage.EraseRanges[kEraseItems];
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        StageItem& item = stage.items.At(index);
        if (!item.removed && IsOutsideEraseRange(item.Rect(), range, stage.scrollX, stage.scrollY))
            stage.items.Remove(item);
    }
}

StepResult CollectItems(RunningStage& stage, Character& hero) {
    for (size_t index = 0; index < stage.items.Size(); ++index) {
        StageItem& item = stage.items.At(index);
        if (item.removed || !item.present) continue;
        const uint8_t mode = item.TakeModeOf();
        if (mode == kTakeNever) continue;
        if (!Overlap(ItemBoxOf(hero), item.Rect())) {
            // Leaving an every-touch item forgets the touch, so touching it again gives it again.
            if (mode == kTakeEveryTouch) RemoveTouching(hero, item.id);
            continue;
        }
        // The hit-item trigger fires on every overlapping sub-step, even when an every-touch item
        // is not given again.
        stage.behaviour.RaiseTrigger(stage, hero, kTriggerHitItem, nullptr, 0);
        if (mode == kTakeEveryTouch) {
            // Standing on it takes it once; leaving and coming back again.
            if (std::find(hero.touchingItems.begin(), hero.touchingItems.end(), item.id) != hero.touchingItems.end())
                continue;
            hero.touchingItems.push_back(item.id);
        }
        // The definition outlives the item, which its own commands may erase.
        const std::shared_ptr<const cEdItem> definition = item.definition;
        if (mode == kTakeOnce) stage.items.Remove(item);
        // The first clear or miss ends the walk, and later items wait for the next call.
        if (StepResult result = GiveItem(stage, *definition, hero); result != StepResult::kGoOn) return result;
    }
    return StepResult::kGoOn;
}

StepResult GiveItem(RunningStage& stage, const cEdItem& item, Character& hero) {
    // This checks the definition's own take mode, so palette items that are never taken give
    // nothing either.
    if (item.takeMode == kTakeNever) return StepResult::kGoOn;
    if (stage.itemNesting >= kMostItemNesting) {
        LogTrace("Item %s not given: items give items %d deep", item.name.c_str(), kMostItemNesting);
        return StepResult::kGoOn;
    }
    if (item.showOnTake != 0) stage.effects->ShowItemNotice(stage, item);
    if (item.sound != 0) stage.PlaySound(item.sound + kFirstProjectSound);
    ++stage.itemNesting;
    // The counter brackets the commands, so an item that gives itself stops after kMostItemNesting
    // levels.
    const int32_t result = stage.behaviour.RunItemCommands(stage, item, hero);
    --stage.itemNesting;
    if (result == kClearRequested) return StepResult::kClear;
    // A clear wins over a miss; emptied hit points count as a miss even when nothing asked for
    // one.
    if (result == kMissRequested || hero.hitPoints <= 0) return StepResult::kMiss;
    return StepResult::kGoOn;
}

const cEdItem* PaletteItem(const RunningStage& stage, int32_t kind, int32_t number) {
    const std::vector<cEdItem>* list = kind == kCommonPalette  ? stage.commonPalette.items
                                       : kind == kStagePalette ? &stage.stage.PaletteItems
                                                               : nullptr;
    // Entry 0 is the palette's "none"; a number past its list gives nothing too.
    if (!list || number <= 0 || static_cast<size_t>(number) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(number)];
}

StepResult GiveBlockItem(RunningStage& stage, Character& hero, const cEdBlock& block) {
    const cEdItem* item = PaletteItem(stage, block.itemKind, block.itemNumber);
    return item ? GiveItem(stage, *item, hero) : StepResult::kGoOn;
}

}  // namespace qm
