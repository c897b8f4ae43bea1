/*
 * Runs the life of game objects: who owns them, when their behaviours get call-backs, and how they
 * are destroyed and copied. Ownership sits in the root list of a scene or the child list of an
 * object; adding to either leads into Activate, which awakens behaviours and queues them through
 * Live. RunStart moves queued behaviours into the update, late and fixed lists that the frame
 * phases walk. Call-backs may change the tree and the lists midway, so walks go by index, removed
 * entries become null holes until a compaction, and a destruction requested inside another waits
 * until the outer one ends.
 */
#include "platform/core/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace eng {

namespace {
// Per thread: a World built on one thread is not the current one on another.
thread_local World* tCurrent = nullptr;

auto CoreLog() {
    return log::Get("Core");
}

// A null `obj` is logged as '?'. The frame walk relies on this when a behaviour has already left
// its slot.
void LogFailure(const char* what, const Object* obj, const char* message) {
    CoreLog()->error("{} of '{}' failed: {}", what, obj ? obj->name() : std::string("?"), message);
}

// Keeps an exception from a call-back inside that one call. Without it, a throw would unwind
// through the walks here, and RunStart, for example, would leave iteratingStart_ set.
template <class Fn>
void Guarded(const char* what, const Object* obj, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogFailure(what, obj, e.what());
    } catch (...) {
        LogFailure(what, obj, "unknown exception");
    }
}

// Falls back to the raw typeid name when demangling fails. The demangled buffer comes from malloc,
// hence the free, which accepts null.
std::string DemangledName(const Object& obj) {
    const char* raw = typeid(obj).name();
    int status = 0;
    char* name = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : raw;
    std::free(name);
    return out;
}

// Counts the object itself, so a root has depth 1 and its child depth 2.
int DepthOf(const GameObject& go) {
    int depth = 1;
    for (const GameObject* g = go.parentObject(); g; g = g->parentObject()) ++depth;
    return depth;
}

// Levels of the tree under and including `go`, without recursing.
// Recursive: a tree is never deeper than GameObject::kMaxDepth, and a reparent (pooled
// objects, every frame) must not allocate.
int HeightOf(const GameObject& go) {
    int height = 0;
    for (int i = 0; i < go.childCount(); ++i) height = std::max(height, HeightOf(*go.GetChildObject(i)));
    return height + 1;
}
}  // namespace

// Adds the parent's depth to the height of the moved tree: a parent at depth 3 taking an object
// that has one level of children gives 3 + 2 = 5 levels. A null parent counts as 0, so a would-be
// root is judged by its own height.
bool World::FitsUnder(const GameObject* parent, const GameObject& go) {
    return (parent ? DepthOf(*parent) : 0) + HeightOf(go) <= GameObject::kMaxDepth;
}

// Worlds nest on a thread: the newest becomes current and remembers the one before it. The
// persistent scene is made first and its handle kept, because the scene queries and unload checks
// leave it out by that handle.
World::World() {
    previous_ = tCurrent;
    tCurrent = this;
    persistentScene_ = CreateScene("DontDestroyOnLoad").handle();
    activeScene_ = CreateScene("Untitled").handle();
}

// Clear comes first, while this world is still current, so call-backs run by the teardown find it
// through Current().
World::~World() {
    Clear();
    if (tCurrent == this) tCurrent = previous_;
}

World* World::Current() {
    return tCurrent;
}

// ---- scenes ---------------------------------------------------------------------------

Scene World::CreateScene(std::string name, int buildIndex) {
    auto data = std::make_unique<SceneData>();
    data->handle = ++nextSceneHandle_;
    data->name = std::move(name);
    data->buildIndex = buildIndex;
    int handle = data->handle;
    scenes_.push_back(std::move(data));
    return Scene(this, handle);
}

// Scenes are held by unique_ptr, so the pointer survives growth of scenes_ but not the unload of
// that scene. Code that has run call-backs since therefore looks the handle up again.
World::SceneData* World::FindSceneData(int handle) const {
    for (auto& s : scenes_)
        if (s->handle == handle) return s.get();
    return nullptr;
}

bool World::PendingUnload(int handle) const {
    return std::find(deferredUnloads_.begin(), deferredUnloads_.end(), handle) !=
           deferredUnloads_.end();
}

// Scenes already promised to a deferred unload count as gone: an answer given during a
// destruction holds when that destruction ends.
bool World::CanUnload(const SceneData& d) const {
    if (d.handle == persistentScene_) return false;
    for (auto& s : scenes_)
        if (s.get() != &d && s->handle != persistentScene_ && s->loaded &&
            !PendingUnload(s->handle))
            return true;
    return false;
}

