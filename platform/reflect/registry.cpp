#include "platform/reflect/registry.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/rect_transform.h"
#include "platform/reflect/cloning.h"

namespace eng::reflect {

namespace {

struct Store {
    std::shared_mutex mutex;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;

    Store() {
        detail::InstallCloning();
        detail::InstallMessages();
        Put(detail::MakeTypeInfo<Transform>("Transform"));
        Put(detail::MakeTypeInfo<RectTransform>("RectTransform"));
    }
    const TypeInfo* Put(std::unique_ptr<TypeInfo> info) {
        const TypeInfo* raw = info.get();
        byType[raw->type()] = raw;
        byName[raw->name()] = std::move(info);
        return raw;
    }
};

Store& store() {
    static Store s;
    return s;
}

// Caller holds the lock.
const TypeInfo* Lookup(Store& s, const std::string& name, std::type_index type) {
    auto byName = s.byName.find(name);
    auto byType = s.byType.find(type);
    const TypeInfo* named = byName != s.byName.end() ? byName->second.get() : nullptr;
    const TypeInfo* typed = byType != s.byType.end() ? byType->second : nullptr;
    if (named && named->type() != type)
        throw std::logic_error("reflect: the name '" + name + "' is taken by " +
                               TypeName(named->type()) + "; cannot register " + TypeName(type) +
                               " under it");
    if (typed && typed->name() != name)
        throw std::logic_error("reflect: " + TypeName(type) + " is registered as '" +
                               typed->name() + "', not '" + name + "'");
    return named;
}

}  // namespace

const TypeInfo* Registry::Existing(const std::string& name, std::type_index type) {
    if (name.empty())
        throw std::logic_error("reflect: a type needs a name (" + TypeName(type) + ")");
    Store& s = store();
    std::shared_lock lock(s.mutex);
    return Lookup(s, name, type);
}

const TypeInfo& Registry::Add(std::unique_ptr<TypeInfo> info) {
    Store& s = store();
    std::unique_lock lock(s.mutex);
    if (const TypeInfo* raced = Lookup(s, info->name(), info->type())) return *raced;
    return *s.Put(std::move(info));
}

const TypeInfo* Registry::Find(std::string_view name) {
    Store& s = store();
    std::shared_lock lock(s.mutex);
    auto it = s.byName.find(name);
    return it != s.byName.end() ? it->second.get() : nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) {
    Store& s = store();
    std::shared_lock lock(s.mutex);
    auto it = s.byType.find(type);
    return it != s.byType.end() ? it->second : nullptr;
}

const TypeInfo* Registry::TypeOf(const Component& component) {
    return Find(std::type_index(typeid(component)));
}

Component* Registry::Create(std::string_view name, GameObject& go) {
    const TypeInfo* t = Find(name);
    return t ? t->Create(go) : nullptr;
}

std::vector<std::string> Registry::Names() {
    Store& s = store();
    std::shared_lock lock(s.mutex);
    std::vector<std::string> out;
    for (auto& [name, info] : s.byName) out.push_back(name);
    return out;
}

}  // namespace eng::reflect
