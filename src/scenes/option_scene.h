// The options: the palette variant of the 8-bit display, the music
// switch, the sound-effect volume, the ranking registration mode and the
// fixed registration name. The palette and the volume change at once; the
// music switch when the scene ends, which also writes Option.dat.
#pragma once

#include <vector>

#include "data/options.h"
#include "gfx/surface.h"
#include "shell/scene.h"

namespace qm {

// Option codes: positions in the project's OptionMenu.
enum OptionCode : int {
    kOptionPalette = 0,
    kOptionMusic = 1,
    kOptionVolume = 2,
    kOptionRankingMode = 3,
    kOptionName = 4,
    kOptionBack = 5,
};

// The number an option code edits, and its range; null for the name and
// the way back.
struct OptionField {
    int32_t* value = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 0;
};
OptionField FieldOf(cOption& options, int code);

// Up raises the value and down lowers it (up wins), wrapping at the ends.
int32_t SteppedValue(int32_t value, uint16_t directions, int32_t minimum, int32_t maximum);

class cOptionScene final : public cScene {
public:
    cOptionScene();
    ~cOptionScene() override;

    void Enter() override;
    void FadeIn() override;

protected:
    // The music switch takes effect and the options are written.
    void Leaving() override;

private:
    enum State { kFadeIn, kMenu, kFadeOut };

    void Menu();
    void ChooseEntry();
    void EditValue();
    void Apply(int code);
    void DrawScreen();
    void Present();

    std::vector<int> codes_;
    bool editing_ = false;
    int editedCode_ = 0;
    int32_t oldValue_ = 0;
    DDSURFACEDATA screen_;
};

}  // namespace qm
