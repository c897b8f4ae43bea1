/*
 * Queues scene loads and unloads and carries them out from a frame hook, so the calls that ask for
 * them only check their arguments and hand back an operation to watch. The hook looks at the front
 * request alone: an unload is finished there, while a load stays at the front until its activation
 * is allowed and is then built. Loads and unloads share the one queue, so they take effect in the
 * order they were asked for. The world owns the scenes; this class keeps the builders, the queue
 * and the events.
 */
#include "platform/scene/scene_manager.h"

#include <exception>
#include <stdexcept>

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng {

namespace {
class UnloadOperation : public AsyncOperation {
  public:
    void Done() { Complete(); }
};
}  // namespace

// Either a load or an unload. Step tells them apart by unloadOp, so a load must leave it null and
// set load, name and mode.
struct SceneManager::Request {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<SceneLoadOperation> load;
    Scene unload;
    std::shared_ptr<UnloadOperation> unloadOp;
};

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    // The hook captures this, so the destructor has to remove it before the manager goes.
    hook_ = runtime_.AddFrameHook(FramePhase::SceneLoad, [this] { Step(); });
}

SceneManager::~SceneManager() {
    runtime_.RemoveFrameHook(hook_);
}

SceneManager& SceneManager::Current() {
    Runtime* r = Runtime::Current();
    if (!r) throw std::logic_error("no Runtime on this thread: the scene manager lives in one");
    return r->Service<SceneManager>();
}

void SceneManager::Register(std::string name, Builder builder) {
    auto it = scenes_.find(name);
    // A new name takes the current count as its index, and a known name keeps its own: with two
    // scenes registered a third gets 2, and registering the first again replaces its builder but
    // leaves it at 0.
    int index = it != scenes_.end() ? it->second.first : static_cast<int>(scenes_.size());
    scenes_[std::move(name)] = {index, std::move(builder)};
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return scenes_.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    op->SetAllowSceneActivation(true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadSceneMode mode) {
    if (!IsRegistered(name))
        throw std::invalid_argument("unknown scene '" + name +
                                    "': no scene of that name is registered");
    auto request = std::make_unique<Request>();
    request->name = name;
    request->mode = mode;
    request->load = std::make_shared<SceneLoadOperation>(name, mode, true);
    auto op = request->load;
    queue_.push_back(std::move(request));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    // These checks describe the moment of the call. Requests ahead in the queue may change the
    // loaded scenes, so Step tests again before it unloads.
    if (!scene.isLoaded() || scene == runtime_.world().persistentScene())
        throw std::invalid_argument("cannot unload scene '" + scene.name() +
                                    "': it is not a loaded scene");
    if (runtime_.world().loadedScenes().size() < 2)
        throw std::invalid_argument("cannot unload scene '" + scene.name() +
                                    "': it is the only loaded scene");
    auto request = std::make_unique<Request>();
    request->unload = scene;
    request->unloadOp = std::make_shared<UnloadOperation>();
    auto op = request->unloadOp;
    queue_.push_back(std::move(request));
    return op;
}

// One request per frame at most; an activation held back blocks the ones behind it.
void SceneManager::Step() {
    if (queue_.empty()) return;
    Request& front = *queue_.front();
    if (front.unloadOp) {
        // Taken out of the queue first, so handlers that queue more work find this request already
        // gone, while the local pointer keeps it alive to the end of the branch.
        auto request = std::move(queue_.front());
        queue_.pop_front();
        Scene scene = request->unload;
        // An earlier single-mode load may have removed the scene already; the event is raised only
        // when this call really unloaded it.
        if (scene.isLoaded() && runtime_.world().UnloadScene(scene)) sceneUnloaded_.Invoke(scene);
        request->unloadOp->Done();
        return;
    }
    // Progress goes to 0.9 in one step. A load already allowed to activate goes on to do so in
    // this same call; a held one returns below and is looked at again next frame.
    if (front.load->progress() < 0.9f) front.load->Advance(0.9f);
    if (!front.load->allowSceneActivation()) return;
    auto request = std::move(queue_.front());
    queue_.pop_front();
    Activate(*request);
}

void SceneManager::Activate(Request& request) {
    World& world = runtime_.world();
    auto it = scenes_.find(request.name);
    if (it == scenes_.end()) {
        log::Get("Scene")->error("scene '{}' was unregistered before it loaded", request.name);
        return;
    }
    Builder builder = it->second.second;  // the builder may re-register scenes
    Scene previous = world.activeScene();
    Scene scene = world.CreateScene(request.name, it->second.first);
    // The new scene is active first, so objects made while the old ones go land in it.
    world.SetActiveScene(scene);
    if (request.mode == LoadSceneMode::Single) {
        for (Scene old : world.loadedScenes()) {
            // The new scene is already in the world at this point and must survive the sweep.
            if (old == scene) continue;
            if (world.UnloadScene(old)) sceneUnloaded_.Invoke(old);
        }
        runtime_.time().ResetLevelLoadTime();
    }
    // A builder that throws a std::exception does not stop the load: the scene stays with whatever
    // was built so far, and the events and the completion below still follow.
    try {
        if (builder) builder(scene);
    } catch (const std::exception& e) {
        log::Get("Scene")->error("building scene '{}' failed: {}", request.name, e.what());
    }
    // An additive scene is active only while it is being built; the earlier one then gets its
    // place back, if it is still loaded.
    if (request.mode == LoadSceneMode::Additive && previous.isLoaded())
        world.SetActiveScene(previous);
    Scene active = world.activeScene();
    // Compared after the restore above, so an additive load that gave the place back raises no
    // change. Handlers see sceneUnloaded, then activeSceneChanged, then sceneLoaded, and the
    // operation finishes last.
    if (!(active == previous)) activeSceneChanged_.Invoke(previous, active);
    sceneLoaded_.Invoke(scene, request.mode);
    request.load->Finish(scene);
}

Scene SceneManager::GetActiveScene() const {
    return runtime_.world().activeScene();
}

bool SceneManager::SetActiveScene(Scene scene) {
    World& world = runtime_.world();
    Scene previous = world.activeScene();
    if (!scene.isLoaded() || scene == world.persistentScene()) return false;
    world.SetActiveScene(scene);
    // Choosing the scene that is already active succeeds but raises nothing.
    if (!(previous == scene)) activeSceneChanged_.Invoke(previous, scene);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) const {
    return runtime_.world().FindScene(name);
}

int SceneManager::sceneCount() const {
    return static_cast<int>(runtime_.world().loadedScenes().size());
}

Scene SceneManager::GetSceneAt(int index) const {
    auto scenes = runtime_.world().loadedScenes();
    // With two scenes loaded, 0 and 1 are valid; -1 and 2 throw.
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw std::out_of_range("scene index " + std::to_string(index) + " out of range (" +
                                std::to_string(scenes.size()) + " loaded)");
    return scenes[index];
}

void SceneManager::MoveGameObjectToScene(GameObject* root, Scene scene) {
    runtime_.world().MoveGameObjectToScene(root, scene);
}

}  // namespace eng
