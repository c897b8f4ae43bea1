#pragma once
// MonoSingleton<T>: base of the components that exist at most once at a time and are
// reached from anywhere through T::inst(). A class X derives from MonoSingleton<X>.
//  - inst(): the cached instance; else the first active, enabled T in the loaded scenes;
//    else a new object named after the class carrying a new T. It is cached, its object
//    activated and the component enabled.
//  - Awake (the creation hook) caches the first T; a second live T logs
//    "Multiple <Class> in scene. please fix it.", disables itself and is destroyed.
//    Subclasses call MonoSingleton<X>::Awake() first and may skip their own set-up when
//    !isInstance().
//  - OnDestroy (the destruction hook) releases the cache when it is the cached one.
// The cache belongs to the current Runtime: a new run starts with no instances.
// Frame-loop only.
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class Runtime;
}

namespace Brevik::Util {

namespace detail {

// The per-run cache of scene singletons, one per concrete type.
class SingletonRegistry {
  public:
    // Of Runtime::Current() (made on first use); std::logic_error without a Runtime.
    static SingletonRegistry& Current();
    // Of Runtime::Current() when it exists, else nullptr (never creates it).
    static SingletonRegistry* Find();

    eng::Component* Get(std::type_index type) const;
    void Set(std::type_index type, eng::Component* instance);
    // Releases the entry when it is `instance`.
    void Release(std::type_index type, const eng::Component* instance);

    // "Multiple <Class> in scene. please fix it."; disables the duplicate and, while the
    // application runs, destroys it.
    static void RejectDuplicate(const std::string& className, eng::Behaviour& duplicate);
    // The class name without its namespaces.
    static std::string ClassName(std::type_index type);

  private:
    std::unordered_map<std::type_index, eng::Ref<eng::Component>> instances_;
};

}  // namespace detail

template <class T>
class MonoSingleton : public eng::MonoBehaviour {
  public:
    static T* inst();
    static bool Exist();

    void Awake() override;
    void OnDestroy() override;

  protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) = default;

    // Whether this component is the cached instance of its class.
    bool isInstance() const;
};

template <class T>
T* MonoSingleton<T>::inst() {
    auto& registry = detail::SingletonRegistry::Current();
    const std::type_index type(typeid(T));
    if (auto* cached = registry.Get(type)) return static_cast<T*>(cached);
    T* found = eng::Object::FindObjectOfType<T>();
    if (found == nullptr) {
        eng::GameObject* go = eng::GameObject::Create(detail::SingletonRegistry::ClassName(type));
        found = go->AddComponent<T>();
    }
    registry.Set(type, found);
    found->gameObject()->SetActive(true);
    found->SetEnabled(true);
    return found;
}

template <class T>
bool MonoSingleton<T>::Exist() {
    const auto* registry = detail::SingletonRegistry::Find();
    return registry != nullptr && registry->Get(std::type_index(typeid(T))) != nullptr;
}

template <class T>
void MonoSingleton<T>::Awake() {
    auto& registry = detail::SingletonRegistry::Current();
    const std::type_index type(typeid(T));
    eng::Component* cached = registry.Get(type);
    if (cached == nullptr) {
        registry.Set(type, this);
    } else if (cached != this) {
        detail::SingletonRegistry::RejectDuplicate(detail::SingletonRegistry::ClassName(type),
                                                   *this);
    }
}

template <class T>
void MonoSingleton<T>::OnDestroy() {
    if (auto* registry = detail::SingletonRegistry::Find()) {
        registry->Release(std::type_index(typeid(T)), this);
    }
}

template <class T>
bool MonoSingleton<T>::isInstance() const {
    const auto* registry = detail::SingletonRegistry::Find();
    return registry != nullptr && registry->Get(std::type_index(typeid(T))) == this;
}

}  // namespace Brevik::Util
