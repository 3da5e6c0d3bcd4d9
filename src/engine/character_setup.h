// Making a running character from a definition.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/character.h"

namespace qm {

class RunningStage;

// Where a character is made: the centre of its graphic cell in stage dots
// and its copy index.
struct CharacterPlace {
    double centreX = 0;
    double centreY = 0;
    uint16_t cloneValue = 0;
};

// A character from a copy of `definition` (the hero when it is not a
// computer character), with its graphic cell centred on the place and its
// collision rectangle where its collision box lies in that cell: one
// placed in the block above a floor stands on the floor. It has no id
// until it joins the stage. Faction and size level are brought into their
// ranges.
std::unique_ptr<Character> MakeCharacter(const RunningStage& stage, const cEdChara& definition, const CharacterPlace& place);

// The character's boxes for its flying state and size level: the
// collision size, the offsets inside the cell and the hit boxes.
void SetUpBoxes(const RunningStage& stage, Character& character);
// After a change of size level: the boxes again, the edges, map columns,
// rows and hit boxes from the top-left corner as it stands.
void ResizeCharacter(const RunningStage& stage, Character& character);
// A command gives the character size level `level` (brought into 1..10):
// it keeps its feet where they were (or its centre, as the project says)
// and is centred where it stood across. The hero keeps its size before
// for a while, in case the new one crushes it.
void ChangeSizeLevel(RunningStage& stage, Character& character, int32_t level);

}  // namespace qm
