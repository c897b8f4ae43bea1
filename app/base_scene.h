#pragma once
// BaseScene: the root component of every scene. The scene mover tells it when a change
// away from it begins (UnloadStart), when it has become current (Loaded), when the next
// scene has replaced it (Unloaded), and hands it its argument once it is current (Init).
// BaseSceneOf<P> is the typed form the game's scenes derive from. BaseLoadingScene is a
// loading screen between two scenes (the mover's road through a loading scene): it loads
// the next scene behind itself, reports progress (0 first, 1 at the end) and then
// activates it, makes its root current through the mover and starts it.
#include <any>
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"

namespace eng {
class SceneLoadOperation;
}
namespace Brevik::Core {
class SceneMover;
}

namespace Kelvrun::Manager::Scene {

class BaseScene : public eng::MonoBehaviour {
  public:
    BaseScene() = default;
    BaseScene(const BaseScene&) = default;

    virtual void Loaded() {}
    virtual void UnloadStart() {}
    virtual void Unloaded() {}
    // The argument of the change; a typed scene takes its own type.
    virtual void InitWith(const std::any& argument) { (void)argument; }
};

template <class P>
class BaseSceneOf : public BaseScene {
  public:
    virtual void Init(P argument) = 0;

    void InitWith(const std::any& argument) override {
        if (const P* p = std::any_cast<P>(&argument)) {
            Init(*p);
        } else if (!argument.has_value()) {
            Init(P{});
        } else {
            eng::log::Get("BaseScene")->error("scene argument of the wrong type");
            Init(P{});
        }
    }
};

class BaseLoadingScene : public BaseScene {
  public:
    BaseLoadingScene() = default;
    BaseLoadingScene(const BaseLoadingScene&) = default;

    void Setup(Brevik::Core::SceneMover* mover, std::string beforeSceneName,
               std::string nextSceneName);
    const std::string& BeforeSceneName() const { return beforeSceneName_; }
    const std::string& NextSceneName() const { return nextSceneName_; }

    // The progress routine in line, or beside it while polling IsNextSceneReady; then
    // ActivateNextScene. A next scene that is no registered scene is logged and not loaded.
    eng::Routine LoadNextScene(std::any argument, bool waitForLoad);
    // Loads the next scene with activation held back, reporting progress.
    eng::Routine PreloadNextScene();
    // The load has reached 0.9 (all but the activation).
    bool IsNextSceneReady() const;
    eng::Routine ActivateNextScene(std::any argument);

  protected:
    virtual void OnLoadProgress(float progress) { (void)progress; }

  private:
    Brevik::Core::SceneMover* mover_ = nullptr;
    std::string beforeSceneName_;
    std::string nextSceneName_;
    std::shared_ptr<eng::SceneLoadOperation> load_;
};

}  // namespace Kelvrun::Manager::Scene
