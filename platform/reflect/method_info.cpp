/*
 * Brings a boxed or JSON argument to the method's parameter type, then runs the stored callable on
 * the object. A null parameter type means the method takes nothing, and a given argument is
 * ignored. A FieldError raised during conversion is rethrown as a MethodError with the method's
 * full name.
 */
#include "platform/reflect/method_info.h"

namespace eng::reflect {

MethodInfo::MethodInfo(std::string owner, std::string name, const FieldType* parameter,
                       const FieldType* result, Call call)
    : owner_(std::move(owner)),
      name_(std::move(name)),
      parameter_(parameter),
      result_(result),
      call_(std::move(call)) {}

Value MethodInfo::Invoke(void* self, const Value& argument, ReadContext& ctx) const {
    if (!parameter_) return call_(self, nullptr);
    if (argument.empty())
        throw MethodError(fullName() + " needs an argument of type " + parameter_->name);
    Value converted;
    try {
        converted = Convert(argument, *parameter_, ctx);
    } catch (const FieldError& e) {
        throw MethodError(fullName() + ": the argument " + e.reason());
    }
    // The call stays outside the try, so a FieldError thrown by the method's own body is not
    // reported as a bad argument.
    return call_(self, &converted);
}

Value MethodInfo::InvokeJson(void* self, const Json& argument, ReadContext& ctx) const {
    if (!parameter_) return call_(self, nullptr);
    if (!parameter_->makeDefault)
        throw MethodError(fullName() + ": its parameter type cannot be boxed");
    // read fills storage that already exists, hence the default value; boxed is moved only after
    // reading has finished with it.
    std::any boxed = parameter_->makeDefault();
    try {
        parameter_->read(argument, parameter_->unbox(boxed), ctx);
    } catch (const FieldError& e) {
        throw MethodError(fullName() + ": the argument " + e.what());
    }
    Value v = Value::Boxed(*parameter_, std::move(boxed));
    return call_(self, &v);
}

void MethodInfo::CheckArgument(const Json& argument, ReadContext& ctx) const {
    if (!parameter_) return;
    try {
        parameter_->check(argument, ctx);
    } catch (const FieldError& e) {
        throw MethodError(fullName() + ": the argument " + e.what());
    }
}

// The first match wins: with tags of kind "a" holding "1" and then "2", the result holds "1". It
// points into typed_, so it must not outlive those markers.
const Marker* MethodInfo::FindTag(std::string_view kind) const {
    for (const Marker* m : typed_.FindAll<Marker>())
        if (m->kind == kind) return m;
    return nullptr;
}

}  // namespace eng::reflect
