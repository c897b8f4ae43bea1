/*
 * Keeps one component per concrete type for the current Runtime, behind the MonoSingleton
 * template. The template's inst and Awake fill the map, and its OnDestroy empties the matching
 * entry.
 */
#include "app/mono_singleton.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/reflect/type_name.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util::detail {

SingletonRegistry& SingletonRegistry::Current() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("MonoSingleton needs a running Runtime");
    return runtime->Service<SingletonRegistry>();
}

// Lets Exist, isInstance and OnDestroy ask without a Runtime, as during shutdown, where Current
// would throw.
SingletonRegistry* SingletonRegistry::Find() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime != nullptr ? runtime->FindService<SingletonRegistry>() : nullptr;
}

eng::Component* SingletonRegistry::Get(std::type_index type) const {
    auto it = instances_.find(type);
    return it != instances_.end() ? it->second.get() : nullptr;
}

void SingletonRegistry::Set(std::type_index type, eng::Component* instance) {
    instances_.insert_or_assign(type, eng::Ref<eng::Component>(instance));
}

// A rejected duplicate runs OnDestroy too; comparing the pointer keeps it from evicting the real
// instance.
void SingletonRegistry::Release(std::type_index type, const eng::Component* instance) {
    auto it = instances_.find(type);
    if (it != instances_.end() && it->second.get() == instance) instances_.erase(it);
}

void SingletonRegistry::RejectDuplicate(const std::string& className, eng::Behaviour& duplicate) {
    eng::log::Get("MonoSingleton")->error("Multiple {} in scene. please fix it.", className);
    // Disabled at once, so the duplicate is already off whether or not the Destroy below is
    // reached.
    duplicate.SetEnabled(false);
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime != nullptr && runtime->application().isPlaying()) {
        eng::Object::Destroy(&duplicate);
    }
}

std::string SingletonRegistry::ClassName(std::type_index type) {
    std::string name = eng::reflect::TypeName(type);
    // Cuts after the last "::", so "Brevik::Scene::ScRest" gives "ScRest"; a name without one
    // stays whole.
    if (const auto pos = name.rfind("::"); pos != std::string::npos) name.erase(0, pos + 2);
    return name;
}

}  // namespace Brevik::Util::detail
