// Which cell of its sheet a character shows: its base animation (from its
// anime set, switched by its movement) or one of the animations its flows
// started, stepped once for every frame the character is drawn.
#pragma once

#include <cstdint>
#include <span>

#include "data/databases/anime.h"
#include "engine/anime_player.h"

namespace qm {

class Character;

// An animation a flow started on its character.
struct FlowAnimation {
    cAnimePlayer player;  // its table is the one animation started
    int32_t number = 0;   // the animation's entry in the Anime database
    int32_t flowKey = -1;  // the flow that started it; -1 none
    bool paused = false;
    bool priority = false;
    int32_t remaining = 0;  // frames; counts down while it plays
};

// The animation and frame a character shows.
struct ShownFrame {
    int32_t anime = 0;
    int32_t frame = 0;
};

// The character's anime set becomes its base player's table (none when the
// set is not among `sets`), which starts standing or, for a flyer, flying
// still.
void StartBaseAnimation(Character& c, std::span<const cDbAnimeSet> sets);
// Anime `number` of `animes` added to the character's flow animations,
// started at its frame 0. False when there is no such anime.
bool StartFlowAnimation(Character& c, std::span<const cDbAnime> animes, int32_t number, int32_t flowKey);

// The cell the character shows this frame; unless `frozen` every player
// steps first, and a flow animation that reaches its end goes.
int32_t CurrentCell(Character& c, bool frozen);
// The animation chosen among the flow animations, or the base one.
ShownFrame ShownAnimation(const Character& c);

}  // namespace qm
