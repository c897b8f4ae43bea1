#pragma once
// World: the object side of a run. It owns the scenes (and through them every object),
// the persistent scene, the Start/Update/LateUpdate lists and the destroy queue. The
// Runtime owns one and drives it each frame; tests of the object model may drive one
// directly. World::Current() is the World of this thread (set by its constructor, cleared
// by its destructor): it is where GameObject::Create puts new objects.
//
// Per-frame cost is a walk over dense pointer lists: behaviours register on enable and
// unregister on disable or destroy (the slot is nulled and the list compacted later),
// so adding or removing objects during Update is safe and steady frames allocate nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace eng {

class Behaviour;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // Scenes. The World starts with one empty active scene named "Untitled".
    Scene CreateScene(std::string name, int buildIndex = -1);
    // Destroys every root of the scene (with OnDisable/OnDestroy) and removes it. Called
    // while a destruction runs, it happens right after that one completes. The only loaded
    // scene cannot be unloaded (new objects would land in the persistent one): refused,
    // logged, false.
    bool UnloadScene(Scene scene);
    Scene activeScene() const;
    void SetActiveScene(Scene scene);  // ignored for a scene not loaded or the persistent one
    // The scene of objects kept across loads; not among loadedScenes().
    Scene persistentScene() const;
    std::vector<Scene> loadedScenes() const;
    Scene FindScene(const std::string& name) const;
    void MoveGameObjectToScene(GameObject* root, Scene scene);

    // Frame phases, in this order.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    // One fixed step's FixedUpdate calls (the Runtime calls it per step, before Update).
    void RunFixedUpdate();
    // Destroys what Destroy() queued and is due by time() (this frame's
    // requests with no delay are due at once).
    void RunDestroyQueue();

    // Scaled game time for delayed Destroy; the Runtime sets it each frame.
    double time() const { return time_; }
    void SetTime(double t) { time_ = t; }

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // Destroys every object of every scene, persistent one included.
    void Clear();

    // Live entries in the Update list (for tests and benchmarks).
    size_t updateCount() const;
    int NextInstanceId() { return ++lastInstanceId_; }

    // Internal to the object model.
    void QueueDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DontDestroyOnLoad(Object* obj);
    // Null when the clone was destroyed during its own activation; `pick` (a component of
    // `original`) gets its clone in `picked`, or null when that one is gone.
    GameObject* Clone(const GameObject& original, Transform* parent, bool keepWorld,
                      const Component* pick = nullptr, Component** picked = nullptr);
    void OnActivated(GameObject& go);    // activeInHierarchy just became true
    void OnDeactivated(GameObject& go);  // activeInHierarchy just became false
    void OnComponentAdded(Component& c);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void ForgetBehaviour(Behaviour& b);  // a behaviour freed without the destroy path
    void AddRoot(std::unique_ptr<GameObject> go, int sceneHandle);
    void AddChild(GameObject& parent, std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> DetachRoot(GameObject& go);
    // Takes `go` out of its parent's children, leaving a hole (closed when enough gather).
    std::unique_ptr<GameObject> DetachChild(GameObject& parent, GameObject& go);
    struct SceneData;
    void TidyRoots(SceneData& d);  // closes the holes DetachRoot leaves, renumbers the slots
    // Whether `go`'s tree may hang under `parent` (null: as a root) within kMaxDepth.
    static bool FitsUnder(const GameObject* parent, const GameObject& go);
    SceneData* FindSceneData(int handle) const;
    template <class Fn>
    void ForEachObject(bool includePersistent, Fn&& fn) const;

  private:
    void Live(Behaviour& b);
    void Unlive(Behaviour& b);
    void Awaken(Behaviour& b);
    void DestroyTree(GameObject& go);
    void DestroyComponent(Component& c);
    void FreeObject(Object* obj);
    void RegisterFrame(Behaviour& b);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void CallDestroyHooks(GameObject& go);
    bool PendingUnload(int handle) const;
    std::unique_ptr<GameObject> CloneTree(const GameObject& src, GameObject* parent,
                                          CloneContext& ctx);
    void CompactLists();
    void RunFrameList(std::vector<Behaviour*>& list, bool& iterating, void (Behaviour::*fn)(),
                      const char* what);
    void CallSafely(Behaviour& b, void (Behaviour::*fn)(), const char* what);
    bool CanUnload(const SceneData& d) const;
    void UnloadNow(int handle);

    std::vector<std::unique_ptr<SceneData>> scenes_;  // loaded scenes, persistent first
    int activeScene_ = 0;
    int persistentScene_ = 0;
    int nextSceneHandle_ = 0;
    int lastInstanceId_ = 0;
    double time_ = 0;

    std::vector<Behaviour*> startList_;
    std::vector<Behaviour*> updateList_;
    std::vector<Behaviour*> lateList_;
    std::vector<Behaviour*> fixedList_;
    size_t startHoles_ = 0, updateHoles_ = 0, lateHoles_ = 0, fixedHoles_ = 0;
    bool iteratingUpdate_ = false, iteratingLate_ = false, iteratingStart_ = false;
    bool iteratingFixed_ = false;

    struct PendingDestroy {
        Ref<Object> obj;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<Object>> deferredImmediate_;
    std::vector<int> deferredUnloads_;
    // The activation walks' snapshots, stacked: each walk appends its own and drops it on
    // the way out, so nested walks share the storage and steady frames allocate nothing.
    std::vector<Ref<Behaviour>> behaviourScratch_;
    std::vector<Ref<GameObject>> childScratch_;
    int destroyDepth_ = 0;
    bool draining_ = false;
    World* previous_ = nullptr;
};

struct World::SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
    // Destroyed roots leave null holes (never last) until enough gather to close them:
    // destroying N roots stays linear. Each root knows its slot.
    std::vector<std::unique_ptr<GameObject>> roots;
    size_t holes = 0;
};

