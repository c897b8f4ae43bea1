/*
 * Reads, writes and remaps fields by name, for components and, in the detail functions, for raw
 * structs known only by a type index. Component calls first find the registered type and cast the
 * component to that type's own pointer, since the field tables work on an untyped self. Listing
 * and lookup treat an unregistered type as having no fields, while getting or setting a field by
 * name throws.
 */
#include "platform/reflect/fields.h"

#include "platform/core/component.h"
#include "platform/reflect/registry.h"

namespace eng::reflect {

namespace {

// The two members belong together: self is the pointer that Cast gave for this very type, so it
// must not be passed to another TypeInfo.
struct Bound {
    const TypeInfo* type;
    void* self;
};

Bound Bind(Component& c) {
    const TypeInfo* t = Registry::TypeOf(c);
    if (!t) throw FieldError("the type " + TypeName(typeid(c)) + " is not registered");
    return {t, t->Cast(c)};
}

FieldView Require(Component& c, std::string_view name) {
    Bound b = Bind(c);
    auto f = b.type->FieldOf(b.self, name);
    if (!f) throw FieldError(b.type->name() + " has no field '" + std::string(name) + "'");
    return *f;
}

const TypeInfo& RequireStruct(std::type_index type) {
    const TypeInfo* t = Registry::Find(type);
    if (!t) throw FieldError("the type " + TypeName(type) + " has no registered fields");
    return *t;
}

}  // namespace

std::vector<FieldView> FieldsOf(Component& component) {
    const TypeInfo* t = Registry::TypeOf(component);
    return t ? t->FieldsOf(t->Cast(component)) : std::vector<FieldView>{};
}

std::optional<FieldView> FieldOf(Component& component, std::string_view name) {
    const TypeInfo* t = Registry::TypeOf(component);
    if (!t) return std::nullopt;
    return t->FieldOf(t->Cast(component), name);
}

void SetField(Component& component, std::string_view name, const Json& value, ReadContext& ctx) {
    Require(component, name).Read(value, ctx);
}

void SetFields(Component& component, const Json& fields, ReadContext& ctx) {
    if (!fields.is_object())
        throw FieldError("expects an object of fields, got " + DescribeJson(fields));
    // Nothing is rolled back on an error. With {"a": 1, "zz": 2} and no field zz, a is already set
    // when the second key throws.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        SetField(component, it.key(), it.value(), ctx);
}

Json GetField(const Component& component, std::string_view name, const WriteContext* ctx) {
    return Require(const_cast<Component&>(component), name).Write(ctx);
}

Json GetFields(const Component& component, const WriteContext* ctx) {
    Json out = Json::object();
    // Assignment overwrites an existing key, so if the list held two fields of one name, the later
    // one would win. An unregistered type gives an empty object, not an error.
    for (auto& f : FieldsOf(const_cast<Component&>(component))) out[f.name()] = f.Write(ctx);
    return out;
}

void RemapReferences(Component& clone, const CloneContext& context) {
    // The lambda holds context by reference, so the map must not be kept beyond this call.
    const ObjectMap map = [&](Object* o) { return context.Map(o); };
    for (auto& f : FieldsOf(clone))
        if (f.type().remap) f.info->Remap(f.owner, map);
}

namespace detail {

// Only the keys present in j are read: a partial object leaves the other fields as they were. An
// unregistered type throws even when j is empty.
void ReadStruct(std::type_index type, void* self, const Json& j, ReadContext& ctx) {
    const TypeInfo& t = RequireStruct(type);
    if (!j.is_object())
        throw FieldError("expects an object of " + t.name() + " fields, got " + DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto f = t.FieldOf(self, it.key());
        if (!f) throw FieldError(t.name() + " has no field '" + it.key() + "'");
        f->Read(it.value(), ctx);
    }
}

Json WriteStruct(std::type_index type, const void* self, const WriteContext* ctx) {
    const TypeInfo& t = RequireStruct(type);
    Json out = Json::object();
    for (auto& f : t.FieldsOf(const_cast<void*>(self))) out[f.name()] = f.Write(ctx);
    return out;
}

void RemapStruct(std::type_index type, void* self, const ObjectMap& map) {
    const TypeInfo* t = Registry::Find(type);
    if (!t) return;  // nothing registered: nothing known to hold references
    for (auto& f : t->FieldsOf(self))
        if (f.type().remap) f.info->Remap(f.owner, map);
}

}  // namespace detail
}  // namespace eng::reflect
