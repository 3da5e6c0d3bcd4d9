#include "stage_show/effect_animations.h"

#include <algorithm>
#include <cmath>

#include "engine/running_stage.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/images/stage_images.h"

namespace qm {

namespace {
// Frames a strip frame shows: its duration in tenths of a second.
int32_t FramesOf(const cDbEffectFrame& frame) { return std::max(frame.duration, 0) * 6; }
}  // namespace

int32_t HitEffectSpread(const cDbEffect& entry, int32_t level) {
    return 4 * (entry.growsWithSize != 0 ? std::max(level, 1) : 1);
}

EffectAnimation HitEffectAnimation(const cDbEffect& entry, int32_t number, int32_t level, const HitPlace& victim,
                                   const HitPlace& attacker, int32_t randomX, int32_t randomY) {
    EffectAnimation effect;
    effect.entry = number;
    const bool grows = entry.growsWithSize != 0 && level > 1;
    effect.width = grows ? level * entry.frameWidth : entry.frameWidth;
    effect.height = grows ? level * entry.frameHeight : entry.frameHeight;
    effect.scaled = grows;
    const double left = std::max(victim.left, attacker.left);
    const double top = std::max(victim.top, attacker.top);
    const double right = std::min(victim.right, attacker.right);
    const double bottom = std::min(victim.bottom, attacker.bottom);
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
    if (effect.entry < 1 || static_cast<size_t>(effect.entry) >= entries.size()) return true;
    const cDbEffect& entry = entries[static_cast<size_t>(effect.entry)];
    if (entry.frames.empty()) return true;
    if (!frozen || effect.playsWhileHeld) {
        // A frame shows for its duration; passing the last one ends the effect.
        ++effect.shown;
        while (effect.shown > FramesOf(entry.frames[static_cast<size_t>(effect.frame)])) {
            effect.shown = 1;
            if (static_cast<size_t>(++effect.frame) >= entry.frames.size()) return true;
        }
    }
    const int32_t strip = entry.frames[static_cast<size_t>(effect.frame)].image;
    const int x = static_cast<int>(std::trunc(effect.x - stage.scrollX.position));
    const int y = static_cast<int>(std::trunc(effect.y - stage.scrollY.position));
    if (effect.scaled) {
        const bool fromDisplay = TheDisplay().backEnd == BackEnd::DirectDraw && videoStretch;
        DDBltStretch(target, x, y, effect.width, effect.height, StageImages().Effect(effect.entry, !fromDisplay),
                     strip * entry.frameWidth, 0, entry.frameWidth, entry.frameHeight, true);
    } else {
        DDBlt(target, x, y, effect.width, effect.height, StageImages().Effect(effect.entry, false),
              strip * effect.width, 0, true);
    }
    return false;
}

}  // namespace qm
