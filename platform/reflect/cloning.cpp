#include "platform/reflect/cloning.h"

#include <array>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/component.h"
#include "platform/reflect/fields.h"
#include "platform/reflect/registry.h"

namespace eng::reflect {

namespace {

// Cloning asks for the type of every component several times: a few recent answers, by
// the type's identity, spare the registry's lock and name hashing. Types are never
// unregistered, so a remembered answer stays true; misses are not remembered.
struct KnownType {
    const std::type_info* id = nullptr;
    const TypeInfo* info = nullptr;
    bool remaps = false;  // has a field holding references
};

const KnownType* Known(const Component& c) {
    thread_local std::array<KnownType, 8> recent{};
    thread_local size_t next = 0;
    const std::type_info* id = &typeid(c);
    for (const KnownType& k : recent)
        if (k.id == id) return &k;
    const TypeInfo* t = Registry::TypeOf(c);
    if (!t) return nullptr;
    KnownType& k = recent[next];
    next = (next + 1) % recent.size();
    k.id = id;
    k.info = t;
    k.remaps = false;
    for (const FieldInfo* f : t->fields()) k.remaps = k.remaps || f->type().remap != nullptr;
    return &k;
}

std::unique_ptr<Component> Make(const Component& original) {
    const KnownType* k = Known(original);
    return k ? k->info->Make() : nullptr;
}

void Remap(Component& clone, const CloneContext& context) {
    const KnownType* k = Known(clone);
    if (!k || !k->remaps) return;
    const TypeInfo* t = k->info;
    const ObjectMap map = [&](Object* o) { return context.Map(o); };
    for (auto& f : t->FieldsOf(t->Cast(clone)))
        if (f.type().remap) f.info->Remap(f.owner, map);
}

}  // namespace

void CopyFields(const Component& from, Component& to) {
    const KnownType* kf = Known(from);
    const KnownType* kt = Known(to);
    const TypeInfo* t = kf ? kf->info : nullptr;
    if (!t || !kt || kt->info != t)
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
