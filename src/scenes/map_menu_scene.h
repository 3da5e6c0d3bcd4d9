// The world-map menu: save to a slot, switch auto-save, back to the map,
// back to the title.
#pragma once

#include <string>
#include <vector>

#include "progress/progress_files.h"
#include "shell/menu_cursor.h"
#include "shell/scene.h"

namespace qm {

class cMapMenuScene final : public cScene {
public:
    cMapMenuScene();

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

private:
    enum State { kFadeIn, kMenu, kSave, kAutoSave, kBack, kToTitle, kFadeOut };

    void Menu();
    void Save();
    void SaveList();
    void SaveConfirmation();
    void AutoSave();
    void ToTitle();
    void BackToMenu();

    void DrawMenu();
    void DrawSlots();
    // A box of texts centred on the screen's middle, with the cursor on
    // its rows; returns the box's top-left corner.
    void BoxPosition(const std::vector<std::string>& texts, int& x, int& y) const;
    void DrawBox(const std::vector<std::string>& texts, bool cursor);

    std::vector<int> codes_;
    bool subOpen_ = false;
    bool confirming_ = false;
    SlotList slots_;
    int32_t listTop_ = 0;
    CursorFrame listFrame_;
};

}  // namespace qm
