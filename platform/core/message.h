#pragma once
// Messages: GameObject::SendMessage(method, arg, options) calls the method of that name on
// every component of the object whose registered type has it (see the reflection kit's
// method tables); BroadcastMessage does the same on the object and every descendant that
// is active in the hierarchy. The argument is converted to each method's parameter type
// (an int reaches a float parameter, a name an enum, an object a reference of its type);
// a method without a parameter ignores it. Components taken in object then component
// order, from a snapshot: a receiver may add, remove or destroy components. With
// RequireReceiver, a message that no component takes is logged as an error naming the
// method and the object. A method that throws (or an argument that does not fit) logs the
// error and the message goes on to the next receiver. Frame-loop only.
#include <any>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {

class Component;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
// How messages reach methods (installed by the reflection kit): calls `method` on
// `target` when its registered type has one and returns true; false when it has none.
struct MessageDelivery {
    bool (*deliver)(Component& target, std::string_view method, const std::any* argument) = nullptr;
};
void SetMessageDelivery(const MessageDelivery& delivery);
const MessageDelivery& GetMessageDelivery();

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// Arguments travel as std::any; objects as Object*, texts as std::string.
template <class V>
std::any MessageArgument(V&& v) {
    using D = std::decay_t<V>;
    if constexpr (std::is_pointer_v<D> &&
                  std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return std::any(
            static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(v)));
    } else if constexpr (IsRef<D>::value) {
        return std::any(static_cast<Object*>(v.get()));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return std::any(std::string(v));
    } else if constexpr (std::is_same_v<D, std::string_view>) {
        return std::any(std::string(v));
    } else {
        return std::any(D(std::forward<V>(v)));
    }
}
}  // namespace detail

}  // namespace eng
