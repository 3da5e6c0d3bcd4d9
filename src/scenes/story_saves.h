// Saving the story to a slot, as the world-map menu and the auto-save do.
#pragma once

#include "progress/progress_files.h"

namespace qm {

// Stamps the game with the clock's local time and writes it to `slot`. A
// write that fails plays the refusal sound and shows a box naming the file;
// the slot list then keeps what it had.
bool SaveToSlot(cProgress& progress, int slot, SlotList& slots);

}  // namespace qm
