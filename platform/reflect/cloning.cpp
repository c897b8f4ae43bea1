#include "platform/reflect/cloning.h"

#include <stdexcept>

#include "platform/core/component.h"
#include "platform/reflect/fields.h"
#include "platform/reflect/registry.h"

namespace eng::reflect {

namespace {

std::unique_ptr<Component> Make(const Component& original) {
    const TypeInfo* t = Registry::TypeOf(original);
    return t ? t->Make() : nullptr;
}

void Remap(Component& clone, const CloneContext& context) {
    if (Registry::TypeOf(clone)) RemapReferences(clone, context);
}

}  // namespace

void CopyFields(const Component& from, Component& to) {
    const TypeInfo* t = Registry::TypeOf(from);
    if (!t || Registry::TypeOf(to) != t)
        throw std::logic_error("cannot copy fields between components of different types");
    auto source = t->FieldsOf(t->Cast(const_cast<Component&>(from)));
    auto target = t->FieldsOf(t->Cast(to));
    for (size_t i = 0; i < source.size(); ++i) {
        const FieldInfo& f = *source[i].info;
        if (f.readOnly()) continue;
        try {
            if (f.type().box)
                target[i].Set(source[i].Get());
            else
                target[i].Read(source[i].Write());
        } catch (const std::exception& e) {
            throw std::logic_error("cannot clone " + t->name() + "." + f.name() + ": " + e.what());
        }
    }
}

namespace detail {
void InstallCloning() {
    eng::detail::ReflectiveCloning cloning;
    cloning.make = &Make;
    cloning.copyFields = &CopyFields;
    cloning.remap = &Remap;
    eng::detail::SetReflectiveCloning(cloning);
}
}  // namespace detail

}  // namespace eng::reflect
