/*
 * Turns Effect database entries into player animations and plays them at places on the stage.
 * PrepareEffectAnimes builds the animation list once; StartEffectAnimation then binds an effect's
 * player to its entry, so `entry` must be set before it is called. HitEffectAnimation sizes and
 * places an effect on the overlap of two hit rectangles. DrawEffectAnimation then steps and draws
 * one frame per call, converting stage positions to screen positions by the stage scroll, and
 * reports true once the animation has ended.
 */
#include "stage_show/effect_animations.h"

#include <algorithm>
#include <cmath>

#include "engine/running_stage.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/stage_images.h"

namespace qm {

namespace {
// The code frame that ends an animation; DrawEffectAnimation watches for it.
constexpr int32_t kEndCode = -4;
// The code frame that closes entry 0's animation.
constexpr int32_t kLoopCode = -2;
// Entry durations are in tenths of a second, so a duration of 5 plays for 30 frames.
constexpr int32_t kFramesPerTenth = 6;

cDbAnimeFrame AnimeFrame(int32_t cell, int32_t duration, bool locked) {
    cDbAnimeFrame frame;
    frame.cell = cell;
    frame.duration = duration;
    frame.locked = locked ? 1 : 0;
    return frame;
}
}  // namespace

std::vector<cDbAnime> PrepareEffectAnimes(std::span<const cDbEffect> entries) {
    std::vector<cDbAnime> animes(entries.size());
    for (size_t number = 0; number < entries.size(); ++number) {
        const bool none = number == 0;
        cDbAnime& anime = animes[number];
        for (const cDbEffectFrame& frame : entries[number].frames) {
            // Negative durations count as 0. Entry 0's frames always get duration 0.
            const int32_t frames = none ? 0 : std::max(frame.duration, 0) * kFramesPerTenth;
            anime.frames.push_back(AnimeFrame(frame.image, frames, none));
        }
        // Every animation ends with one code frame, so even an entry without frames gets one.
        anime.frames.push_back(AnimeFrame(none ? kLoopCode : kEndCode, 0, none));
    }
    return animes;
}

void StartEffectAnimation(EffectAnimation& effect, std::span<const cDbAnime> animes) {
    effect.player = cAnimePlayer(animes);
    effect.player.SetAnime(effect.entry, true);
}

int32_t HitEffectSpread(const cDbEffect& entry, int32_t level) {
    // A level of 0 or below counts as 1; for example, level 3 on a growing entry gives 12.
    return 4 * (entry.growsWithSize != 0 ? std::max(level, 1) : 1);
}

EffectAnimation HitEffectAnimation(const cDbEffect& entry, int32_t number, int32_t level, const HitPlace& victim,
                                   const HitPlace& attacker, int32_t randomX, int32_t randomY) {
    EffectAnimation effect;
    effect.entry = number;
    // Level 1 leaves the effect unscaled, so it is drawn by a plain blit.
    const bool grows = entry.growsWithSize != 0 && level > 1;
    effect.width = grows ? level * entry.frameWidth : entry.frameWidth;
    effect.height = grows ? level * entry.frameHeight : entry.frameHeight;
    effect.scaled = grows;
    const double left = std::max(victim.left, attacker.left);
    const double top = std::max(victim.top, attacker.top);
    const double right = std::min(victim.right, attacker.right);
    const double bottom = std::min(victim.bottom, attacker.bottom);
    // Without an overlap, x and y stay at 0 before the random shift.
    if (left <= right && top <= bottom) {
        // Halves of whole dots: the overlap's width and the effect's.
        effect.x = left + static_cast<int32_t>(std::trunc(right - left + 1)) / 2 - effect.width / 2;
        effect.y = top + static_cast<int32_t>(std::trunc(bottom - top + 1)) / 2 - effect.height / 2;
    }
    effect.x += randomX;
    effect.y += randomY;
    return effect;
}

bool DrawEffectAnimation(RunningStage& stage, EffectAnimation& effect, std::span<const cDbEffect> entries,
                         DDSURFACEDATA* target, bool frozen, bool videoStretch) {
    // Entry 0 and out-of-range entries report an end at once, with nothing drawn.
    if (effect.entry < 1 || static_cast<size_t>(effect.entry) >= entries.size()) return true;
    const cDbEffect& entry = entries[static_cast<size_t>(effect.entry)];
    if (entry.frames.empty()) return true;
    // A frozen effect that does not play while held keeps showing its current strip frame without
    // stepping.
    if ((!frozen || effect.playsWhileHeld) && effect.player.Step() == kEndCode) return true;
    const int32_t strip = effect.player.Current();
    // Converts stage dots to screen dots using the scroll positions.
    const int x = static_cast<int>(std::trunc(effect.x - stage.scrollX.position));
    const int y = static_cast<int>(std::trunc(effect.y - stage.scrollY.position));
    if (effect.scaled) {
        const bool fromDisplay = TheDisplay().backEnd == BackEnd::DirectDraw && videoStretch;
        // The strip frame is cut at the entry's frame size and stretched to the grown width and
        // height.
        DDBltStretch(target, x, y, effect.width, effect.height, StageImages().Effect(effect.entry, !fromDisplay),
                     strip * entry.frameWidth, 0, entry.frameWidth, entry.frameHeight, true);
    } else {
        // When unscaled, width equals the entry's frame width, so strip × width is the frame's
        // left edge.
        DDBlt(target, x, y, effect.width, effect.height, StageImages().Effect(effect.entry, false),
              strip * effect.width, 0, true);
    }
    // False means the animation is still playing.
    return false;
}

}  // namespace qm
