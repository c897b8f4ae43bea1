/*
 * Joins two halves of type-erased access: mutate_ and inspect_ reach the value inside an owner,
 * and the function pointers of the FieldType act on it. Read, Check and Set throw FieldError for a
 * read-only field, whereas SetObject returns false and Remap does nothing.
 */
#include "platform/reflect/field_info.h"

namespace eng::reflect {

// Only the address of `type` is kept, so it must outlive the field, as the statics behind
// FieldTypeOf do. An empty `mutate` marks the field read-only.
FieldInfo::FieldInfo(std::string name, const FieldType& type, Mutate mutate, Inspect inspect,
                     std::function<void*(void*)> address)
    : name_(std::move(name)),
      type_(&type),
      mutate_(std::move(mutate)),
      inspect_(std::move(inspect)),
      address_(std::move(address)) {}

const Marker* FieldInfo::FindMarker(std::string_view kind) const {
    for (auto& m : markers_)
        if (m.kind == kind) return &m;
    return nullptr;
}

void FieldInfo::Read(void* owner, const Json& value, ReadContext& ctx) const {
    if (!mutate_) throw FieldError("is read-only", name_);
    try {
        mutate_(owner, [&](void* v) { type_->read(value, v, ctx); });
    } catch (const FieldError& e) {
        throw e.Within(name_);
    }
}

void FieldInfo::Check(const Json& value, ReadContext& ctx) const {
    if (!mutate_) throw FieldError("is read-only", name_);
    // Needs no owner, since the type's check reads into its own scratch value.
    try {
        type_->check(value, ctx);
    } catch (const FieldError& e) {
        throw e.Within(name_);
    }
}

Json FieldInfo::Write(const void* owner, const WriteContext* ctx) const {
    Json out;
    inspect_(owner, [&](const void* v) { out = type_->write(v, ctx); });
    return out;
}

bool FieldInfo::SetObject(void* owner, Object* object) const {
    if (type_->kind != FieldKind::ObjectRef || !mutate_) return false;
    // Null skips this test because accepts returns false for it, yet null must be able to clear
    // the field.
    if (object && !type_->object->accepts(object)) return false;
    bool ok = false;
    mutate_(owner, [&](void* v) { ok = type_->assignObject(v, object); });
    return ok;
}

Object* FieldInfo::GetObject(const void* owner) const {
    if (type_->kind != FieldKind::ObjectRef) return nullptr;
    Object* out = nullptr;
    inspect_(owner, [&](const void* v) { out = type_->getObject(v); });
    return out;
}

Value FieldInfo::Get(const void* owner) const {
    if (!type_->box)
        throw FieldError(type_->name + " cannot be boxed (it cannot be copied)", name_);
    Value out;
    inspect_(owner, [&](const void* v) { out = Value::Boxed(*type_, type_->box(v)); });
    return out;
}

void FieldInfo::Set(void* owner, const Value& value, ReadContext& ctx) const {
    if (!mutate_) throw FieldError("is read-only", name_);
    // Conversion finishes before mutate_ runs, so a value that does not fit never touches the
    // field. It also gives assign an any of exactly the field's type, without which its any_cast
    // would throw.
    Value converted;
    try {
        converted = Convert(value, *type_, ctx);
    } catch (const FieldError& e) {
        throw e.Within(name_);
    }
    mutate_(owner, [&](void* v) { type_->assign(v, converted.boxed()); });
}

void FieldInfo::Remap(void* owner, const ObjectMap& map) const {
    if (!type_->remap || !mutate_) return;
    mutate_(owner, [&](void* v) { type_->remap(v, map); });
}

}  // namespace eng::reflect
