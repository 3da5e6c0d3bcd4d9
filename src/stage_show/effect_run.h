// The timed effects of the screen and of characters: a record of the
// ScrEffect or CharaEffect database prepared forwards and reversed, and a
// run that turns it into one value a frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/databases/effects.h"

namespace qm {

enum class EffectTable { kScreen, kChara };

// How a run plays its record.
enum EffectRunMode : int32_t { kRunNormal = 0, kRunReversed = 1, kRunThereAndBack = 2 };

// A record made ready to run: its parameters held to their ranges, the
// starting value and the change per frame.
struct PreparedEffect {
    int32_t kind = 0;
    std::array<int32_t, 5> params{};
    double start = 0;
    double end = 0;
    double step = 0;
    // Runs by the clock: no start and end value, or the two are equal.
    bool timeBased = false;
};

// Every record of a database, forwards and reversed.
struct PreparedEffects {
    std::vector<PreparedEffect> forward;
    std::vector<PreparedEffect> reversed;
    // Entry `number`; one outside the list is entry 0 (or nothing at all).
    const PreparedEffect* Find(int32_t number, bool backwards) const;
};

// A record's parameters brought into their table's ranges, so that no run
// divides by a zero run time or cuts zero-thickness bands.
std::array<int32_t, 5> ClampEffectParams(EffectTable table, int32_t kind, const std::array<int32_t, 5>& params);
PreparedEffect PrepareEffect(EffectTable table, const cDbEffectParams& record, bool reversed);
PreparedEffects PrepareScreenEffects(std::span<const cDbScreenEffect> records);
PreparedEffects PrepareCharaEffects(std::span<const cDbCharaEffect> records);

struct EffectRun {
    int32_t number = 0;  // 0: nothing runs
    PreparedEffect record;
    int32_t mode = kRunNormal;
    bool repeat = false;
    bool backwards = false;  // the reversed copy is in use
    double current = 0;
    // Frames run of this pass; the run time counts in tenths of a second,
    // six frames each.
    int32_t elapsedFrames = 0;
    // Per kind: the shake's direction, the wave's phase in degrees, the
    // blink's frame counter and whether the picture shows.
    int32_t direction = 1;
    int32_t phase = 0;
    int32_t counter = 0;
    bool visible = false;
};

// Starts entry `number` as `mode` says; number 0 (or a database without
// it) stops the run.
void StartEffect(EffectRun& run, const PreparedEffects& effects, int32_t number, int32_t mode, bool repeat);
// One frame of progress; true when the run has ended.
bool StepEffect(EffectRun& run, const PreparedEffects& effects);

}  // namespace qm
