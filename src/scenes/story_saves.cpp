/*
 * Wraps the slot write with feedback for failure only: a successful write returns true at once,
 * with no sound and no box.
 */
#include "scenes/story_saves.h"

#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "report/boxes.h"
#include "sound/sound_requests.h"

namespace qm {

namespace {
constexpr int kSoundRefuse = 3;
}  // namespace

bool SaveToSlot(cProgress& progress, int slot, SlotList& slots) {
    if (SaveSlotFile(progress, slot, ProcessClock().LocalNow(), slots)) return true;
    PlaySystemSound(kSoundRefuse);
    const std::optional<std::string> name = SlotFileName(slot);
    // The box shows "?" when the slot has no file name.
    ErrorBoxf(Utf8ToCp932("%s に保存できませんでした！").c_str(), name ? name->c_str() : "?");
    return false;
}

}  // namespace qm
