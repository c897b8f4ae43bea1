/*
 * Looks up methods and members by name on an Instance, a type paired with a self pointer, and
 * forwards the call, get or set to the view found. The Require helpers turn a missing type or name
 * into an exception, so their callers use the view without a check. FindMethod reports both cases
 * as an empty optional instead.
 */
#include "platform/reflect/invoke.h"

namespace eng::reflect {

namespace {

std::string TypeLabel(const Instance& i) {
    return i.type ? i.type->name() : std::string("an unregistered type");
}

// The target is tested first because the lookup dereferences its type, which the second error text
// also relies on.
MethodView RequireMethod(const Instance& target, std::string_view method) {
    if (!target)
        throw MethodError("cannot call " + std::string(method) + " on an unregistered type");
    auto m = target.type->MethodOf(target.self, method);
    if (!m) throw MethodError(TypeLabel(target) + " has no method '" + std::string(method) + "'");
    return *m;
}

FieldView RequireMember(const Instance& target, std::string_view name) {
    if (!target) throw FieldError("the type is not registered", std::string(name));
    auto f = target.type->FieldOf(target.self, name);
    if (!f)
        throw FieldError(TypeLabel(target) + " has no field or property '" + std::string(name) +
                         "'");
    return *f;
}

}  // namespace

std::optional<MethodView> FindMethod(const Instance& target, std::string_view method) {
    if (!target) return std::nullopt;
    return target.type->MethodOf(target.self, method);
}

Value Invoke(const Instance& target, std::string_view method, const Value& argument) {
    return RequireMethod(target, method).Invoke(argument);
}

Value InvokeJson(const Instance& target, std::string_view method, const Json& argument,
                 ReadContext& ctx) {
    return RequireMethod(target, method).InvokeJson(argument, ctx);
}

Value GetMember(const Instance& target, std::string_view name) {
    return RequireMember(target, name).Get();
}

void SetMember(const Instance& target, std::string_view name, const Value& value) {
    RequireMember(target, name).Set(value);
}

}  // namespace eng::reflect
