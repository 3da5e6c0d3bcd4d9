// A character's flow list as commands change it: flows installed (at the
// start, or by an item) with their loops written out, and flows deleted.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/running_stage.h"

namespace qm {

// A list never grows past this many commands by its loops.
constexpr size_t kMostExpandedCommands = 10000;

// Writes out the loop commands of a list: the first loop's body, the
// commands that follow it (at most to the end of the list, none for a
// length below 0), occurs its count of times (once for a count below 2)
// in place of the loop, until no loop is left. Nested loops work because
// the outer one is written out first and copies the inner ones. A list
// that would grow past kMostExpandedCommands is cut there (logged) and
// keeps no loops.
void ExpandLoops(std::vector<cCmd>& commands);

// New instances of `flows` inserted at `position` (at most the end) of
// the character's list, their loops written out.
void InstallFlows(Character& character, const std::vector<cEdFlow>& flows, size_t position);

}  // namespace qm
