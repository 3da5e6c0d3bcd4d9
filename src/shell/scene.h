// The base of the menu scenes. Each scene is a table of state handlers run
// one per frame; the first fades in and the last fades out and hands over to
// the next scene.
#pragma once

#include <functional>
#include <vector>

namespace qm {

class cScene {
public:
    explicit cScene(int sceneIndex) : sceneIndex_(sceneIndex) {}
    virtual ~cScene() = default;
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;

    // One frame: the menu input rules, Enter on the first frame, then the
    // handler of the current state.
    virtual void Update();
    virtual void Enter() {}
    virtual void FadeIn();
    virtual void FadeOut();

    int state = -1;
    int SceneIndex() const { return sceneIndex_; }

protected:
    // Chooses the next scene and starts fading out.
    void Leave(int nextScene);
    // The scene's own work once its fade-out has finished, before the hand-over.
    virtual void Leaving() {}

    std::vector<std::function<void()>> handlers;

private:
    int sceneIndex_;
};

}  // namespace qm
