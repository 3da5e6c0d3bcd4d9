// Steps every menu screen takes: its music and images as it begins, the
// cursor's click, presses of the buttons the menus take once per press,
// and the close request when something it needs is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/project_settings_items.h"
#include "input/pad.h"

namespace qm {

// The game mode's group (story, challenge, free play, replay) and whether
// it keeps rankings: the project's setting for the group; replays keep
// none.
void ChooseModeGroup(size_t group);

// The project's music for a scene kind (title, world map, challenge
// selection, options); the same endless piece keeps playing.
void RequestMusicOfKind(int kind);

// Loads the scene's fixed images; when one cannot be loaded (already shown
// in a box) the main window is asked to close. False then.
bool LoadSceneImages(std::span<const int> list);

// Asks the main window to close, as the program itself.
void RequestClose();

// The codes (positions) of a menu's enabled entries in order; code 0 alone
// when none is, so that a menu always has a row.
std::vector<int> EnabledCodes(const std::vector<cMenuText>& menu);

// Sound 0 when the pad moves the cursor along one of `axes`
// (kCursorHorizontal, kCursorVertical).
void PlayCursorClick(const cPad& pad, int axes);

// The frame-step one-shot rule covers the decide and cancel buttons only;
// the other buttons a menu reads (ranking category and display) count once
// per press through this.
class ButtonPresses {
public:
    // The buttons that went down since the last call.
    uint16_t Take(uint16_t buttons);

private:
    // A button already down when the menu begins is not a press of its own.
    uint16_t held_ = 0xFFFF;
};

}  // namespace qm
