#pragma once
// SceneManager: the per-run scene service (Runtime::Service<SceneManager>()). Scenes are
// registered by name with a builder that makes the scene's root objects (the new scene
// is the active one while it runs). Loads happen in the frame's scene-load phase, in the
// order asked, one at a time:
//  - LoadScene: the next scene-load phase unloads the old scenes (single mode), builds and
//    activates the new one, resets timeSinceLevelLoad and raises sceneLoaded. The caller
//    (often an object of the old scene) is not destroyed under its own feet.
//  - LoadSceneAsync: the same through a SceneLoadOperation held at progress 0.9 until
//    allowSceneActivation; later loads wait behind it.
// Objects kept with DontDestroyOnLoad live in the persistent scene and survive loads.
// An unknown scene name throws std::invalid_argument naming it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_load_operation.h"

namespace eng {

class Runtime;

class SceneManager {
  public:
    using Builder = std::function<void(Scene)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The current Runtime's scene manager (throws std::logic_error without a Runtime).
    static SceneManager& Current();

    // Registers (or replaces) a scene; its buildIndex is the registration order.
    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const;

    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a loaded scene (not the persistent one, nor the only loaded one) in the next
    // scene-load phase; refused then too if it has become the only one.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    Scene GetActiveScene() const;
    bool SetActiveScene(Scene scene);
    Scene GetSceneByName(const std::string& name) const;
    int sceneCount() const;
    Scene GetSceneAt(int index) const;
    void MoveGameObjectToScene(GameObject* root, Scene scene);

    // Raised after a scene is built and (single mode) made active.
    Event<Scene, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    Event<Scene>& sceneUnloaded() { return sceneUnloaded_; }
    Event<Scene, Scene>& activeSceneChanged() { return activeSceneChanged_; }

  private:
    struct Request;
    void Step();
    void Activate(Request& request);

    Runtime& runtime_;
    int hook_ = 0;
    std::unordered_map<std::string, std::pair<int, Builder>> scenes_;
    std::deque<std::unique_ptr<Request>> queue_;
    Event<Scene, LoadSceneMode> sceneLoaded_;
    Event<Scene> sceneUnloaded_;
    Event<Scene, Scene> activeSceneChanged_;
};

}  // namespace eng
