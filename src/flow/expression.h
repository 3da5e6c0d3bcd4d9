// The code language of the "コードの実行" command: one line of integer
// arithmetic over common and stage variables, character members (my, tg,
// tg1..tg4, pl) and system members (sys), with assignment, the operators
// * / % + - =, parentheses and rand(a, b). Parentheses and calls are first
// replaced by the text of their values, innermost and leftmost first; what
// is left is evaluated by precedence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/running_stage.h"

namespace qm {

// How a run of code ended. On an error the rest of the text is not run
// (what was assigned before stays) and, for most errors, `message` holds
// the text of the error box to show (CP932).
struct CodeOutcome {
    bool ok = true;
    int32_t value = 0;
    std::string message;
};

// Evaluates `text` with `self` as "my".
CodeOutcome EvaluateCode(RunningStage& stage, Character& self, std::string_view text);

// The command: the code's run, then the hit-point and skill-point gauges
// show what it changed of `self`.
CodeOutcome RunCode(RunningStage& stage, Character& self, std::string_view text);

}  // namespace qm
