// Shutdown: after the message loop, and after a failed start-up. What
// start-up made is released in reverse.
#pragma once

#include "platform/port.h"

namespace qm {

void Shutdown(Port& port);

}  // namespace qm
