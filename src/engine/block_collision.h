// Characters against the block map: the edge probes, horizontal and
// vertical collision with their second pass, the floor snap, the block
// effects and item floors under the hero, the screen edges that hold the
// hero, and the push-out by block characters.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/running_stage.h"

namespace qm {

// What a block test reports.
enum BlockOutcome : int32_t { kBlockFine = 0, kBlockDies = 2 };

// The same as Judge for anything of `faction` (a shot, a summoned block's
// victims); `subject` is who the block's conditions are asked about, when
// anyone. Inline: the probes ask it of every point they sample.
inline int32_t JudgeFor(RunningStage& stage, int32_t cell, int32_t faction, Character* subject) {
    const BlockSolidity* solidity = stage.blocks.SolidityIn(cell);
    if (!solidity) return 0;
    if (solidity->conditional) {
        const cEdBlock& block = *stage.blocks.BlockIn(cell);
        if (!stage.behaviour.ConditionsHold(stage, block.appearConditions, block.appearCombination != 0, subject))
            return 0;
    }
    if (solidity->passFaction == faction) return 0;
    return std::min<int32_t>(solidity->collision, 2);
}
// 0 the cell is passed through (empty, absent by its conditions, or of
// the character's passing faction), 1 solid, 2 kills the hero (solid for
// everyone else).
inline int32_t Judge(RunningStage& stage, int32_t cell, const Character& character) {
    return JudgeFor(stage, cell, character.faction, const_cast<Character*>(&character));
}
// The character's probe points down a column from (x, y1): the first of
// the most solid cells under them. Points are clamped to the map;
// kNoCell when nothing is probed.
int32_t ProbeColumn(RunningStage& stage, const Character& character, double x, double y1);
// Its probe points along a row from (x1, y): the most solid cell, the one
// whose point lies nearest the middle of x1 and x2 among equals.
int32_t ProbeRow(RunningStage& stage, const Character& character, double x1, double x2, double y);

int32_t CollideHorizontal(RunningStage& stage, Character& character);
int32_t CollideVertical(RunningStage& stage, Character& character);
// The second pass after the push-out by block characters: the right side,
// then the left; the floor, then the ceiling.
int32_t CollideHorizontalAgain(RunningStage& stage, Character& character);
int32_t CollideVerticalAgain(RunningStage& stage, Character& character);
// A walker made with its bottom edge on a floor stands on it from the
// start: on the ground, not in the air.
void StandOnPlacementFloor(RunningStage& stage, Character& character);
// Lets a character that stands still on the floor fall onto it within the
// sub-step when a block effect or item floor ends.
void SnapToFloor(RunningStage& stage, Character& character);

// The spring, no-jump, speed and conveyor blocks under the hero.
StepResult ApplyBlockEffects(RunningStage& stage, Character& hero);
// The item a floor gives the hero standing on it.
StepResult ApplyItemFloor(RunningStage& stage, Character& hero);

// The screen holds the hero on an auto-scrolling axis or while it flies;
// kBlockDies when a walking hero falls out below it.
int32_t KeepInsideScreenX(RunningStage& stage, Character& hero);
int32_t KeepInsideScreenY(RunningStage& stage, Character& hero);

// Block characters push the character out of themselves, carry it or let
// it land on them. kBlockDies for a flyer that dies on blocks.
int32_t PushOutOfBlockCharacters(RunningStage& stage, Character& character);

}  // namespace qm
