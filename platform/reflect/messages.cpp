// Message delivery over the method tables (installed into the object model by the registry).
#include <nlohmann/json.hpp>

#include "platform/core/message.h"
#include "platform/reflect/registry.h"

namespace eng::reflect {

namespace {

// The pointer form of any_cast matches the exact stored type and yields null otherwise, so out is
// written only on a match.
template <class V>
bool Try(const std::any& a, Value& out) {
    if (const V* v = std::any_cast<V>(&a)) {
        out = Value(*v);
        return true;
    }
    return false;
}

// The fold over || stops at the first match: in the list below, a float fails bool through char,
// matches, and double is never tried.
template <class... V>
bool TryAll(const std::any& a, Value& out) {
    return (Try<V>(a, out) || ...);
}

// As matching is exact, every integer type to be accepted here has to be listed; a short does not
// pass as an int. What the list misses gets a second chance as a known field type, boxed whole.
Value FromAny(const std::any& a) {
    Value out;
    if (TryAll<bool, int, unsigned, long, unsigned long, long long, unsigned long long, short,
               unsigned short, signed char, unsigned char, char, float, double, std::string, Json,
               Object*, Vector2, Vector3, Vector4, Color, Rect, Quaternion>(a, out))
        return out;
    if (const FieldType* t = detail::KnownFieldType(std::type_index(a.type())))
        if (t->unbox) return Value::Boxed(*t, a);
    throw MethodError(std::string("a message cannot carry a value of type ") +
                      TypeName(std::type_index(a.type())));
}

// False means that the type is unregistered or lacks the method; errors from conversion or from
// the method itself propagate.
bool Deliver(Component& target, std::string_view method, const std::any* argument) {
    const TypeInfo* t = Registry::TypeOf(target);
    if (!t) return false;
    auto m = t->MethodOf(t->Cast(target), method);
    if (!m) return false;
    // A method without a parameter drops the argument before FromAny sees it, so even an
    // unsupported type does not throw here.
    if (!argument || !argument->has_value() || !m->info->parameter()) {
        m->Invoke();
        return true;
    }
    m->Invoke(FromAny(*argument));
    return true;
}

}  // namespace

namespace detail {
void InstallMessages() {
    eng::detail::SetMessageDelivery(eng::detail::MessageDelivery{&Deliver});
}
}  // namespace detail

}  // namespace eng::reflect