// True means unloaded or promised: inside a destruction the scene is still there when this
// returns, and DestroyNow unloads it once the outermost destruction is done.
bool World::UnloadScene(Scene scene) {
    SceneData* data = FindSceneData(scene.handle());
    if (!data) return false;
    if (!CanUnload(*data)) {
        CoreLog()->error(
            "cannot unload scene '{}': it is {}", data->name,
            data->handle == persistentScene_ ? "the persistent scene" : "the only loaded scene");
        return false;
    }
    // Unloading now would free roots whose call-backs are on the stack.
    if (destroyDepth_ > 0) {
        if (!PendingUnload(data->handle)) deferredUnloads_.push_back(data->handle);
        return true;
    }
    UnloadNow(data->handle);
    return true;
}

// Destroys roots from the back, which keeps DetachRoot to popping the list instead of leaving
// holes.
void World::UnloadNow(int handle) {
    SceneData* data = FindSceneData(handle);
    if (!data) return;
    // Roots made by OnDestroy call-backs of this scene go too; give up after a few rounds.
    for (int round = 0; round < 8 && !data->roots.empty(); ++round) {
        while (!data->roots.empty()) {
            size_t before = data->roots.size();
            DestroyNow(data->roots.back().get());
            // The call-backs may have unloaded this very scene through the deferred list, so
            // `data` may dangle until it is looked up again.
            data = FindSceneData(handle);
            if (!data) return;
            if (data->roots.size() >= before) break;  // refused: drop it below
        }
    }
    // Erasing the scene data also frees roots still left after the rounds, this time without the
    // destroy hooks.
    std::erase_if(scenes_, [&](auto& s) { return s->handle == handle; });
    if (activeScene_ == handle) {
        // The loop overwrites its choice, so the last remaining scene in the list becomes active.
        // 0 stays when just the persistent scene is left, and AddRoot then falls back to that one.
        activeScene_ = 0;
        for (auto& s : scenes_)
            if (s->handle != persistentScene_) activeScene_ = s->handle;
    }
}

Scene World::activeScene() const {
    return Scene(const_cast<World*>(this), activeScene_);
}

// An unknown, unloaded or persistent scene is ignored without a log, leaving the active scene as
// it was.
void World::SetActiveScene(Scene scene) {
    SceneData* d = FindSceneData(scene.handle());
    if (!d || !d->loaded || d->handle == persistentScene_) return;
    activeScene_ = d->handle;
}

Scene World::persistentScene() const {
    return Scene(const_cast<World*>(this), persistentScene_);
}

std::vector<Scene> World::loadedScenes() const {
    std::vector<Scene> out;
    for (auto& s : scenes_)
        if (s->handle != persistentScene_ && s->loaded)
            out.emplace_back(const_cast<World*>(this), s->handle);
    return out;
}

// The first match in creation order wins when names repeat. The persistent scene is skipped even
// if its name is asked for, and no match gives a default Scene.
Scene World::FindScene(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name == name && s->handle != persistentScene_)
            return Scene(const_cast<World*>(this), s->handle);
    return Scene();
}

// Takes ownership and falls back from the given scene to the active one, then to the persistent
// one. The object is in the list with its slot, scene and stale world values settled before
// OnActivated, because Awake may already read its position, move it or destroy it.
void World::AddRoot(std::unique_ptr<GameObject> go, int sceneHandle) {
    SceneData* d = FindSceneData(sceneHandle);
    if (!d) d = FindSceneData(activeScene_);
    if (!d) d = FindSceneData(persistentScene_);
    GameObject* raw = go.get();
    raw->parent_ = nullptr;
    raw->sceneHandle_ = d->handle;
    raw->rootSlot_ = d->roots.size();
    d->roots.push_back(std::move(go));
    if (raw->transform_) raw->transform_->NoteReparented();
    if (raw->activeSelf_ && !raw->activeInHierarchy_) OnActivated(*raw);
}

// The depth check comes before anything changes, so a throw leaves the parent untouched; the
// child, still owned by the parameter, is freed by it.
void World::AddChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    if (!FitsUnder(&parent, *child))
        throw std::length_error("cannot add '" + child->name() + "' under '" + parent.name() +
                                "': the hierarchy would be deeper than " +
                                std::to_string(GameObject::kMaxDepth) + " levels");
    GameObject* raw = child.get();
    raw->parent_ = &parent;
    // Scene handles are kept on roots. A child carries 0, and its rootSlot_ is its index in the
    // parent's children instead.
    raw->sceneHandle_ = 0;
    raw->rootSlot_ = parent.children_.size();
    parent.children_.push_back(std::move(child));
    if (raw->transform_) raw->transform_->NoteReparented();
    if (raw->activeSelf_ && parent.activeInHierarchy_ && !raw->activeInHierarchy_)
        OnActivated(*raw);
}

