// The player input record: once per frame the frame step polls the keyboard
// and joysticks into it, and the stage, the flows and every menu read it.
// One instance lives for the whole run and is touched only by the thread
// that steps frames.
#pragma once

#include <array>
#include <cstdint>

#include "input/directions.h"
#include "input/event_list.h"
#include "input/joystick_reader.h"
#include "input/key_config.h"
#include "input/run_history.h"
#include "platform/input_devices.h"

namespace qm {

class cPad {
public:
    static constexpr uint32_t kDefaultRepeatDelay = 18;
    static constexpr uint32_t kDefaultRepeatInterval = 6;
    static constexpr int kDefaultRetryPeriod = 60;

    // Entry n: the joystick buttons that mean button n+1 in the fixed layout.
    using JoystickButtonMasks = std::array<uint16_t, kButtonCount>;
    static constexpr JoystickButtonMasks kDefaultJoystickButtonMasks{1, 2, 4, 8, 16, 32, 64, 128};

    enum PollSource : unsigned { kReadJoystick = 1, kReadKeyboard = 2 };

    enum class HistoryRing { kDirections, kButtons };

    static constexpr int kDirectionEventListCount = KeyEvents::kDirectionLists;
    static constexpr int kButtonEventListCount = KeyEvents::kButtonLists;
    static constexpr int kAnyDirectionEventList = KeyEvents::kAnyDirectionList;
    static constexpr int kNoButtonEventList = KeyEvents::kNoButtonList;

    explicit cPad(uint32_t repeatDelay = kDefaultRepeatDelay,
                  uint32_t repeatInterval = kDefaultRepeatInterval,
                  const JoystickButtonMasks& joystickButtonMasks = kDefaultJoystickButtonMasks);

    // This frame's input. Replay playback writes them directly.
    uint16_t directions = 0;
    uint16_t buttons = 0;
    int32_t directionNumber = kNeutralDirection;

    void SetKeyConfig(const KeyConfig& config) { keyConfig_ = config; }
    const KeyConfig& GetKeyConfig() const { return keyConfig_; }

    // The frame step's poll: the mapped poll when the key configuration
    // turns mapping on, else the fixed layout on joystick 0 and the keyboard.
    void Poll(const InputDevices& devices);
    // Every one of the twelve configured inputs, reading joysticks 0 to
    // entry count - 1.
    void PollMapped(const InputDevices& devices, int retryPeriod = kDefaultRetryPeriod);
    // Arrow keys and Z X C V A S D F, overridden by one joystick. Does
    // nothing while the key configuration turns mapping on.
    void PollFixed(const InputDevices& devices, int joystickId = 0,
                   unsigned sources = kReadJoystick | kReadKeyboard,
                   int retryPeriod = kDefaultRetryPeriod);

    // Menu key repeat on the freshly polled directions: a direction passes
    // when it changes, then after the repeat delay, then every interval.
    void ApplyRepeat();
    // Menu one-shot on the buttons in `mask` (0 = all eight): the frame a
    // press starts passes; then all of them stay suppressed until every one
    // of them has been released.
    void ApplyOneShot(uint16_t mask);

    void ResetHistory();
    void RecordHistory();
    uint16_t ValueAgo(HistoryRing ring, int framesAgo) const;

    // Stage frames only: extend the per-key event lists by this frame, then
    // bring them back to their fixed length.
    void UpdateEventLists();
    void TrimEventLists();
    const std::array<EventList, kDirectionEventListCount>& DirectionEvents() const { return events_.directions; }
    const std::array<EventList, kButtonEventListCount>& ButtonEvents() const { return events_.buttons; }

    void ClearDirections();
    void ClearButtons();

private:
    bool RepeatPasses(uint16_t raw, uint16_t previous, uint16_t axis, uint32_t& counter) const;

    KeyConfig keyConfig_ = DefaultKeyConfig();
    JoystickReader joystick_;
    JoystickButtonMasks joystickButtonMasks_;

    uint32_t repeatDelay_;
    uint32_t repeatInterval_;
    uint16_t directionHistory_ = 0;
    uint32_t horizontalRepeatCounter_ = 0;
    uint32_t verticalRepeatCounter_ = 0;

    bool oneShotHeld_ = false;

    RunHistory directionRuns_;
    RunHistory buttonRuns_;

    KeyEvents events_;
};

}  // namespace qm
