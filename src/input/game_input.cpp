/*
 * Hands out the single player-input record, created on first call.
 */
#include "input/game_input.h"

namespace qm {

cPad& Pad() {
    static cPad pad;
    return pad;
}

}  // namespace qm