template <class Fn>
void World::ForEachObject(bool includePersistent, Fn&& fn) const {
    struct Walk {
        static void Go(GameObject& g, Fn& f) {
            f(g);
            for (int i = 0; i < g.childCount(); ++i) Go(*g.GetChildObject(i), f);
        }
    };
    // Loaded scenes in load order, then the persistent one.
    for (auto& s : scenes_)
        if (s->handle != persistentScene_)
            for (auto& r : s->roots)
                if (r) Walk::Go(*r, fn);
    if (includePersistent)
        if (SceneData* p = FindSceneData(persistentScene_))
            for (auto& r : p->roots)
                if (r) Walk::Go(*r, fn);
}

// Object-wide templates that need the whole object model.
template <class T>
T* Object::Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return original->world().Clone(*original, parent, parent == nullptr);
    } else {
        static_assert(std::is_base_of_v<Component, T>,
                      "Instantiate clones GameObjects and Components");
        const GameObject* src = original->gameObject();
        Component* picked = nullptr;
        src->world().Clone(*src, parent, parent == nullptr, original, &picked);
        return dynamic_cast<T*>(picked);
    }
}

template <class T>
T* Object::Instantiate(const T* original, Vector3 position, Quaternion rotation,
                       Transform* parent) {
    T* copy = Instantiate(original, parent);
    if (copy) {
        auto* t = copy->transform();
        t->SetPosition(position);
        t->SetRotation(rotation);
    }
    return copy;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World* w = World::Current();
    if (!w) return out;
    w->ForEachObject(true, [&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (T* t : go.GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !t->enabled()) continue;
            }
            out.push_back(t);
        }
    });
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World* w = World::Current();
    if (!w) return nullptr;
    w->ForEachObject(true, [&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        for (T* t : go.GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !t->enabled()) continue;
            }
            found = t;
            return;
        }
    });
    return found;
}

}  // namespace eng
