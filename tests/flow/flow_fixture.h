// Small stages whose characters run real flows, and builders for the
// flows, commands and conditions the tests give them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/stage_fixture.h"
#include "flow/flow_behaviour.h"
#include "stage_model/condition.h"
#include "stage_model/move.h"

namespace qm::test {

inline cCmd Command(uint8_t type, uint16_t time = 0, bool parallel = false) {
    cCmd command;
    command.type = type;
    command.time = time;
    command.parallel = parallel ? 1 : 0;
    command.params.resize(ParamCount(command.Kind()), 0);
    return command;
}

inline cCmd Code(const std::string& text, uint16_t time = 0, bool parallel = false) {
    cCmd command = Command(37, time, parallel);
    command.text = text;
    return command;
}

inline cCmd MoveCommand(uint8_t type, const cEdMove& move, uint16_t time) {
    cCmd command = Command(type, time);
    command.move = std::make_shared<const cEdMove>(move);
    return command;
}

inline cEdFlow Flow(uint8_t trigger, std::vector<cCmd> commands) {
    cEdFlow flow;
    flow.trigger = trigger;
    flow.commands = std::move(commands);
    return flow;
}

inline cEdCond Condition(uint8_t kind, uint16_t number, uint8_t comparison, int32_t value) {
    cEdCond cond;
    cond.kind = kind;
    cond.varNumber = number;
    cond.comparison = comparison;
    cond.value = value;
    return cond;
}

// A key step: the given entries (0-9 directions, 10-18 buttons) in the
// given state, for any length of time.
inline cEdKeyCond KeyStep(std::vector<size_t> keys, uint8_t state = kKeyPressed) {
    cEdKeyCond step;
    step.anyDuration = 1;
    for (size_t key : keys) step.keyStates[key] = state;
    return step;
}

// Key entries of a key step.
constexpr size_t kKeyLeft = 1, kKeyRight = 2, kKeyDown = 4, kKeyDownRight = 8, kKeyButton1 = 11;

class FlowTest : public BasicStageTest<FlowBehaviour> {
protected:
    // The common variable n.
    int32_t& C(size_t n) { return progress.Variables[n]; }
    // Plays frames with these keys held.
    FrameEnd Hold(int frames, uint16_t directions, uint16_t buttons = 0) {
        FrameEnd end = FrameEnd::kPlayed;
        for (int i = 0; i < frames && end == FrameEnd::kPlayed; ++i) {
            stage.input.Advance(directions, buttons);
            end = stage.PlayFrame();
        }
        return end;
    }
};

}  // namespace qm::test
