// The game thread's function: one frame after another until WM_QUIT.
#pragma once

namespace qm {

int GameLoop();

}  // namespace qm