// Hands ownership to the caller, or returns null if the object is in no root list. The other roots
// keep their slots, since the gap stays as a null hole until TidyRoots runs.
std::unique_ptr<GameObject> World::DetachRoot(GameObject& go) {
    SceneData* d = FindSceneData(go.sceneHandle_);
    if (!d) return nullptr;
    auto& roots = d->roots;
    size_t i = go.rootSlot_;
    // rootSlot_ is a shortcut that is checked before use; if the entry there is another object, a
    // linear search finds the right one.
    if (i >= roots.size() || roots[i].get() != &go) {
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == &go; });
        if (it == roots.end()) return nullptr;
        i = static_cast<size_t>(it - roots.begin());
    }
    auto owned = std::move(roots[i]);
    if (i + 1 == roots.size()) {
        roots.pop_back();
        // Popping trailing holes as well keeps the last entry non-null, which the loops that
        // destroy roots.back() need. For [A, null, C], removing C pops the null too, leaving [A]
        // and holes going from 1 to 0.
        while (!roots.empty() && !roots.back()) {
            roots.pop_back();
            --d->holes;
        }
    } else if (++d->holes * 2 > roots.size()) {
        TidyRoots(*d);
    }
    return owned;
}

// The same scheme as DetachRoot, on the parent's children_ and childHoles_.
std::unique_ptr<GameObject> World::DetachChild(GameObject& parent, GameObject& go) {
    auto& list = parent.children_;
    size_t i = go.rootSlot_;
    if (i >= list.size() || list[i].get() != &go) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &go; });
        if (it == list.end()) return nullptr;
        i = static_cast<size_t>(it - list.begin());
    }
    auto owned = std::move(list[i]);
    if (i + 1 == list.size()) {
        list.pop_back();
        while (!list.empty() && !list.back()) {
            list.pop_back();
            --parent.childHoles_;
        }
    } else if (++parent.childHoles_ * 2 > list.size()) {
        parent.TidyChildrenNow();
    }
    return owned;
}

// Packs the roots forward in place, keeping their order, and rewrites rootSlot_ so that DetachRoot
// still finds them by index.
void World::TidyRoots(SceneData& d) {
    size_t out = 0;
    for (auto& r : d.roots) {
        if (!r) continue;
        r->rootSlot_ = out;
        if (&d.roots[out] != &r) d.roots[out] = std::move(r);
        ++out;
    }
    d.roots.resize(out);
    d.holes = 0;
}

// Moves just the ownership: the object keeps its active state and gets no call-backs. Does nothing
// for null, a child, an unknown scene or the scene it is already in.
void World::MoveGameObjectToScene(GameObject* go, Scene scene) {
    if (!go || go->parent_ || !FindSceneData(scene.handle()) || go->sceneHandle_ == scene.handle())
        return;
    auto owned = DetachRoot(*go);
    if (!owned) return;
    SceneData* d = FindSceneData(scene.handle());
    go->sceneHandle_ = d->handle;
    go->rootSlot_ = d->roots.size();
    d->roots.push_back(std::move(owned));
}

// Accepts a GameObject or a component of one; null or another kind of object is ignored. The whole
// tree moves with its root, since scenes own roots.
void World::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    if (go->parent_) {
        CoreLog()->warn("DontDestroyOnLoad on '{}', which is not a root: keeping its root object",
                        go->name());
        while (go->parent_) go = go->parent_;
    }
    MoveGameObjectToScene(go, persistentScene());
}

// Destroys the roots with their call-backs, repeating up to 8 rounds because OnDestroy may create
// new objects. The scenes themselves stay, emptied.
void World::Clear() {
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        // Handles are copied first: call-backs may create or unload scenes, which would break a
        // walk over scenes_ itself.
        std::vector<int> handles;
        for (auto& s : scenes_) handles.push_back(s->handle);
        for (int h : handles) {
            SceneData* d = FindSceneData(h);
            while (d && !d->roots.empty()) {
                size_t before = d->roots.size();
                DestroyNow(d->roots.back().get());
                any = true;
                d = FindSceneData(h);
                if (d && d->roots.size() >= before) break;
            }
        }
        if (!any) break;
    }
    // Whatever call-backs kept making goes without call-backs.
    for (auto& s : scenes_) {
        s->roots.clear();
        s->holes = 0;
    }
    destroyQueue_.clear();
    deferredImmediate_.clear();
    // These lists hold raw pointers to behaviours that were just freed, so they must go together
    // with their hole counts.
    startList_.clear();
    updateList_.clear();
    lateList_.clear();
    fixedList_.clear();
    startHoles_ = updateHoles_ = lateHoles_ = fixedHoles_ = 0;
}

// ---- life-cycle -----------------------------------------------------------------------

void World::CallSafely(Behaviour& b, void (Behaviour::*fn)(), const char* what) {
    Guarded(what, &b, [&] { (b.*fn)(); });
}

void World::Awaken(Behaviour& b) {
    // Set before the call, so an Awake that toggles `enabled` does not get back here, and kept if
    // Awake throws. It also decides later whether OnDestroy is called.
    b.awoken_ = true;
    CallSafely(b, &Behaviour::Awake, "Awake");
}

namespace {
void CompactList(std::vector<Behaviour*>& list, size_t& holes, int Behaviour::*slot);
}  // namespace

