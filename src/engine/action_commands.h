// The action commands (types 1 to 15): what a running flow's movement,
// turning, jumping, shot and summon commands do to their character in each
// sub-step, and the velocity, facing and animation they hand it. The flows
// above the engine time and sequence the commands and start each with
// StartCommand before its first step.
#pragma once

#include <cstdint>

#include "engine/running_stage.h"
#include "stage_model/command.h"

namespace qm {

class cEdMove;

// Direction codes of moves and shots.
enum DirectionCode : int32_t {
    kDirectionFront = 0,
    kDirectionBack = 1,
    kDirectionCodeLeft = 2,
    kDirectionCodeRight = 3,
    kDirectionFrontY = 4,
    kDirectionBackY = 5,
    kDirectionCodeUp = 6,
    kDirectionCodeDown = 7,
    kDirectionUpLeft = 8,
    kDirectionDownLeft = 9,
    kDirectionUpRight = 10,
    kDirectionDownRight = 11,
    kDirectionInput = 12,
    kNoDirectionCode = -1,  // the input direction with nothing held
};

enum FaceRequest : uint8_t { kFaceKeep = 0, kFaceLeft = 1, kFaceRight = 2 };

// A velocity a command gives, with the facing it asks for.
struct CommandVelocity {
    double x = 0;
    double y = 0;
    uint8_t face = kFaceKeep;
};

// The command's duration, speeds and working fields as it starts; the
// direction entry held when its flow started is kept.
void StartCommand(RunningStage& stage, Character& character, const cCmd& command, RunningCommand& running);

// One step of an action command (types 0 to 15; the others are the flows').
// True when the command ended before its time ran out.
bool StepActionCommand(RunningStage& stage, Character& character, const cCmd& command, RunningCommand& running);

// Front, back and the input direction made into a fixed code 2..11 for the
// character; kNoDirectionCode when the input holds no direction. A walker
// takes a diagonal input as left or right.
int32_t ResolveDirection(const Character& character, int32_t code, int32_t inputDirection);
// A fixed code's velocity at speed `speed`; the vertical part only for a
// flying character.
CommandVelocity DirectionVelocity(const Character& character, int32_t code, double speed);
// The velocity along the code's angle turned by `angle` degrees (0 left, 90 up).
CommandVelocity AngleVelocity(const Character& character, int32_t code, double angle, double speed);
// Hands a move's velocity to the character: its facing (a forced one even
// when its direction is fixed), the velocity or, for an accelerating move,
// its inertia, and the animation the move asks for.
void ApplyCommandVelocity(RunningStage& stage, Character& character, const CommandVelocity& velocity,
                          const cEdMove& move, const RunningCommand& running, bool force);

// The command's sound, unless it plays only on the screen and the character is off it.
void PlayCommandSound(RunningStage& stage, const Character& character, const cCmd& command);

// The centre of the character's graphic cell, stage dots.
double CellCentreX(const Character& character);
double CellCentreY(const Character& character);

}  // namespace qm
