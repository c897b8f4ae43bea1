#pragma once
// A scene load in progress. Progress climbs to 0.9 while the scene "loads" and stops
// there until allowSceneActivation is true; then, in the next scene-load phase, the old
// scenes are unloaded (single mode), the new one is built and made active, and the
// operation completes (isDone, progress 1).
#include <string>

#include "platform/core/scene.h"
#include "platform/runtime/async_operation.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
  public:
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode, bool allowActivation)
        : sceneName_(std::move(sceneName)), mode_(mode), allowSceneActivation_(allowActivation) {}

    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    const std::string& sceneName() const { return sceneName_; }
    LoadSceneMode mode() const { return mode_; }
    // The loaded scene once done.
    Scene scene() const { return scene_; }

  private:
    friend class SceneManager;
    void Advance(float p) { SetProgress(p); }
    void Finish(Scene s) {
        scene_ = s;
        Complete();
    }

    std::string sceneName_;
    LoadSceneMode mode_;
    bool allowSceneActivation_;
    Scene scene_;
};

}  // namespace eng