// Enters the behaviour into the frame lists its frameCallbacks_ bits ask for. A slot of -1 means
// not listed, so registering twice adds nothing.
void World::RegisterFrame(Behaviour& b) {
    // Objects switched off and on again between two frames leave holes that only the frame
    // walks would drop: drop them here too, so the lists keep their size (and storage).
    CompactLists();
    if ((b.frameCallbacks_ & Behaviour::kUpdate) && b.updateSlot_ < 0) {
        b.updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&b);
    }
    if ((b.frameCallbacks_ & Behaviour::kLateUpdate) && b.lateSlot_ < 0) {
        b.lateSlot_ = static_cast<int>(lateList_.size());
        lateList_.push_back(&b);
    }
    if ((b.frameCallbacks_ & Behaviour::kFixedUpdate) && b.fixedSlot_ < 0) {
        b.fixedSlot_ = static_cast<int>(fixedList_.size());
        fixedList_.push_back(&b);
    }
}

// A behaviour that has not started goes to the start list and reaches the frame lists through
// RunStart; one that has started goes straight back to them, without a second Start.
void World::Live(Behaviour& b) {
    b.live_ = true;
    if (!b.started_) {
        if (b.startSlot_ < 0) {
            // The same for objects switched off and on before their first frame.
            if (!iteratingStart_) CompactList(startList_, startHoles_, &Behaviour::startSlot_);
            b.startSlot_ = static_cast<int>(startList_.size());
            startList_.push_back(&b);
        }
    } else {
        RegisterFrame(b);
    }
}

// Writes null instead of erasing: this takes constant time, leaves the slots of other behaviours
// valid and lets a running walk keep its index. The hole counts tell CompactList when packing pays
// off.
void World::ForgetBehaviour(Behaviour& b) {
    if (b.startSlot_ >= 0) {
        startList_[b.startSlot_] = nullptr;
        b.startSlot_ = -1;
        ++startHoles_;
    }
    if (b.updateSlot_ >= 0) {
        updateList_[b.updateSlot_] = nullptr;
        b.updateSlot_ = -1;
        ++updateHoles_;
    }
    if (b.lateSlot_ >= 0) {
        lateList_[b.lateSlot_] = nullptr;
        b.lateSlot_ = -1;
        ++lateHoles_;
    }
    if (b.fixedSlot_ >= 0) {
        fixedList_[b.fixedSlot_] = nullptr;
        b.fixedSlot_ = -1;
        ++fixedHoles_;
    }
}

void World::Unlive(Behaviour& b) {
    b.live_ = false;
    ForgetBehaviour(b);
}

// On an inactive object nothing happens yet; Activate awakens the component later. The Ref is
// needed because Awake may destroy the component, and the live_ test because Awake may already
// have enabled it through OnBehaviourEnabledChanged.
void World::OnComponentAdded(Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    GameObject* go = c.gameObject_;
    if (!b || !go->activeInHierarchy_) return;
    Ref<Behaviour> alive(b);
    Awaken(*b);
    if (alive && b->enabled_ && !b->live_ && go->activeInHierarchy_) {
        Live(*b);
        CallSafely(*b, &Behaviour::OnEnable, "OnEnable");
    }
}

// While the object is inactive the changed flag is simply left for Activate to read. On an active
// object, live_ records what was last announced, so setting the same value again calls nothing.
void World::OnBehaviourEnabledChanged(Behaviour& b) {
    GameObject* go = b.gameObject_;
    if (!go->activeInHierarchy_ || b.isBeingDestroyed()) return;
    if (b.enabled_ && !b.live_) {
        Ref<Behaviour> alive(&b);
        // Not yet awoken on an active object happens when an earlier behaviour's call-back enables
        // a later one during Activate. That walk then finds it awoken and live and does not repeat
        // the calls.
        if (!b.awoken_) Awaken(b);
        if (!alive || !b.enabled_ || b.live_ || !go->activeInHierarchy_) return;
        Live(b);
        CallSafely(b, &Behaviour::OnEnable, "OnEnable");
    } else if (!b.enabled_ && b.live_) {
        Unlive(b);
        CallSafely(b, &Behaviour::OnDisable, "OnDisable");
    }
}

namespace {
// One walk's share of a scratch stack: the entries from `base` on, dropped when it ends.
template <class T>
class ScratchFrame {
  public:
    explicit ScratchFrame(std::vector<Ref<T>>& stack) : stack_(stack), base_(stack.size()) {}
    ScratchFrame(const ScratchFrame&) = delete;
    ScratchFrame& operator=(const ScratchFrame&) = delete;
    // Nested walks end before the outer one, so whatever lies from base_ on at this point belongs
    // to this frame. The vector keeps its storage for the next walk.
    ~ScratchFrame() { stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end()); }
    size_t base() const { return base_; }

  private:
    std::vector<Ref<T>>& stack_;
    size_t base_;
};

void PushBehaviours(const GameObject& go, std::vector<Ref<Behaviour>>& out) {
    for (int i = 0; i < go.componentCount(); ++i)
        if (auto* b = detail::CastComponent<Behaviour>(go.GetComponentAt(i))) out.emplace_back(b);
}

