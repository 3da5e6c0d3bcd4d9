// What a running character's flows carry from sub-step to sub-step: one
// instance per flow of its list, in list order, each with its commands'
// running state, and the character's group-letter sets. Plain data owned by
// the character; the flows that step it sit above the engine, the action
// commands that move it (types 1 to 15) are the engine's.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/jump_order.h"
#include "stage_model/flow.h"

namespace qm {

// Group letters a-z are 1-26; 0 and anything beyond 26 is no letter.
constexpr uint8_t kLastGroupLetter = 26;

// One flag per group letter.
class LetterSet {
public:
    bool Has(uint8_t letter) const { return Valid(letter) && (bits_ & Bit(letter)) != 0; }
    void Add(uint8_t letter) {
        if (Valid(letter)) bits_ |= Bit(letter);
    }
    void RemoveAll(const LetterSet& other) { bits_ &= ~other.bits_; }
    bool Empty() const { return bits_ == 0; }
    void Clear() { bits_ = 0; }
    uint32_t Bits() const { return bits_; }

    static bool Valid(uint8_t letter) { return letter >= 1 && letter <= kLastGroupLetter; }

private:
    static uint32_t Bit(uint8_t letter) { return 1u << letter; }
    uint32_t bits_ = 0;
};

// A point a move aims at, in stage dots.
struct AimPoint {
    double x = 0;
    double y = 0;
};

// A change an arrange command queued for the next command of its flow:
// the command type and its arrangeable item, the operator, where the
// operand comes from and the operand (a variable number or a constant).
struct ArrangeEntry {
    int32_t type = 0;
    int32_t item = 0;
    int32_t op = 0;
    int32_t source = 0;
    int32_t value = 0;
};

// An item's change of the hero's flows, waiting while the hero's own flows
// run: add (0), change (1) or delete (2) the flows with an ID.
struct FlowChangeOrder {
    int32_t operation = 0;
    int32_t flowId = 0;
    std::vector<cEdFlow> flows;
};

// A command of a running flow between its steps. Speeds are dots per
// sub-step, times sub-steps.
struct RunningCommand {
    int32_t duration = 0;
    int32_t remaining = 0;  // 0: not started (or to be started again)
    bool done = false;
    bool fired = false;  // the first step's work is done
    int32_t stepCount = 0;
    double speed = 0;
    double maxSpeed = 0;  // the inertia's limit when the move accelerates
    int32_t angleOffset = 0;  // degrees
    int32_t targetOffsetX = 0, targetOffsetY = 0;  // dots
    double moveX = 0, moveY = 0;  // the velocity the command gives each step
    uint8_t faceRequest = 0;      // 0 keep, 1 face left, 2 face right
    uint8_t facingAtLastStep = 0;
    // A circle: its radius in dots, the two angle accumulators and the
    // angular speed in degrees per sub-step, the turning sense.
    double radius = 0;
    double angleX = 0, angleY = 0;
    double angularSpeed = 0;
    bool clockwise = false;
    // Homing: steps between new aim points, and the points remembered.
    int32_t delay = 0;
    std::vector<AimPoint> aimPoints;
    // The direction entry (0-9 of the player input) held when the flow
    // started: "the input direction" of the command.
    int32_t inputDirection = 0;
    // For a Jump: whether the key condition that started the flow still
    // holds (the hero's held jump), set before each step.
    bool keyHeld = true;
    JumpOrder jump;

    template <class Visit>
    void VisitState(Visit&& visit) const;
};

// One flow of a character: its definition (the character's own copy, which
// commands such as arrangements may change) and where it stands.
struct FlowInstance {
    // The flags that every raised trigger and every flow step look at come
    // first, in the same cache line as the definition's trigger.
    bool running = false;
    bool paused = false;
    bool stoppedForGood = false;
    bool deleteMark = false;
    bool evaluatedThisFrame = false;
    bool startedThisFrame = false;
    bool interrupt = false;     // a command changed flow states: the step ends
    cEdFlow definition;
    std::vector<RunningCommand> commands;  // one per command of the definition
    int32_t currentCommand = 0;  // the command run in sequence
    int32_t framesRun = 0;       // steps in which the flow did not finish
    // Counts the flow's starts and ends: a command that restarted or ended
    // its own flow leaves the rest of the step alone.
    uint32_t generation = 0;
    int32_t key = 0;  // tags what the flow's commands start on the character
    std::vector<ArrangeEntry> arrangements;  // for the next command
    bool latched = false;       // the conditions held once and the flow latches
    bool keySatisfied = false;  // the last level-mode key evaluation
    bool keyEdgeLatch = false;  // an edge-mode key condition is held
    int32_t inputDirection = 0; // the direction entry held when it started
    // The last sequential command was a message that waited for the key:
    // the next message follows it at once.
    bool messageChain = false;

