#pragma once
// Calls and boxed member access by name on registered objects (components or plain
// classes, see Registry::Of). Methods and fields of declared bases are found too; a derived
// type's member hides a base member of the same name. Unknown members throw MethodError
// (methods) or FieldError (fields and properties) naming the type and the member.
#include <string_view>

#include "platform/reflect/registry.h"

namespace eng::reflect {

// The method, null when the type (or its bases) has none of that name.
std::optional<MethodView> FindMethod(const Instance& target, std::string_view method);
Value Invoke(const Instance& target, std::string_view method, const Value& argument = {});
Value InvokeJson(const Instance& target, std::string_view method, const Json& argument,
                 ReadContext& ctx = NoContext());
template <class T>
Value Invoke(T& target, std::string_view method, const Value& argument = {}) {
    return Invoke(Registry::Of(target), method, argument);
}

// A field or property, boxed.
Value GetMember(const Instance& target, std::string_view name);
void SetMember(const Instance& target, std::string_view name, const Value& value);
template <class T>
Value GetMember(T& target, std::string_view name) {
    return GetMember(Registry::Of(target), name);
}
template <class T>
void SetMember(T& target, std::string_view name, const Value& value) {
    SetMember(Registry::Of(target), name, value);
}

}  // namespace eng::reflect
