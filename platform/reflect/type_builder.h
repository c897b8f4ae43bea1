#pragma once
// TypeBuilder<T>: fills a type's table at registration. Fields are member pointers
// (private members are fine when the table is written in a static member, see
// Registry), properties are getter/setter pairs; markers follow the member:
//   t.Base<Widget>()
//    .Field("speed", &Spinner::speed_)
//    .Field("label", &Spinner::label_, Bind("title/text"))
//    .Property("size", &Spinner::size, &Spinner::SetSize);
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/reflect/type_info.h"

namespace eng::reflect {

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Names the registered base type whose fields come before T's.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "Base<B> needs B to be a base of T");
        info_.SetBase(typeid(B),
                      [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    template <class C, class M, class... Markers>
    TypeBuilder& Field(std::string name, M C::*member, Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to T or one of its bases");
        static_assert(!std::is_function_v<M>, "use Property for getters and setters");
        static_assert(!std::is_const_v<M>, "a const member cannot be set");
        FieldInfo f(
            std::move(name), FieldTypeOf<M>(),
            [member](void* o, const std::function<void(void*)>& fn) {
                fn(&(static_cast<T*>(o)->*member));
            },
            [member](const void* o, const std::function<void(const void*)>& fn) {
                fn(&(static_cast<const T*>(o)->*member));
            },
            [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); });
        (f.AddMarker(std::forward<Markers>(markers)), ...);
        info_.AddField(std::move(f));
        return *this;
    }

    template <class C, class G, class S, class... Markers>
    TypeBuilder& Property(std::string name, G (C::*getter)() const, void (C::*setter)(S),
                          Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>,
                      "the accessors must belong to T or one of its bases");
        using V = std::remove_cvref_t<G>;
        FieldInfo f(
            std::move(name), FieldTypeOf<V>(),
            [getter, setter](void* o, const std::function<void(void*)>& fn) {
                T* t = static_cast<T*>(o);
                V value = (t->*getter)();
                fn(&value);
                (t->*setter)(std::move(value));
            },
            [getter](const void* o, const std::function<void(const void*)>& fn) {
                const T* t = static_cast<const T*>(o);
                V value = (t->*getter)();
                fn(&value);
            },
            nullptr);
        (f.AddMarker(std::forward<Markers>(markers)), ...);
        info_.AddField(std::move(f));
        return *this;
    }

  private:
    TypeInfo& info_;
};

}  // namespace eng::reflect
