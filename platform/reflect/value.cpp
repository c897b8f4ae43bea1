/*
 * Pairs a std::any with a pointer to its FieldType and does the typed work through that
 * descriptor's function pointers. Convert default-makes a value of the target type and fills it in
 * place, from an object pointer for references and from JSON for the rest. The descriptor is held
 * by address, so it must outlive the Value.
 */
#include "platform/reflect/value.h"

namespace eng::reflect {

Value Value::Boxed(const FieldType& type, std::any data) {
    Value v;
    v.type_ = &type;
    v.data_ = std::move(data);
    return v;
}

const void* Value::data() const {
    if (!type_ || !type_->unbox) return nullptr;
    return type_->unbox(const_cast<std::any&>(data_));
}

Object* Value::object() const {
    if (!type_ || type_->kind != FieldKind::ObjectRef) return nullptr;
    return type_->getObject(data());
}

Json Value::ToJson(const WriteContext* ctx) const {
    if (!type_) return Json();
    return type_->write(data(), ctx);
}

std::string Value::Describe() const {
    if (!type_) return "no value";
    if (type_->kind == FieldKind::ObjectRef) {
        Object* o = object();
        return type_->name + (o ? " '" + o->name() + "'" : std::string(" (null)"));
    }
    std::string text = ToJson().dump();
    // Text of 61 characters becomes 57 plus three dots, so the result stays within 60.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return type_->name + " " + text;
}

Value Convert(const Value& value, const FieldType& to, ReadContext& ctx) {
    if (value.empty()) throw FieldError("expects " + to.name + ", got no value");
    // Checked before makeDefault, so a same-type value passes even when the type has no default
    // maker.
    if (value.type()->type == to.type) return value;
    if (!to.makeDefault) throw FieldError(to.name + " cannot be boxed (it cannot be copied)");
    std::any out = to.makeDefault();
    // Points into out, so out may be moved only once the target is filled.
    void* target = to.unbox(out);
    if (to.kind == FieldKind::ObjectRef) {
        if (value.type()->kind != FieldKind::ObjectRef)
            throw FieldError("expects " + to.name + ", got " + value.Describe());
        if (!to.assignObject(target, value.object()))
            throw FieldError("expects " + to.name + ", got " + value.Describe());
        return Value::Boxed(to, std::move(out));
    }
    if (value.type()->kind == FieldKind::ObjectRef)
        throw FieldError("expects " + to.name + ", got " + value.Describe());
    to.read(value.ToJson(), target, ctx);
    return Value::Boxed(to, std::move(out));
}

}  // namespace eng::reflect
