// The summon commands: at every place of the volley's formation a block is
// placed, removed or toggled, a character joins the stage, or an item is
// laid down.
#include <algorithm>

#include "data/project_settings.h"
#include "engine/action_commands.h"
#include "engine/block_collision.h"
#include "engine/character_setup.h"
#include "engine/items.h"
#include "engine/shot_flight.h"
#include "engine/volley.h"
#include "report/guarded.h"

namespace qm {

namespace {
enum SummonMode : uint8_t { kSummonPlace = 0, kSummonRemove = 1, kSummonToggle = 2 };
enum SummonFaction : uint8_t { kFactionOfDefinition = 0, kFactionOfSummoner = 1, kFactionOfRecord = 2 };

// The definition a summon names: from the common palette (0) or the
// stage's; an index past the list is an index failure and takes entry 0.
template <class Definition>
const Definition* Summoned(const cEdShot& r, const std::vector<Definition>* common,
                           const std::vector<Definition>& own) {
    const std::vector<Definition>* list = r.summonPalette == 0 ? common : &own;
    if (!list || list->empty()) return nullptr;
    return &GuardedAt(*list, r.summonIndex);
}

// A summon faces as its summoner, or the other way when the record says.
uint8_t SummonedFacing(const Character& owner, const cEdShot& r) {
    if (r.reverseFacing == 0) return owner.facing;
    return owner.facing == kFacingRight ? uint8_t{kFacingLeft} : uint8_t{kFacingRight};
}

bool Overlaps(const Character& c, double cellLeft, double cellTop) {
    return c.left <= cellLeft + kBlockDots - 0.1 && cellLeft <= c.right && c.top <= cellTop + kBlockDots - 0.1 &&
           cellTop <= c.bottom;
}

// Whether the block now in `cell` stops the character: solid for its
// faction, and it does not fly through blocks (unless the project counts
// those flyers too).
bool StoppedBy(RunningStage& stage, const Character& c, int32_t cell) {
    if (c.flying && c.flyingBlockMode == kFlyThroughBlocks && stage.settings.SummonCountsPassingFlyers == 0)
        return false;
    return JudgeFor(stage, cell, c.faction, nullptr) != 0;
}

// A block placed on characters gives them a moment to get out; the
// record may undo the summon instead when it meets the hero or others.
bool KeepsSummonedBlock(RunningStage& stage, const cEdShot& r, int32_t cell) {
    const int32_t size = stage.blocks.Size().rowPitch;
    const double cellLeft = static_cast<double>((cell & (size - 1)) * kBlockDots);
    const double cellTop = static_cast<double>((cell >> stage.blocks.Size().rowShift) * kBlockDots);
    bool heroMet = false, characterMet = false;
    auto meet = [&](Character& c, bool hero) {
        if (!c.Alive() || (!hero && !c.present)) return;
        if (!Overlaps(c, cellLeft, cellTop) || !StoppedBy(stage, c, cell)) return;
        c.crushGrace = 2;
        (hero ? heroMet : characterMet) = true;
    };
    if (stage.hero) meet(*stage.hero, true);
    for (size_t index = 0; index < stage.characters.Size(); ++index) meet(stage.characters.At(index), false);
    return !((r.cancelOnHero != 0 && heroMet) || (r.cancelOnCharacter != 0 && characterMet));
}

// Whether the cell refuses summons: its block is summon-proof (and, by the
// older rule, present by its conditions too).
bool SummonProof(RunningStage& stage, int32_t cell) {
    const cEdBlock* block = stage.blocks.BlockIn(cell);
    if (!block || block->summonProof == 0) return false;
    if (stage.settings.SummonCellRule != 0) return true;
    return block->appearConditions.empty() ||
           stage.behaviour.ConditionsHold(stage, block->appearConditions, block->appearCombination != 0, nullptr);
}

void SummonBlockAt(RunningStage& stage, const cEdShot& r, const cEdBlock& block, double x, double y) {
    const int32_t cell = stage.blocks.CellAtDot(x, y);
    // Off the map, and the corner cell that stands for no cell, take nothing.
    if (cell == kNoCell || SummonProof(stage, cell)) return;
    const uint32_t before = stage.blocks.EntryOf(cell);
    const bool place = r.summonMode == kSummonPlace || (r.summonMode == kSummonToggle && before == 0);
    if (!place) {
        if (r.summonMode == kSummonRemove || r.summonMode == kSummonToggle) stage.blocks.EmptyCell(cell);
        return;
    }
    stage.blocks.SummonBlock(cell, block);
    if (!KeepsSummonedBlock(stage, r, cell)) stage.blocks.RestoreEntry(cell, before);
}

void SummonCharacterAt(RunningStage& stage, Character& owner, const cEdShot& r, const cEdChara& definition,
                       int32_t copy, double x, double y) {
    const double mapRight = stage.blocks.Size().widthDots;
    const double mapBottom = stage.blocks.Size().heightDots;
    const uint8_t facing = SummonedFacing(owner, r);
    for (int32_t index = 0; index <= definition.copyCount; ++index) {
        double offsetX = index * definition.copyStepX + definition.copyOffsetX;
        double offsetY = index * definition.copyStepY + definition.copyOffsetY;
        if (facing == kFacingRight && definition.copyMirrorX != 0) offsetX = -offsetX;
        if (facing == kFacingRight && definition.copyMirrorY != 0) offsetY = -offsetY;
        auto c = MakeCharacter(stage, definition, {x + offsetX, y + offsetY, static_cast<uint16_t>(copy + index)});
        if (c->left < 0 || c->top < 0 || c->right >= mapRight || c->bottom >= mapBottom) continue;
        c->facing = facing;
        // Only placed characters carry the stage's placed items.
        c->definition.carriedItem = -1;
        if (r.summonFaction == kFactionOfSummoner) c->faction = owner.faction;
        if (r.summonFaction == kFactionOfRecord) c->faction = std::min<uint8_t>(r.faction, kFactionCount - 1);
        if (r.noScore != 0) c->scoreOnDefeat = 0;
        if (r.rangeOn != 0) c->lifeSubSteps = r.range * 6 * stage.SubStepsPerFrame;
        c->parentId = owner.id;
        c->attacksCountForParent = r.hitsForParent != 0;
        c->parentKey = r.parentFlowId;
        Character& added = stage.AddCharacter(std::move(c));
        stage.behaviour.CopyDefinitionFlows(stage, added);
    }
}

void SummonItemAt(RunningStage& stage, Character& owner, const cEdShot& r, const cEdItem& definition, double x,
                  double y) {
    if (definition.graphicNumber == 0) return;
    auto item = MakeItem(stage, definition, x, y);
    if (stage.blocks.CellAtDot(item->cellLeft, item->cellTop) == kNoCell ||
        stage.blocks.CellAtDot(item->cellLeft + kBlockDots * item->sizeLevel - 1,
                               item->cellTop + kBlockDots * item->sizeLevel - 1) == kNoCell)
        return;
    item->facing = SummonedFacing(owner, r);
    if (r.rangeOn != 0) item->lifeSubSteps = r.range * 6 * stage.SubStepsPerFrame;
    item->ownerId = owner.id;
    item->paletteIndex = r.summonIndex;
    stage.AddItem(std::move(item));
}
}  // namespace

void SummonVolley(RunningStage& stage, Character& owner, const cCmd& command, int32_t inputDirection) {
    if (!command.shot) return;
    const cEdShot& r = *command.shot;
    const CommandKind kind = command.Kind();
    const cEdBlock* block = nullptr;
    const cEdChara* chara = nullptr;
    const cEdItem* item = nullptr;
    if (kind == CommandKind::SummonBlock) block = Summoned(r, stage.commonPalette.blocks, stage.stage.PaletteBlocks);
    if (kind == CommandKind::SummonCharacter) chara = Summoned(r, stage.commonPalette.charas, stage.stage.PaletteCharas);
    if (kind == CommandKind::SummonItem) item = Summoned(r, stage.commonPalette.items, stage.stage.PaletteItems);
    // An empty entry summons nothing; a block summon that only removes
    // blocks needs no definition.
    if (chara && chara->graphicNumber == 0) return;
    if (!block && !chara && !item) return;
    if (owner.isComputer) RefreshScreenBox(stage, owner);
    const int32_t code = VolleyCode(owner, r, inputDirection);
    const ShotSize size = ShotSizeOf(stage, owner, r);
    const int32_t copies = std::clamp<int32_t>(r.copies, 0, kMostVolleyCopies);
    for (int32_t copy = 0; copy <= copies; ++copy) {
        for (const VolleyPlace& place : FormationPlaces(stage, owner, r, copy, code, size.w, size.h)) {
            const double x = place.left + size.w / 2.0;
            const double y = place.top + size.h / 2.0;
            if (block) SummonBlockAt(stage, r, *block, x, y);
            if (chara) SummonCharacterAt(stage, owner, r, *chara, copy, x, y);
            if (item) SummonItemAt(stage, owner, r, *item, x, y);
        }
    }
}

}  // namespace qm
