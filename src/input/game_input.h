// The one player-input record and the key configuration read at start-up.
#pragma once

#include "input/pad.h"

namespace qm {

cPad& Pad();

}  // namespace qm
