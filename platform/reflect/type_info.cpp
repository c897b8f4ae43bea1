#include "platform/reflect/type_info.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/reflect/registry.h"

namespace eng::reflect {

namespace {
constexpr int kMaxBaseDepth = 64;
}

TypeInfo::TypeInfo(std::string name, std::type_index type, bool isComponent, bool isBehaviour,
                   Hooks hooks)
    : name_(std::move(name)),
      type_(type),
      isComponent_(isComponent),
      isBehaviour_(isBehaviour),
      hooks_(hooks) {}

const TypeInfo* TypeInfo::base() const {
    if (!toBase_) return nullptr;
    const TypeInfo* b = Registry::Find(baseType_);
    if (!b)
        throw std::logic_error("reflect: type '" + name_ + "' declares the base " +
                               TypeName(baseType_) + ", which is not registered");
    return b;
}

Component* TypeInfo::Create(GameObject& go) const {
    return hooks_.create ? hooks_.create(go) : nullptr;
}

std::unique_ptr<Component> TypeInfo::Make() const {
    return hooks_.make ? hooks_.make() : nullptr;
}

Component* TypeInfo::FindOn(const GameObject& go) const {
    return hooks_.findOn ? hooks_.findOn(go) : nullptr;
}

void* TypeInfo::Cast(Component& c) const {
    return hooks_.fromComponent ? hooks_.fromComponent(&c) : nullptr;
}

std::vector<std::pair<const TypeInfo*, void*>> TypeInfo::Chain(void* self) const {
    std::vector<std::pair<const TypeInfo*, void*>> chain;
    const TypeInfo* t = this;
    while (t) {
        if (chain.size() >= kMaxBaseDepth)
            throw std::logic_error("reflect: the bases of '" + name_ + "' form a loop");
        chain.emplace_back(t, self);
        if (t->toBase_ && self) self = t->toBase_(self);
        t = t->base();
    }
    return chain;
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out;
    auto chain = Chain(nullptr);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : it->first->fields_) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto& [t, self] : Chain(nullptr))
        for (auto& f : t->fields_)
            if (f.name() == name) return &f;
    return nullptr;
}

std::vector<FieldView> TypeInfo::FieldsOf(void* self) const {
    std::vector<FieldView> out;
    auto chain = Chain(self);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : it->first->fields_) out.push_back(FieldView{&f, it->second});
    return out;
}

std::optional<FieldView> TypeInfo::FieldOf(void* self, std::string_view name) const {
    for (auto& [t, part] : Chain(self))
        for (auto& f : t->fields_)
            if (f.name() == name) return FieldView{&f, part};
    return std::nullopt;
}

FieldInfo& TypeInfo::AddField(FieldInfo field) {
    for (auto& f : fields_)
        if (f.name() == field.name())
            throw std::logic_error("reflect: type '" + name_ + "' lists the field '" +
                                   field.name() + "' twice");
    fields_.push_back(std::move(field));
    return fields_.back();
}

std::vector<const MethodInfo*> TypeInfo::methods() const {
    std::vector<const MethodInfo*> out;
    auto chain = Chain(nullptr);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& m : it->first->methods_) out.push_back(&m);
    return out;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (auto& [t, self] : Chain(nullptr))
        for (auto& m : t->methods_)
            if (m.name() == name) return &m;
    return nullptr;
}

std::vector<MethodView> TypeInfo::MethodsOf(void* self) const {
    std::vector<MethodView> out;
    auto chain = Chain(self);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& m : it->first->methods_) out.push_back(MethodView{&m, it->second});
    return out;
}

std::optional<MethodView> TypeInfo::MethodOf(void* self, std::string_view name) const {
    for (auto& [t, part] : Chain(self))
        for (auto& m : t->methods_)
            if (m.name() == name) return MethodView{&m, part};
    return std::nullopt;
}

void* TypeInfo::Upcast(void* self, const TypeInfo& other) const {
    for (auto& [t, part] : Chain(self))
        if (t == &other) return part;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (auto& [t, part] : Chain(nullptr))
        if (t == &other) return true;
    return false;
}

MethodInfo& TypeInfo::AddMethod(MethodInfo method) {
    for (auto& m : methods_)
        if (m.name() == method.name())
            throw std::logic_error("reflect: type '" + name_ + "' lists the method '" +
                                   method.name() + "' twice");
    methods_.push_back(std::move(method));
    return methods_.back();
}

void TypeInfo::SetBase(std::type_index base, void* (*toBase)(void*)) {
    baseType_ = base;
    toBase_ = toBase;
}

}  // namespace eng::reflect
