// "アレンジ": changes queued for the next command of a flow (or of the
// hero's item commands), each naming an arrangeable item of a command type:
// a parameter, or a field of the command's movement or shot record, with
// its range. The change reaches only the running copy of the command.
#pragma once

#include <vector>

#include "engine/running_stage.h"

namespace qm {

// The type number an arrange entry names a command by: the flow type, or
// an item command's type + 15.
int32_t ArrangeType(const cCmd& command);

// Every queued entry tried on `command`, in the order queued; the list is
// then empty. `actor` is whose character variables the entries may read.
void ApplyArrangements(RunningStage& stage, const Character& actor, std::vector<ArrangeEntry>& entries,
                       cCmd& command);

}  // namespace qm
