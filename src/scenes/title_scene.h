// The title: the title picture with the mode menu (new story, continue,
// challenge, free play, replay, options, quit, as the project enables
// them) and the story's slot lists. Choosing a mode sets the game mode,
// prepares the game in progress and hands over to the world map, the
// challenge selection, the stage or the options. F9, a key the games leave
// alone, opens the key configuration screen over it.
#pragma once

#include <vector>

#include "gfx/surface.h"
#include "progress/progress_files.h"
#include "scenes/key_config_screen.h"
#include "shell/scene.h"

namespace qm {

// The title menu's codes: positions in the project's TitleMenu.
enum TitleCode : int {
    kTitleNewStory = 0,
    kTitleContinue = 1,
    kTitleChallenge = 2,
    kTitleFreePlay = 3,
    kTitleReplay = 4,
    kTitleOptions = 5,
    kTitleQuit = 6,
};

class cTitleScene final : public cScene {
public:
    cTitleScene();
    ~cTitleScene() override;

    void Enter() override;
    void FadeIn() override;

private:
    enum State { kFadeIn, kModeMenu, kNewStoryList, kContinueList, kKeyConfig, kFadeOut };

    void ModeMenu();
    bool RemapKeyPressed();
    void KeyConfigState();
    void Choose(int code);
    void SlotListState(bool newStory);
    void BuildMenuPicture();
    void DrawScreen();
    void DrawSlotScreen();

    std::vector<int> codes_;
    int menuX_ = 0, menuY_ = 0;
    DDSURFACEDATA menuPicture_;
    bool listOpen_ = false;
    int32_t listTop_ = 0;
    SlotList slots_;
    bool remapKeyHeld_ = true;
    bool backFromKeyConfig_ = false;
    KeyConfigScreen keyConfig_;
};

}  // namespace qm