void PushChildren(const GameObject& go, std::vector<Ref<GameObject>>& out) {
    for (int i = 0; i < go.childCount(); ++i) out.emplace_back(go.GetChildObject(i));
}
}  // namespace

void World::OnActivated(GameObject& go) {
    Activate(go);
}
void World::OnDeactivated(GameObject& go) {
    Deactivate(go);
}

// The object just became active in the hierarchy: Awake and OnEnable its behaviours,
// then its active children. Call-backs may destroy, deactivate or add anything; the walk
// re-checks after each one.
// The walks take the components and children present at their start, so one that removes
// itself (or another) does not make the next be skipped; each gets its call once, if alive
// and still here. An object being destroyed is never activated again.
void World::Activate(GameObject& go) {
    if (go.activeInHierarchy_ || !go.activeSelf_ || go.beingDestroyed_) return;
    // Set before the call-backs: components and children that they add see an active object and
    // activate themselves through OnComponentAdded or AddChild, though they are not in the
    // snapshot below.
    go.activeInHierarchy_ = true;
    Ref<GameObject> self(&go);
    ScratchFrame<Behaviour> behaviours(behaviourScratch_);
    PushBehaviours(go, behaviourScratch_);
    for (size_t i = behaviours.base(), end = behaviourScratch_.size(); i < end; ++i) {
        // Read by index after each call-back: nested walks may grow the stack (and move
        // it), but leave this frame's slots as they were.
        Behaviour* b = behaviourScratch_[i].get();
        if (!b || b->gameObject_ != &go) continue;
        // Disabled behaviours are awoken too; `enabled_` only decides about going live and
        // OnEnable.
        if (!b->awoken_) Awaken(*b);
        if (!self || !go.activeInHierarchy_) return;
        // The Ref in the slot is tested again because Awake may have destroyed `b` while the
        // object itself survived.
        if (behaviourScratch_[i] && b->enabled_ && !b->live_) {
            Live(*b);
            CallSafely(*b, &Behaviour::OnEnable, "OnEnable");
            if (!self || !go.activeInHierarchy_) return;
        }
    }
    // Taken after the behaviours ran, so children added by Awake are included; those already
    // active return at once from Activate.
    ScratchFrame<GameObject> children(childScratch_);
    PushChildren(go, childScratch_);
    for (size_t i = children.base(), end = childScratch_.size(); i < end; ++i) {
        GameObject* child = childScratch_[i].get();
        if (child && child->parent_ == &go && child->activeSelf_) Activate(*child);
        if (!self || !go.activeInHierarchy_) return;
    }
}

// Runs the object's own behaviours before its children. The flag drops first, so enabling a
// behaviour from OnDisable has no effect until the object is active again.
void World::Deactivate(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    go.activeInHierarchy_ = false;
    Ref<GameObject> self(&go);
    ScratchFrame<Behaviour> behaviours(behaviourScratch_);
    PushBehaviours(go, behaviourScratch_);
    for (size_t i = behaviours.base(), end = behaviourScratch_.size(); i < end; ++i) {
        Behaviour* b = behaviourScratch_[i].get();
        if (!b || b->gameObject_ != &go) continue;
        if (b->live_) {
            Unlive(*b);
            CallSafely(*b, &Behaviour::OnDisable, "OnDisable");
            // Active again means a call-back reactivated the object: that newer walk decides the
            // state, and going on would switch parts of it off.
            if (!self || go.activeInHierarchy_) return;
        }
        // Sent to disabled behaviours as well, unlike OnDisable, provided that OnDisable did not
        // destroy this one.
        if (behaviourScratch_[i])
            CallSafely(*b, &Behaviour::OnHierarchyDeactivated, "OnHierarchyDeactivated");
        if (!self || go.activeInHierarchy_) return;
    }
    ScratchFrame<GameObject> children(childScratch_);
    PushChildren(go, childScratch_);
    for (size_t i = children.base(), end = childScratch_.size(); i < end; ++i) {
        if (GameObject* child = childScratch_[i].get(); child && child->parent_ == &go)
            Deactivate(*child);
        if (!self || go.activeInHierarchy_) return;
    }
}

// ---- frame phases ---------------------------------------------------------------------

void World::RunStart() {
    iteratingStart_ = true;
    // The size is read anew each time, so a behaviour that goes live during a Start is started in
    // this same call. With 3 entries, an object created by the second adds a fourth, which this
    // loop still reaches.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Behaviour* b = startList_[i];
        if (!b) continue;
        // The entry is cleared and started_ set before Start runs, so a behaviour that switches
        // itself off and on there goes to the frame lists and is not queued again.
        startList_[i] = nullptr;
        b->startSlot_ = -1;
        b->started_ = true;
        // Registered before Start, so that a Start which disables its own behaviour takes it out
        // of the frame lists again through Unlive.
        RegisterFrame(*b);
        CallSafely(*b, &Behaviour::Start, "Start");
    }
    startList_.clear();
    startHoles_ = 0;
    iteratingStart_ = false;
}

