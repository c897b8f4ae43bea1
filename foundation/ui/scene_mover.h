#pragma once
// SceneMover: every scene change of the game. MoveSceneWithFade drops the time-scale
// requests, closes every dialog without animation, covers the screen in 0.3 s of real
// time, loads the scene (named like its root component's class) with activation held at
// 0.9, makes its root current, hands it the argument, then uncovers in 0.2 s. A change is
// refused while one runs, and a name that is not a registered scene is refused before
// anything changes (a clear error in the log). A scene without its root component is
// logged, uncovered and leaves the mover ready for the next change. The routines run on a
// host kept across scene loads.
// Two more roads the game does not take: MoveScene (no fade, no clean-up of pauses or
// dialogs) and MoveSceneViaLoading (through the loading scene, whose BaseLoadingScene
// loads the target). Both refuse the scene already requested (MoveScene then runs a
// routine that only logs "BlankCoroutine"), a change while one runs and a name that is no
// registered scene, before anything changes; both clear the requested name at the end.
// Frame-loop only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/base_scene.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_name.h"
#include "platform/routine/coroutine.h"
#include "platform/routine/routine.h"

namespace eng {
class GameObject;
}

namespace Brevik::Core {

class SceneMover {
  public:
    using BaseScene = Kelvrun::Manager::Scene::BaseScene;
    static constexpr const char* kFadeImage = "sc_move_fade_panel_image";
    static constexpr float kCoverSeconds = 0.3f;
    static constexpr float kUncoverSeconds = 0.2f;

    explicit SceneMover(std::string loadingSceneName = "test");
    ~SceneMover();
    SceneMover(const SceneMover&) = delete;
    SceneMover& operator=(const SceneMover&) = delete;

    template <class TScene, class P>
    bool MoveSceneWithFade(P argument) {
        return MoveSceneWithFade(ShortName<TScene>(), std::any(std::move(argument)), kFadeImage);
    }
    template <class TScene>
    bool MoveSceneWithFade() {
        return MoveSceneWithFade(ShortName<TScene>(), std::any(), kFadeImage);
    }
    // False when refused (a change runs, or the name is no registered scene).
    bool MoveSceneWithFade(std::string sceneName, std::any argument,
                           std::string fadeImage = kFadeImage);

    template <class TScene, class P>
    eng::Coroutine MoveScene(P argument) {
        return MoveScene(ShortName<TScene>(), std::any(std::move(argument)));
    }
    // The handle of the routine run (the blank one when refused).
    eng::Coroutine MoveScene(std::string sceneName, std::any argument);
    template <class TScene, class P>
    bool MoveSceneViaLoading(P argument, bool waitForLoad) {
        return MoveSceneViaLoading(ShortName<TScene>(), std::any(std::move(argument)), waitForLoad);
    }
    // False when refused.
    bool MoveSceneViaLoading(std::string sceneName, std::any argument, bool waitForLoad);

    BaseScene* GetCurrentScene() const { return current.get(); }
    void SetCurrentScene(BaseScene* scene);
    void Init(BaseScene* scene) { SetCurrentScene(scene); }
    bool IsLoading() const { return *loading; }
    void SetLoading(bool value) { *loading = value; }
    const std::string& RequestedName() const { return requestedName; }
    const std::string& GetLoadingSceneName() const { return loadingSceneName; }
    void SetLoadingSceneName(std::string name);

    template <class T>
    static std::string ShortName() {
        std::string name = eng::reflect::TypeName<T>();
        const auto colon = name.rfind(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

  private:
    eng::GameObject* Host();
    // False, with the reason logged, when the change must not start.
    bool CanStart(const std::string& sceneName) const;
    eng::Coroutine Run(eng::Routine routine);
    static eng::Routine BlankRoutine();
    // Every road: loads the scene held back from activation, tells the old scene it is
    // replaced, activates and waits until it is loaded. `held` runs once the load is held.
    eng::Routine SwapScene(const std::string& sceneName, std::function<void()> held = {});
    eng::Routine MoveRoutine(std::string sceneName, std::any argument);
    eng::Routine MoveViaLoadingRoutine(std::string sceneName, std::any argument, bool waitForLoad);
    eng::Routine MoveWithFadeRoutine(std::string sceneName, std::any argument,
                                     std::string fadeImage);

    std::string loadingSceneName;
    eng::Ref<BaseScene> current;
    std::string requestedName;
    // Shared with the time-scale control's probe, which may outlive the mover.
    std::shared_ptr<bool> loading = std::make_shared<bool>(false);
    eng::Ref<eng::GameObject> host;
};

}  // namespace Brevik::Core
