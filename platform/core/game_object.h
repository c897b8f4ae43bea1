#pragma once
// GameObject: a node of the scene tree. It owns its components (the Transform first) and
// its children; a scene owns its root objects. Active state: activeSelf is the object's
// own flag, activeInHierarchy is true when it and every parent are active; behaviours get
// OnEnable/OnDisable as that changes. Create objects with GameObject::Create (plain
// Transform) or CreateUI (RectTransform); they go into the active scene of the current
// World unless given a parent.
// Hierarchies are at most kMaxDepth levels deep (a root is level 1), so every walk over
// them stays within the stack: creating, cloning or parenting past it is refused.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/message.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace eng {

class RectTransform;
class Transform;
class World;

class GameObject final : public Object {
  public:
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    static GameObject* CreateUI(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object with this name, or with this slash path from a root ("a/b").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    static constexpr int kMaxDepth = 1000;

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;  // null for a plain Transform

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Scene scene() const;
    World& world() const { return *world_; }

    // Adds a T built from `args`; Awake (and OnEnable) run at once when the object is
    // active in the hierarchy. Null when the component was destroyed during them.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds an already built component (factories by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Messages by method name (message.h). True when some component took it.
    bool SendMessage(std::string_view method,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    template <class V>
    bool SendMessage(std::string_view method, V&& argument,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        std::any a = detail::MessageArgument(std::forward<V>(argument));
        return DeliverMessage(method, &a, options, false);
    }
    bool BroadcastMessage(std::string_view method,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    template <class V>
    bool BroadcastMessage(std::string_view method, V&& argument,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        std::any a = detail::MessageArgument(std::forward<V>(argument));
        return DeliverMessage(method, &a, options, true);
    }
    bool DeliverMessage(std::string_view method, const std::any* argument,
                        SendMessageOptions options, bool broadcast);

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_.at(index).get(); }

    // Hierarchy, as the Transform presents it.
    GameObject* parentObject() const { return parent_; }
    int childCount() const {
        TidyChildren();
        return static_cast<int>(children_.size());
    }
    GameObject* GetChildObject(int index) const {
        TidyChildren();
        return children_.at(index).get();
    }

  private:
    friend class World;
    friend class Transform;
    friend class Scene;
    GameObject(World& world, std::string name, bool rect);
    GameObject(World& world, std::string name, std::unique_ptr<Transform> transform);
    static GameObject* Make(std::string name, Transform* parent, bool rect);

    World* world_;
    GameObject* parent_ = nullptr;
    int sceneHandle_ = 0;  // for roots
    // Index in its scene's roots (kept exact) or in its parent's children (a hint).
    size_t rootSlot_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Destroyed children leave null holes (never last) until the list is next read or
    // enough gather: destroying N children of one object stays linear.
    void TidyChildren() const {
        if (childHoles_ > 0) TidyChildrenNow();
    }
    void TidyChildrenNow() const;
    mutable std::vector<std::unique_ptr<GameObject>> children_;
    mutable size_t childHoles_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

namespace detail {
template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>,
                  "AddComponent<T> needs T derived from eng::Component");
    static_assert(!std::is_base_of_v<Transform, T>,
                  "an object has exactly one Transform; use CreateUI for a RectTransform");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) c->SetCloner(&detail::CloneAs<T>);
    if constexpr (std::is_base_of_v<Behaviour, T>)
        c->SetFrameCallbacks(detail::FrameCallbacksOf<T>());
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(std::move(c))));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    // Disabled behaviours count; only inactive objects are skipped.
    if (auto* t = GetComponent<T>()) return t;
    TidyChildren();
    for (auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    TidyChildren();
    for (auto& child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!includeInactive && !go->activeInHierarchy_) continue;
        auto mine = go->GetComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
    }
    return out;
}

// Component pass-throughs.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                       : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace eng

#include "platform/core/world.h"