void World::RunUpdate() {
    RunFrameList(updateList_, iteratingUpdate_, &Behaviour::Update, "Update");
}

void World::RunLateUpdate() {
    RunFrameList(lateList_, iteratingLate_, &Behaviour::LateUpdate, "LateUpdate");
}

void World::RunFixedUpdate() {
    RunFrameList(fixedList_, iteratingFixed_, &Behaviour::FixedUpdate, "FixedUpdate");
}

// Calls `fn` on every behaviour listed when the walk begins (those added during it run next
// frame); a failing call-back is logged and the walk goes on with the next one.
void World::RunFrameList(std::vector<Behaviour*>& list, bool& iterating, void (Behaviour::*fn)(),
                         const char* what) {
    // Holds back CompactLists, so the list cannot shrink below `n` or shift under the index;
    // additions go past `n`.
    iterating = true;
    constexpr size_t kFramePrefetch = 4;
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        // One try block covers a run of calls instead of one per call. If entry 2 of 5 throws, it
        // is logged, `i` becomes 3 and the block is entered again for 3 and 4.
        try {
            for (; i < n; ++i) {
                // The call reads the behaviour's vtable and then its own state, which starts
                // past the base's two lines: a list of a thousand scattered objects waits
                // on each but for this.
                if (i + kFramePrefetch < n)
                    if (const Behaviour* ahead = list[i + kFramePrefetch]) {
                        __builtin_prefetch(ahead);
                        __builtin_prefetch(reinterpret_cast<const char*>(ahead) +
                                           sizeof(Behaviour));
                    }
                if (Behaviour* b = list[i]) (b->*fn)();
            }
        } catch (const std::exception& e) {
            // Reads the slot again: if the call-back switched its behaviour off before throwing,
            // the slot is null and the log shows '?' for the name.
            LogFailure(what, list[i], e.what());
            ++i;
        } catch (...) {
            LogFailure(what, list[i], "unknown exception");
            ++i;
        }
    }
    iterating = false;
    CompactLists();
}

namespace {
// Packs entries in order and writes their new index through `slot`, the member belonging to this
// list. With 100 entries, 24 holes leave it alone (96 < 100) and 25 pack it.
void CompactList(std::vector<Behaviour*>& list, size_t& holes, int Behaviour::*slot) {
    // Lazily: only once a good share of the list is holes.
    if (holes == 0 || holes * 4 < list.size()) return;
    size_t out = 0;
    for (Behaviour* b : list) {
        if (!b) continue;
        b->*slot = static_cast<int>(out);
        list[out++] = b;
    }
    list.resize(out);
    holes = 0;
}
}  // namespace

// One running frame walk holds back all three lists; RunFrameList calls this again after clearing
// its own flag.
void World::CompactLists() {
    if (iteratingUpdate_ || iteratingLate_ || iteratingFixed_) return;
    CompactList(updateList_, updateHoles_, &Behaviour::updateSlot_);
    CompactList(lateList_, lateHoles_, &Behaviour::lateSlot_);
    CompactList(fixedList_, fixedHoles_, &Behaviour::fixedSlot_);
}

size_t World::updateCount() const {
    size_t n = 0;
    for (Behaviour* b : updateList_) n += b != nullptr;
    return n;
}

// Collects the live behaviours first and calls them afterwards, so call-backs may change the tree
// freely. One that dies or is switched off before its turn is skipped, and one that goes live
// meanwhile gets no call.
void World::BroadcastApplicationPause(bool paused) {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(true, [&](GameObject& go) {
        for (auto& c : go.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) targets.emplace_back(b);
    });
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->live_)
            Guarded("OnApplicationPause", b, [&] { b->OnApplicationPause(paused); });
}

void World::BroadcastApplicationFocus(bool focused) {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(true, [&](GameObject& go) {
        for (auto& c : go.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) targets.emplace_back(b);
    });
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->live_)
            Guarded("OnApplicationFocus", b, [&] { b->OnApplicationFocus(focused); });
}

void World::BroadcastApplicationQuit() {
    std::vector<Ref<Behaviour>> targets;
    ForEachObject(true, [&](GameObject& go) {
        for (auto& c : go.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) targets.emplace_back(b);
    });
    for (auto& r : targets)
        if (Behaviour* b = r.get(); b && b->live_)
            CallSafely(*b, &Behaviour::OnApplicationQuit, "OnApplicationQuit");
}

// ---- destruction ----------------------------------------------------------------------

void World::QueueDestroy(Object* obj, float delay) {
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        CoreLog()->error("cannot destroy the Transform of '{}': destroy its GameObject instead",
                         t->name());
        return;
    }
    destroyQueue_.push_back({Ref<Object>(obj), time_ + std::max(0.0f, delay)});
}

