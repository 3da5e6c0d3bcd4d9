/*
 * Prepares records of the screen and character effect databases and runs them a frame at a time.
 * Each record is prepared twice, once as stored and once reversed, into two lists that share
 * indices. PrepareEffect clamps a record's parameters to its kind's ranges and derives a start, an
 * end and a per-frame step. StartEffect copies one prepared record into an EffectRun, and
 * StepEffect then advances it, reloading the forward or reversed copy when the run repeats or
 * turns back.
 */
#include "stage_show/effect_run.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qm {

namespace {
struct Range {
    int32_t least = INT32_MIN;
    int32_t most = INT32_MAX;
};
using ParamRanges = std::array<Range, 5>;
// P1, the run time in tenths of a second, is at least 1, so the frame count 6 × P1 is never zero
// when it is used as a divisor.
constexpr Range kRunTime{1, 9999};
constexpr Range kFree{};

// P1..P5 of each kind, from kind 1; parameters a kind does not use are free.
constexpr std::array<ParamRanges, kScreenEffectKinds> kScreenRanges{{
    {kRunTime, {-640, 640}, {-480, 480}, {-640, 640}, {-480, 480}},
    {kRunTime, {1, 640}, {1, 9999}, kFree, kFree},
    {kRunTime, {1, 480}, {1, 9999}, kFree, kFree},
    {kRunTime, {0, 640}, {0, 640}, {2, 240}, kFree},
    {kRunTime, {0, 480}, {0, 480}, {2, 320}, kFree},
    {kRunTime, {0, 640}, {0, 640}, {2, 240}, {1, 48}},
    {kRunTime, {0, 480}, {0, 480}, {2, 320}, {1, 64}},
    {kRunTime, {1, 9999}, kFree, kFree, kFree},
    {kRunTime, {0, 9999}, {0, 9999}, kFree, kFree},
    {kRunTime, {0, 640}, {0, 640}, {1, 48}, kFree},
    {kRunTime, {0, 6400}, {0, 6400}, kFree, kFree},
    {kRunTime, {0, 1500}, {0, 1500}, {-320, 320}, {-240, 240}},
    {kRunTime, {1, 240}, {1, 240}, kFree, kFree},
}};
constexpr std::array<ParamRanges, kCharaEffectKinds> kCharaRanges{{
    {kRunTime, {0, 999}, {0, 999}, kFree, kFree},
    {kRunTime, {0, 999}, {0, 999}, {2, 16}, kFree},
    {kRunTime, {0, 999}, {0, 999}, {2, 16}, kFree},
    {kRunTime, {0, 999}, {0, 999}, {2, 16}, {1, 4}},
    {kRunTime, {0, 999}, {0, 999}, {2, 16}, {1, 4}},
    {kRunTime, {1, 9999}, kFree, kFree, kFree},
    {kRunTime, {0, 9999}, {0, 9999}, kFree, kFree},
    {kRunTime, {0, 9999}, {0, 9999}, kFree, kFree},
    {kRunTime, {0, 9999}, {0, 9999}, kFree, kFree},
    {kRunTime, {0, 32}, {0, 32}, {1, 4}, kFree},
    {kRunTime, {0, 320}, {0, 320}, kFree, kFree},
    {kRunTime, {0, 100}, {0, 100}, {-16, 16}, {-16, 16}},
    {kRunTime, {1, 4}, {1, 4}, {16, 207}, kFree},
    {kRunTime, {1, 9999}, kFree, kFree, kFree},
    {kRunTime, {1, 16}, {1, 16}, kFree, kFree},
    {kRunTime, {1, 4}, {1, 4}, kFree, kFree},
}};

constexpr int32_t kScreenMove = 1;

// Kinds that run by the clock alone: move, shakes and blink of the
// screen; blink and translucency of a character.
bool RunsByClock(EffectTable table, int32_t kind) {
    if (table == EffectTable::kScreen) return (kind >= 1 && kind <= 3) || kind == 8;
    return kind == 6 || kind == 14;
}

const ParamRanges* RangesOf(EffectTable table, int32_t kind) {
    // Kind n reads row n − 1; kind 0, negative kinds and kinds past the table have no ranges.
    if (kind < 1) return nullptr;
    if (table == EffectTable::kScreen)
        return kind <= kScreenEffectKinds ? &kScreenRanges[static_cast<size_t>(kind - 1)] : nullptr;
    return kind <= kCharaEffectKinds ? &kCharaRanges[static_cast<size_t>(kind - 1)] : nullptr;
}

// Direction, phase, counter and visible are left alone, so a repeating shake or wave goes on from
// where its last pass stopped.
void Load(EffectRun& run, const PreparedEffect& record) {
    run.record = record;
    run.current = record.start;
    run.elapsedFrames = 0;
}

template <class Record>
PreparedEffects PrepareAll(EffectTable table, std::span<const Record> records) {
    PreparedEffects prepared;
    for (const Record& record : records) {
        prepared.forward.push_back(PrepareEffect(table, record, false));
        prepared.reversed.push_back(PrepareEffect(table, record, true));
    }
    return prepared;
}
}  // namespace

