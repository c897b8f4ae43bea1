#pragma once
// Component: a part attached to one GameObject, owned by it. Instantiate copies
// components through Clone(): AddComponent<T> registers copy construction for copyable
// types, so a component's serialised state is whatever its copy constructor copies.
// A component that cannot be copied is cloned as a template is instantiated when its type
// is registered for reflection: a new one of its type, its registered fields copied (run-
// time state such as subscriptions, routines and tweens starts fresh). Either way the
// registered reference fields of every clone are re-pointed into the cloned tree. Override
// Clone() to do it differently, and OnAfterClone to re-point references the tables do not
// list. A type neither copyable nor registered cannot be cloned (a logic_error names it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {

class GameObject;
class Transform;
class Component;

// Maps objects of an original tree to their clones during Instantiate; objects outside
// the cloned tree map to themselves.
class CloneContext {
  public:
    Object* Map(const Object* original) const {
        auto it = map_.find(original);
        return it != map_.end() ? it->second : const_cast<Object*>(original);
    }
    template <class T>
    T* Map(const T* original) const {
        return static_cast<T*>(Map(static_cast<const Object*>(original)));
    }
    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        return Ref<T>(Map(original.get()));
    }
    void Add(const Object* original, Object* clone) { map_[original] = clone; }

  private:
    std::unordered_map<const Object*, Object*> map_;
};

namespace detail {
// How the reflection kit clones components (installed by it; core does not depend on it).
struct ReflectiveCloning {
    // A new, detached component of the original's registered type; null when its type is
    // not registered or cannot be made by name.
    std::unique_ptr<Component> (*make)(const Component& original) = nullptr;
    // Copies the registered fields of `original` into `copy` (already on its object).
    void (*copyFields)(const Component& original, Component& copy) = nullptr;
    // Re-points the registered reference fields of a clone into the cloned tree.
    void (*remap)(Component& clone, const CloneContext& context) = nullptr;
};
void SetReflectiveCloning(const ReflectiveCloning& cloning);
const ReflectiveCloning& GetReflectiveCloning();
}  // namespace detail

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A component carries its object's name and tag.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // A detached copy of this component's state, or nullptr when it cannot be copied.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on the clone once the whole tree is copied, before Awake.
    virtual void OnAfterClone(const CloneContext&) {}

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // Set by AddComponent<T>; factories that build components by type name may set it too.
    void SetCloner(Cloner cloner) { cloner_ = cloner; }

  protected:
    Component() = default;
    Component(const Component& other);

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
};

namespace detail {
// dynamic_cast<T*>(c), kept per dynamic type: a type's answer (where its T part lies, or
// that it has none) never changes, while a plain dynamic_cast compares type names along
// the hierarchy at every call, and components are looked up by type every frame. One
// table per thread for every (dynamic type, T) pair met; a clash only costs a cast.
struct CastMemoEntry {
    const std::type_info* type = nullptr;
    const void* target = nullptr;  // &kCastTarget<T>
    std::ptrdiff_t offset = 0;     // kNoCast: not a T
};
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
inline constexpr int kCastMemoBits = 9;
inline thread_local CastMemoEntry tCastMemo[1 << kCastMemoBits];
template <class T>
inline constexpr char kCastTarget = 0;

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        const void* target = &kCastTarget<T>;
        const std::uint64_t mixed =
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) *
             0x9E3779B97F4A7C15ull) ^
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target)) *
             0xC2B2AE3D27D4EB4Full);
        CastMemoEntry& e = tCastMemo[mixed >> (64 - kCastMemoBits)];
        if (e.type == type && e.target == target) {
            return e.offset == kNoCast
                       ? nullptr
                       : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        }
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.target = target;
        e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNoCast;
        return t;
    }
}
}  // namespace detail

}  // namespace eng

// Behaviour and GameObject complete the picture (and define the templates above).
#include "platform/core/behaviour.h"
