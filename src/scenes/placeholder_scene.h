// A scene whose own screens are not built yet. It keeps the scene's place in
// the game: it fades in, shows a moving pattern in the scene's colour so the
// frame loop can be seen running, and hands over like a real scene (decide
// goes on to the next scene, cancel back to the title).
#pragma once

#include "app/scene.h"

namespace qm {

class PlaceholderScene final : public cScene {
public:
    explicit PlaceholderScene(int sceneIndex);

    void FadeIn() override;
    void FadeOut() override;

private:
    void Running();
    void Draw();

    int frames_ = 0;
};

}  // namespace qm