const PreparedEffect* PreparedEffects::Find(int32_t number, bool backwards) const {
    const std::vector<PreparedEffect>& list = backwards ? reversed : forward;
    if (list.empty()) return nullptr;
    // A number outside the list falls back to entry 0; only an empty list gives null.
    if (number < 0 || static_cast<size_t>(number) >= list.size()) number = 0;
    return &list[static_cast<size_t>(number)];
}

std::array<int32_t, 5> ClampEffectParams(EffectTable table, int32_t kind, const std::array<int32_t, 5>& params) {
    std::array<int32_t, 5> clamped = params;
    const ParamRanges* ranges = RangesOf(table, kind);
    if (!ranges) {
        // An unknown kind still has its run time held to 1..9999.
        clamped[0] = std::clamp(clamped[0], kRunTime.least, kRunTime.most);
        return clamped;
    }
    for (size_t i = 0; i < clamped.size(); ++i) clamped[i] = std::clamp(clamped[i], (*ranges)[i].least, (*ranges)[i].most);
    return clamped;
}

PreparedEffect PrepareEffect(EffectTable table, const cDbEffectParams& record, bool reversed) {
    PreparedEffect prepared;
    prepared.kind = record.kind;
    prepared.params = ClampEffectParams(table, record.kind, record.params);
    std::array<int32_t, 5>& p = prepared.params;
    const bool byClock = RunsByClock(table, record.kind);
    // Screen move swaps its two points, (P2, P3) and (P4, P5), as whole pairs; other value-driven
    // kinds swap P2 and P3; clock-driven kinds stay as they are.
    if (reversed) {
        if (table == EffectTable::kScreen && record.kind == kScreenMove) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        } else if (!byClock) {
            std::swap(p[1], p[2]);
        }
    }
    // Example: P1 = 10 is 60 frames, so going from 0 to 640 steps 640 / 60 ≈ 10.67 a frame.
    const double frames = static_cast<double>(p[0]) * 6;
    // Equal start and end would give a zero step, so such records are timed like the clock kinds
    // and hold one value.
    if (byClock || p[1] == p[2]) {
        prepared.timeBased = true;
        prepared.step = 1.0 / 6;
        prepared.start = byClock ? 0 : p[1];
        prepared.end = prepared.start;
    } else {
        prepared.start = p[1];
        prepared.end = p[2];
        prepared.step = std::abs(prepared.end - prepared.start) / frames;
    }
    return prepared;
}

PreparedEffects PrepareScreenEffects(std::span<const cDbScreenEffect> records) {
    return PrepareAll(EffectTable::kScreen, records);
}

PreparedEffects PrepareCharaEffects(std::span<const cDbCharaEffect> records) {
    return PrepareAll(EffectTable::kChara, records);
}

void StartEffect(EffectRun& run, const PreparedEffects& effects, int32_t number, int32_t mode, bool repeat) {
    const PreparedEffect* record = number == 0 ? nullptr : effects.Find(number, mode == kRunReversed);
    // The run is cleared first, so a missing record or a record of kind 0 leaves number 0, which
    // is a stopped run.
    run = EffectRun();
    if (!record || record->kind == 0) return;
    run.number = number;
    run.mode = mode;
    run.repeat = repeat;
    run.backwards = mode == kRunReversed;
    Load(run, *record);
}

bool StepEffect(EffectRun& run, const PreparedEffects& effects) {
    if (run.number == 0) return true;
    const PreparedEffect& r = run.record;
    bool ended = false;
    ++run.elapsedFrames;
    if (r.timeBased) {
        // Example: P1 = 10 ends on frame 61, the first frame above 60.
        ended = run.elapsedFrames > r.params[0] * 6;
    } else if (r.end >= r.start) {
        run.current += r.step;
        // The value is truncated before the comparison, so the run ends on the first frame whose
        // whole part passes the end; reversed copies, whose end lies below the start, take the
        // branch below.
        ended = std::trunc(run.current) > r.end;
    } else {
        run.current -= r.step;
        ended = std::trunc(run.current) < r.end;
    }
    if (!ended) return false;
    const bool thereAndBack = run.mode == kRunThereAndBack;
    // Without repeat the run ends here, except after the forward half of there-and-back, which
    // goes on with the reversed copy; with repeat, normal and reversed runs reload the same copy
    // and there-and-back alternates between the two.
    if (!run.repeat && !(thereAndBack && !run.backwards)) return true;
    if (thereAndBack) run.backwards = !run.backwards;
    const PreparedEffect* next = effects.Find(run.number, run.backwards);
    if (!next) return true;
    Load(run, *next);
    return false;
}

}  // namespace qm
