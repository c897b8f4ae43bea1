/*
 * Builds game objects, hands their ownership to a parent or to the active scene, and looks them up
 * by name, path or tag. Creation and lookup go through the current World, but creation throws
 * without one while lookup finds nothing. Activation and added components are recorded here first
 * and then reported to the World, which reacts to the new state.
 */
#include "platform/core/game_object.h"

#include <stdexcept>

#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace eng {

namespace {
World& RequireWorld() {
    World* w = World::Current();
    if (!w)
        throw std::logic_error("no World on this thread: make a Runtime before creating objects");
    return *w;
}
}  // namespace

GameObject::GameObject(World& world, std::string name, bool rect)
    : GameObject(world, std::move(name),
                 rect ? std::unique_ptr<Transform>(std::make_unique<RectTransform>())
                      : std::make_unique<Transform>()) {}

GameObject::GameObject(World& world, std::string name, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), world_(&world) {
    // The raw pointer is taken before ownership moves into components_. The Transform goes in
    // first, which is what lets the destructor's back-to-front removal destroy it last.
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components newest first, the Transform last.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

// Closes the gaps left by null children while keeping their order, and renumbers rootSlot_ to
// match. With A, null, B the loop leaves A in slot 0, moves B to slot 1 and trims the list to two.
void GameObject::TidyChildrenNow() const {
    size_t out = 0;
    for (auto& c : children_) {
        if (!c) continue;
        c->rootSlot_ = out;
        if (&children_[out] != &c) children_[out] = std::move(c);
        ++out;
    }
    children_.resize(out);
    childHoles_ = 0;
}

RectTransform* GameObject::rectTransform() const {
    return transform_->isRect() ? static_cast<RectTransform*>(transform_) : nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Make(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return Make(std::move(name), parent, true);
}

GameObject* GameObject::Make(std::string name, Transform* parent, bool rect) {
    World& world = RequireWorld();
    GameObject* go = nullptr;
    // A parent Transform that is not attached to an object counts as no parent, so the new object
    // becomes a root of the active scene.
    if (parent && parent->gameObject()) {
        // Born under the parent: local values are the identity.
        GameObject* p = parent->gameObject();
        auto made = std::unique_ptr<GameObject>(new GameObject(world, std::move(name), rect));
        go = made.get();
        world.AddChild(*p, std::move(made));
    } else {
        auto made = std::unique_ptr<GameObject>(new GameObject(world, std::move(name), rect));
        go = made.get();
        world.AddRoot(std::move(made), world.activeScene().handle());
    }
    return go;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes: now is false, equals activeInHierarchy_,
    // and the World hears nothing. A root counts as having an active parent.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    if (now)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
}

Scene GameObject::scene() const {
    // The handle is read from the topmost ancestor, so the answer for a child is its root's scene.
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return Scene(world_, g->sceneHandle_);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    // This also catches types derived from Transform, such as RectTransform. It throws before the
    // component is attached, so the object is left unchanged.
    if (dynamic_cast<Transform*>(component.get()))
        throw std::logic_error("an object has exactly one Transform; '" + name() +
                               "' already has it");
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Call-backs run by the World may destroy the new component. The weak handle then reads null,
    // so the caller gets nullptr instead of a dangling pointer.
    Ref<Component> alive(raw);
    world_->OnComponentAdded(*raw);
    return alive.get();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* w = World::Current();
    if (!w || nameOrPath.empty()) return nullptr;
    GameObject* found = nullptr;
    // A slash switches to path lookup. For "/UI/Panel/Ok" the leading slash is dropped, roots
    // named "UI" are tried, and "Panel/Ok" is resolved below each by Transform::Find.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        w->ForEachObject(true, [&](GameObject& go) {
            if (found || go.parentObject() || go.name() != head) return;
            Transform* t = rest.empty() ? go.transform() : go.transform()->Find(rest);
            // An inactive target does not end the search, so a later root with the same name can
            // still supply an active one.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        });
        return found;
    }
    // Without a slash the name may match at any depth. Once found is set, the remaining visits do
    // nothing, so the first match in the World's order wins.
    w->ForEachObject(true, [&](GameObject& go) {
        if (!found && go.name() == nameOrPath && go.activeInHierarchy()) found = &go;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    GameObject* found = nullptr;
    if (w)
        w->ForEachObject(true, [&](GameObject& go) {
            // Activity is tested before the tag, so inactive objects are skipped even when their
            // tag matches.
            if (!found && go.activeInHierarchy() && go.CompareTag(tag)) found = &go;
        });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (World* w = World::Current())
        w->ForEachObject(true, [&](GameObject& go) {
            if (go.activeInHierarchy() && go.CompareTag(tag)) out.push_back(&go);
        });
    return out;
}

}  // namespace eng
