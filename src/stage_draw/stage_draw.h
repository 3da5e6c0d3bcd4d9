// The stage picture: one frame of a running stage drawn onto the back
// buffer in its fixed order (backgrounds, blocks, the objects in their
// passes, the front blocks and backgrounds, the view mask, the status bar,
// the remaining time, the notice and the animated colours).
//
// Drawing is part of play: it steps every animation shown, counts the
// death animations down and takes characters whose death has been shown
// off the stage, and it asks for the time-warning sound. A run without a
// window draws every frame the same way; only the pixels go nowhere when
// there is no display.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/databases/bitmap.h"
#include "engine/running_stage.h"
#include "stage_show/stage_show.h"

namespace qm {

// The four switches of a frame's drawing, and whether the stage is paused.
struct StageDrawFlags {
    bool playing = false;    // the play phase
    bool frozen = true;      // animations and counters hold still
    bool inPlay = false;     // the time warning may sound
    bool showNotice = true;  // the test-play or editing-tool notice
    bool paused = false;     // the pause phase
};

// What drawing keeps from frame to frame of one play of a stage, and what
// it is told about the run.
struct StageDrawState {
    // ---- about the run, set once by the stage's owner
    // The dedicated character images' entries (their cell sizes).
    std::span<const cDbBitmap> dedicatedImages;
    // The text drawn at the bottom of the screen, CP932; empty for none.
    std::string notice;
    // DirectDraw stretches with the display's own copies instead of the
    // sheets' system-memory ones.
    bool videoStretch = false;
    // The stage's messages, pictures and effects; none: nothing of them is drawn.
    StageShow* show = nullptr;

    // ---- of this play, cleared by Reset
    // Cells whose latched blocks have appeared once.
    std::vector<uint8_t> appearedBlocks;
    // 0..31: the hero's hit boxes cycle their colours by it.
    int32_t hitBoxFrames = 0;
    // The hero's sight the view mask was built for; -1 before it was.
    int32_t maskShape = -1;
    int32_t maskSight = -1;
    // The hero's death animation was shown to its end.
    bool heroDeathShown = false;

    // Forgets the play before: the stage set up again.
    void Reset();
};

// Fits the drawing to a stage just set up: the view mask for the hero's
// sight and the shots re-laid into character cells.
void PrepareStagePicture(RunningStage& stage, StageDrawState& state);

// One frame of the stage picture onto the back buffer.
void DrawStage(RunningStage& stage, StageDrawState& state, const StageDrawFlags& flags);

// The time-warning sound.
inline constexpr int32_t kSoundTimeWarning = 13;

}  // namespace qm
