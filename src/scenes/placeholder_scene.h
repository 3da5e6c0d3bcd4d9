// A scene whose own screens are not built yet. It keeps the scene's place in
// the game: it loads the fixed images the scene uses, fades in, shows a
// moving pattern in the scene's colour so the frame loop and the drawing
// layer can be seen at work (keyed, scaled, mirrored and tinted copies of a
// sprite it paints itself, frames and a circle, and a text window with the
// cursor, a frame counter and the letter icons of the project's images),
// and hands over like a real scene (decide goes on to the next scene,
// cancel back to the title).
#pragma once

#include <string>

#include "gfx/surface.h"
#include "shell/scene.h"

namespace qm {

class PlaceholderScene final : public cScene {
public:
    explicit PlaceholderScene(int sceneIndex);
    ~PlaceholderScene() override;

    void Enter() override;
    void FadeIn() override;
    void FadeOut() override;

private:
    void Running();
    void Draw();
    void PaintSprite();
    void DrawImages(DDSURFACEDATA* back);
    void DrawTexts(DDSURFACEDATA* back);

    int frames_ = 0;
    std::string name_, help_;  // CP932
    DDSURFACEDATA sprite_;
};

}  // namespace qm
