/*
 * Decides what one key press does in the game window. A press with no virtual key does nothing.
 * Alt without Ctrl or GUI goes to the system-key rules, and every other press becomes a key-down
 * whose left or right modifier is folded into the generic Shift, Control or Menu key.
 */
#include "platform/sdl/sdl_key_actions.h"

#include "platform/frame_image.h"
#include "platform/virtual_keys.h"

namespace qm {
namespace {

constexpr int kLargestSizeFactor = 5;

KeyAction SystemKeyAction(const KeyPress& press, const WindowMode& mode) {
    // Auto-repeat is ignored here, so holding Alt+Enter toggles full screen only once.
    if (press.repeat) return {};
    if (press.virtualKey == vk::kReturn) return {KeyAction::ToggleFullscreen, 0};
    // The digit keys' offset from 0 gives the factor: Alt+3 gives 3. Alt+0 or any non-digit falls
    // outside 1-5 and does nothing.
    const int factor = press.virtualKey - vk::kDigit0;
    if (factor < 1 || factor > kLargestSizeFactor || mode.fullscreen) return {};
    // With a 640 x 480 frame, factor 3 needs a work area of at least 1920 x 1440.
    const bool fits = mode.workArea.width >= FrameImage::kWidth * factor &&
                      mode.workArea.height >= FrameImage::kHeight * factor;
    if (!fits) return {};
    return {KeyAction::ResizeCommand, static_cast<uint32_t>(factor)};
}

// Key-down messages name a modifier by its generic key; only the key-state
// query tells the sides apart.
uint8_t MessageKey(uint8_t virtualKey) {
    switch (virtualKey) {
    case vk::kLShift:
    case vk::kRShift:
        return vk::kShift;
    case vk::kLControl:
    case vk::kRControl:
        return vk::kControl;
    case vk::kLMenu:
    case vk::kRMenu:
        return vk::kMenu;
    default:
        return virtualKey;
    }
}

}  // namespace

KeyAction KeyActionFor(const KeyPress& press, const WindowMode& mode) {
    if (press.virtualKey == 0) return {};
    // Ctrl or GUI held with Alt (AltGr on many layouts) falls through to an ordinary key-down.
    if (press.altHeld && !press.controlOrGuiHeld) return SystemKeyAction(press, mode);
    return {KeyAction::KeyDown, MessageKey(press.virtualKey)};
}

}  // namespace qm