void World::RunDestroyQueue() {
    // Goes by index and rereads the size, since OnDestroy may queue more; those already due are
    // destroyed in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > time_) continue;
        Ref<Object> target = std::move(destroyQueue_[i].obj);
        destroyQueue_[i].obj.reset();
        if (Object* o = target.get()) DestroyNow(o);
    }
    // An empty Ref marks both the entries handled above and those whose object is gone for other
    // reasons.
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return !p.obj; });
}

// Destroys at once from outside, but inside another destruction it just lists the object, which
// then stays alive until the outermost call drains the list. This keeps objects whose call-backs
// are on the stack from being freed. Null and objects already being destroyed are ignored.
void World::DestroyNow(Object* obj) {
    if (!obj || obj->beingDestroyed_) return;
    if (destroyDepth_ > 0) {
        deferredImmediate_.emplace_back(obj);
        return;
    }
    {
        // Restored on every path, or nothing would ever be destroyed again.
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(d) { ++depth; }
            ~Depth() { --depth; }
        } depth(destroyDepth_);
        Guarded("Destroy", obj, [&] {
            if (auto* go = dynamic_cast<GameObject*>(obj)) {
                DestroyTree(*go);
            } else if (auto* c = dynamic_cast<Component*>(obj)) {
                if (dynamic_cast<Transform*>(c))
                    CoreLog()->error(
                        "cannot destroy the Transform of '{}': destroy its GameObject instead",
                        c->name());
                else
                    DestroyComponent(*c);
            }
        });
    }
    // draining_ lets the outermost call alone empty the lists. The calls below run at depth 0 and
    // so destroy at once, while requests from their call-backs are appended and picked up by the
    // same loop.
    if (destroyDepth_ == 0 && !draining_) {
        draining_ = true;
        struct Drained {
            bool& flag;
            ~Drained() { flag = false; }
        } drained{draining_};
        for (size_t i = 0; i < deferredImmediate_.size(); ++i) {
            // A copy, because the vector may grow and move during DestroyNow. An object listed
            // twice goes once: the second Ref reads null.
            Ref<Object> next = deferredImmediate_[i];
            if (Object* o = next.get()) DestroyNow(o);
        }
        deferredImmediate_.clear();
        // Unloads asked for during the destruction; each may queue more of both.
        for (size_t i = 0; i < deferredUnloads_.size(); ++i) {
            SceneData* d = FindSceneData(deferredUnloads_[i]);
            if (!d) continue;
            if (CanUnload(*d))
                UnloadNow(d->handle);
            else
                CoreLog()->error("cannot unload scene '{}': it is the only loaded scene", d->name);
            // Call-backs run by UnloadNow may have deferred more objects; with draining_ set, no
            // inner call empties the list for them.
            for (size_t j = 0; j < deferredImmediate_.size(); ++j) {
                Ref<Object> next = deferredImmediate_[j];
                if (Object* o = next.get()) DestroyNow(o);
            }
            deferredImmediate_.clear();
        }
        deferredUnloads_.clear();
    }
}

// Order is the object's components, then the children, then the object's own destroy callbacks.
// OnDestroy goes just to behaviours that were awoken, so an object that was never active gets
// none. Nothing is freed here: destroys asked for by the hooks are deferred while destroyDepth_ is
// above 0.
void World::CallDestroyHooks(GameObject& go) {
    Ref<GameObject> self(&go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_)
            CallSafely(*b, &Behaviour::OnDestroy, "OnDestroy");
        c->RunDestroyCallbacks();
        if (!self) return;
    }
    // Drops the null holes, as the loop below dereferences the entries directly.
    go.TidyChildren();
    for (size_t i = 0; i < go.children_.size(); ++i) {
        CallDestroyHooks(*go.children_[i]);
        if (!self) return;
    }
    go.RunDestroyCallbacks();
}

// Four steps in a fixed order: mark the whole tree, switch it off, run the destroy hooks, then
// take it out of its owner and free it. Marking first makes destroy requests for parts of the tree
// no-ops and keeps Activate from waking them, while the hooks still see the tree in place.
void World::DestroyTree(GameObject& go) {
    struct Mark {
        static void Go(GameObject& g) {
            g.beingDestroyed_ = true;
            for (auto& c : g.components_) c->beingDestroyed_ = true;
            for (auto& child : g.children_)
                if (child) Go(*child);
        }
    };
    Mark::Go(go);
    if (go.activeInHierarchy_) Deactivate(go);
    CallDestroyHooks(go);
    std::unique_ptr<GameObject> owned =
        go.parent_ ? DetachChild(*go.parent_, go) : DetachRoot(go);
    // `owned` frees the tree here; Refs to any part of it now read null.
}

// The single-component counterpart of DestroyTree: OnDisable if live, OnDestroy if awoken, then
// the destroy callbacks, with the component still attached throughout.
void World::DestroyComponent(Component& c) {
    c.beingDestroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        if (b->live_) {
            Unlive(*b);
            CallSafely(*b, &Behaviour::OnDisable, "OnDisable");
        }
        if (b->awoken_) CallSafely(*b, &Behaviour::OnDestroy, "OnDestroy");
    }
    c.RunDestroyCallbacks();
    GameObject* go = c.gameObject_;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Moved out first, so the component's destructor runs after the list has closed the gap.
        auto owned = std::move(*it);
        list.erase(it);
    }
}

