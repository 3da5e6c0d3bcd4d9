// The start-up dialog: Direct3D or DirectDraw, and whether to ask again.
#pragma once

#include <string_view>

#include "app/boot_file.h"
#include "platform/port.h"

namespace qm {

// Window thread. Offers the two back ends and cancel, captioned with the
// game's title (CP932). A chosen back end goes into `choices` with the
// check box and is saved to Boot.dat; false when the user cancels.
bool ShowStartDialog(Port& port, cBootChoices& choices, bool english, std::string_view gameTitle);

}  // namespace qm
