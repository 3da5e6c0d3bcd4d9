// The game window's procedure, run on the window thread.
#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace qm {

class Window;
class Port;

intptr_t WindowProcedure(Window& window, Port& port, const Message& message);

}  // namespace qm
