// Effect animations: the strips of the Effect database played at a place
// of the stage, by the effect command or where a character is hit.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/databases/anime.h"
#include "data/databases/effects.h"
#include "engine/anime_player.h"
#include "gfx/surface.h"

namespace qm {

class RunningStage;

struct EffectAnimation {
    int32_t entry = 0;
    double x = 0, y = 0;  // top-left corner, stage dots
    int32_t width = 0, height = 0;
    bool scaled = false;
    // Goes on playing while the game is held.
    bool playsWhileHeld = false;
    // Plays the entry's animation: its current value is the strip frame shown.
    cAnimePlayer player;
};

// The Effect database as animations of the player, one per entry: each
// strip frame for its duration, then the end code. Entry 0 is never played:
// its frames show at once, locked, and loop.
std::vector<cDbAnime> PrepareEffectAnimes(std::span<const cDbEffect> entries);
// Starts the effect's player on its entry's animation.
void StartEffectAnimation(EffectAnimation& effect, std::span<const cDbAnime> animes);

// Where a hit shows its effect: centred on the overlap of the two hit
// rectangles (or on the stage's origin when they do not overlap).
struct HitPlace {
    double left = 0, top = 0, right = 0, bottom = 0;
};
EffectAnimation HitEffectAnimation(const cDbEffect& entry, int32_t number, int32_t level, const HitPlace& victim,
                                   const HitPlace& attacker, int32_t randomX, int32_t randomY);
// The spread of a hit effect's random shift: 4 x level when it grows with
// the level, else 4.
int32_t HitEffectSpread(const cDbEffect& entry, int32_t level);

// One frame of an effect animation: unless frozen (or playing while held)
// its player steps first; true, with nothing drawn, once the step reaches
// the end.
bool DrawEffectAnimation(RunningStage& stage, EffectAnimation& effect, std::span<const cDbEffect> entries,
                         DDSURFACEDATA* target, bool frozen, bool videoStretch);

}  // namespace qm