// ---- cloning --------------------------------------------------------------------------

std::unique_ptr<GameObject> World::CloneTree(const GameObject& src, GameObject* parent,
                                             CloneContext& ctx) {
    auto transformCopy = src.transform_->Clone();
    auto* t = dynamic_cast<Transform*>(transformCopy.get());
    if (!t) throw std::logic_error("cannot clone the Transform of '" + src.name() + "'");
    // Ownership passes to `t` only after the cast succeeded; on a failed cast transformCopy still
    // frees the clone.
    transformCopy.release();
    auto copy = std::unique_ptr<GameObject>(
        new GameObject(*this, src.name(), std::unique_ptr<Transform>(t)));
    copy->parent_ = parent;
    copy->activeSelf_ = src.activeSelf_;
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    ctx.Add(&src, copy.get());
    ctx.Add(src.transform_, copy->transform_);
    const detail::ReflectiveCloning& reflective = detail::GetReflectiveCloning();
    copy->components_.reserve(src.components_.size());
    // Starts at 1 because entry 0 is the Transform, which was cloned above and given to the new
    // object.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component* original = src.components_[i].get();
        auto c = original->Clone();
        bool byFields = false;
        if (!c && reflective.make) {
            c = reflective.make(*original);
            byFields = c != nullptr;
        }
        if (!c)
            throw std::logic_error("cannot clone the component " + DemangledName(*original) +
                                   " on '" + src.name() +
                                   "': its type is neither copyable nor registered for "
                                   "reflection, and it has no Clone()");
        c->gameObject_ = copy.get();
        ctx.Add(original, c.get());
        Component* raw = c.get();
        copy->components_.push_back(std::move(c));
        if (byFields) {
            auto* from = dynamic_cast<const Behaviour*>(original);
            // The field is set directly, so no enable or disable call-back runs on a half-built
            // copy.
            if (auto* to = dynamic_cast<Behaviour*>(raw); from && to) to->enabled_ = from->enabled_;
            reflective.copyFields(*original, *raw);
        }
    }
    // Removes holes, so the children can be dereferenced below and the copy's slots run without
    // gaps.
    src.TidyChildren();
    copy->children_.reserve(src.children_.size());
    for (auto& child : src.children_) {
        copy->children_.push_back(CloneTree(*child, copy.get(), ctx));
        copy->children_.back()->rootSlot_ = copy->children_.size() - 1;
    }
    return copy;
}

// Copies the tree, remaps its references and only then adds it to the world, so Awake on the copy
// sees finished objects. May return null, when the copy's own call-backs destroy it.
GameObject* World::Clone(const GameObject& original, Transform* parent, bool keepWorld,
                         const Component* pick, Component** picked) {
    if (picked) *picked = nullptr;
    GameObject* under = parent ? parent->gameObject() : nullptr;
    if (under && !FitsUnder(under, original))
        throw std::length_error("cannot clone '" + original.name() + "' under '" + under->name() +
                                "': the hierarchy would be deeper than " +
                                std::to_string(GameObject::kMaxDepth) + " levels");
    CloneContext ctx;
    auto copy = CloneTree(original, nullptr, ctx);
    copy->SetName(original.name() + "(Clone)");
    if (keepWorld) {
        // Written while the copy has no parent, where local and world are the same. An original at
        // local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) gives the copy (11, 0,
        // 0). Scale keeps its local value.
        copy->transform_->SetLocalPosition(original.transform_->position());
        copy->transform_->SetLocalRotation(original.transform_->rotation());
    }
    struct Remap {
        static void Go(GameObject& g, const CloneContext& ctx) {
            const auto remap = detail::GetReflectiveCloning().remap;
            for (auto& c : g.components_) {
                if (remap) remap(*c, ctx);
                c->OnAfterClone(ctx);
            }
            for (auto& child : g.children_) Go(*child, ctx);
        }
    };
    // Needs the complete context, since a component may refer to a part of the tree that was
    // cloned after it.
    Remap::Go(*copy, ctx);
    // Its Awake may destroy the clone (a singleton guard): hand back only what lives.
    Ref<GameObject> alive(copy.get());
    Ref<Component> pickedAlive;
    if (pick) pickedAlive = Ref<Component>(dynamic_cast<Component*>(ctx.Map(pick)));
    // A component mapped to itself has no copy in this tree, so `picked` becomes null instead of
    // pointing into the original.
    if (pick && pickedAlive.get() == pick) pickedAlive.reset();
    if (under)
        AddChild(*under, std::move(copy));
    else
        AddRoot(std::move(copy), activeScene_);
    if (picked) *picked = alive ? pickedAlive.get() : nullptr;
    return alive.get();
}

}  // namespace eng