    template <class Visit>
    void VisitState(Visit&& visit) const;
};

// The flows of one character.
struct FlowState {
    std::vector<FlowInstance> instances;
    // Bit n: some flow of the list answers to trigger n. Kept when flows
    // are added; a removal may leave a bit set, which only costs a look.
    uint32_t triggers = 0;
    LetterSet busy;              // letters of "always" flows that run
    LetterSet startedThisFrame;  // letters of "always" flows started this frame
    LetterSet ended;             // letters to release at the end of the flow frame
    bool deletionRequested = false;
    int32_t nextKey = 0;
    // The hero's: arrangements for the next item command, and the item
    // flow changes waiting for its flows to finish their step.
    std::vector<ArrangeEntry> itemArrangements;
    std::vector<FlowChangeOrder> queuedChanges;

    template <class Visit>
    void VisitState(Visit&& visit) const;
};

template <class Visit>
void VisitArrangement(const ArrangeEntry& entry, Visit&& visit) {
    visit("arrangeType", entry.type);
    visit("arrangeItem", entry.item);
    visit("arrangeOp", entry.op);
    visit("arrangeSource", entry.source);
    visit("arrangeValue", entry.value);
}

template <class Visit>
void RunningCommand::VisitState(Visit&& visit) const {
    visit("duration", duration);
    visit("remaining", remaining);
    visit("done", done);
    visit("fired", fired);
    visit("stepCount", stepCount);
    visit("speed", speed);
    visit("maxSpeed", maxSpeed);
    visit("angleOffset", angleOffset);
    visit("targetOffsetX", targetOffsetX);
    visit("targetOffsetY", targetOffsetY);
    visit("moveX", moveX);
    visit("moveY", moveY);
    visit("faceRequest", faceRequest);
    visit("facingAtLastStep", facingAtLastStep);
    visit("radius", radius);
    visit("angleX", angleX);
    visit("angleY", angleY);
    visit("angularSpeed", angularSpeed);
    visit("clockwise", clockwise);
    visit("delay", delay);
    for (const AimPoint& point : aimPoints) {
        visit("aimX", point.x);
        visit("aimY", point.y);
    }
    visit("inputDirection", inputDirection);
    visit("keyHeld", keyHeld);
    visit("jumpSpeed", jump.speed);
    visit("jumpRise", jump.riseSubSteps);
    visit("jumped", jump.jumped);
    visit("jumpWaited", jump.waitedSubSteps);
}

template <class Visit>
void FlowInstance::VisitState(Visit&& visit) const {
    visit("flowTrigger", definition.trigger);
    visit("running", running);
    visit("paused", paused);
    visit("stoppedForGood", stoppedForGood);
    visit("deleteMark", deleteMark);
    visit("currentCommand", currentCommand);
    visit("framesRun", framesRun);
    visit("evaluatedThisFrame", evaluatedThisFrame);
    visit("startedThisFrame", startedThisFrame);
    visit("interrupt", interrupt);
    visit("latched", latched);
    visit("keySatisfied", keySatisfied);
    visit("keyEdgeLatch", keyEdgeLatch);
    visit("flowInputDirection", inputDirection);
    visit("messageChain", messageChain);
    visit("generation", generation);
    visit("key", key);
    for (const ArrangeEntry& entry : arrangements) VisitArrangement(entry, visit);
    for (const RunningCommand& command : commands) command.VisitState(visit);
}

template <class Visit>
void FlowState::VisitState(Visit&& visit) const {
    for (const FlowInstance& instance : instances) instance.VisitState(visit);
    visit("busyLetters", busy.Bits());
    visit("startedLetters", startedThisFrame.Bits());
    visit("endedLetters", ended.Bits());
    visit("deletionRequested", deletionRequested);
    visit("nextKey", nextKey);
    for (const ArrangeEntry& entry : itemArrangements) VisitArrangement(entry, visit);
    visit("queuedChanges", queuedChanges.size());
}

}  // namespace qm
