#pragma once
// TypeBuilder<T>: fills a type's table at registration. Fields are member pointers
// (private members are fine when the table is written in a static member, see
// Registry), properties are getter/setter pairs; markers follow the member:
//   t.Base<Widget>()
//    .Field("speed", &Spinner::speed_)
//    .Field("label", &Spinner::label_, Bind("title/text"))
//    .FieldAt("onSpin", &Spinner::onSpin)                  // through `E& onSpin()`
//    .Property("size", &Spinner::size, &Spinner::SetSize)
//    .Property("turns", &Spinner::turns)                    // read-only
//    .Method("Spin", &Spinner::Spin, Tag("button"))        // none or one parameter
//    .Method("SetSpeed", &Spinner::SetSpeed, OnChanged{"OnSpeedChanged"});
// Methods take none or one parameter of a field type (value types, texts, enums, object
// references, JSON; by value or const reference) and return nothing or a field type.
// Markers of any type other than Bind/Tag are typed markers, found by their type.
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

    // A field reached through an accessor that returns a reference to it (a member kept
    // private behind `T& name()`); reads and writes go to the member itself.
    template <class C, class M, class... Markers>
    TypeBuilder& FieldAt(std::string name, M& (C::*accessor)(), Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>, "the accessor must belong to T or one of its bases");
        static_assert(!std::is_const_v<M>, "a const member cannot be set");
        FieldInfo f(
            std::move(name), FieldTypeOf<M>(),
            [accessor](void* o, const std::function<void(void*)>& fn) {
                fn(&(static_cast<T*>(o)->*accessor)());
            },
            [accessor](const void* o, const std::function<void(const void*)>& fn) {
                fn(&(const_cast<T*>(static_cast<const T*>(o))->*accessor)());
            },
            [accessor](void* o) -> void* { return &(static_cast<T*>(o)->*accessor)(); });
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

    // A read-only property.
    template <class C, class G, class... Markers>
    TypeBuilder& Property(std::string name, G (C::*getter)() const, Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>, "the getter must belong to T or one of its bases");
        using V = std::remove_cvref_t<G>;
        FieldInfo f(
            std::move(name), FieldTypeOf<V>(), nullptr,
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

    template <class C, class R, class... Markers>
    TypeBuilder& Method(std::string name, R (C::*fn)(), Markers&&... markers) {
        return AddMethod<C, R>(
            std::move(name), [fn](T& t) -> R { return (t.*fn)(); },
            std::forward<Markers>(markers)...);
    }
    template <class C, class R, class... Markers>
    TypeBuilder& Method(std::string name, R (C::*fn)() const, Markers&&... markers) {
        return AddMethod<C, R>(
            std::move(name), [fn](T& t) -> R { return (t.*fn)(); },
            std::forward<Markers>(markers)...);
    }
    template <class C, class R, class A, class... Markers>
    TypeBuilder& Method(std::string name, R (C::*fn)(A), Markers&&... markers) {
        return AddMethod1<C, R, A>(
            std::move(name),
            [fn](T& t, std::remove_cvref_t<A>& a) -> R { return (t.*fn)(Pass<A>(a)); },
            std::forward<Markers>(markers)...);
    }
    template <class C, class R, class A, class... Markers>
    TypeBuilder& Method(std::string name, R (C::*fn)(A) const, Markers&&... markers) {
        return AddMethod1<C, R, A>(
            std::move(name),
            [fn](T& t, std::remove_cvref_t<A>& a) -> R { return (t.*fn)(Pass<A>(a)); },
            std::forward<Markers>(markers)...);
    }

  private:
    template <class A>
    static decltype(auto) Pass(std::remove_cvref_t<A>& a) {
        if constexpr (std::is_rvalue_reference_v<A> || !std::is_reference_v<A>)
            return std::remove_cvref_t<A>(a);
        else
            return static_cast<A>(a);
    }

    template <class R>
    static const FieldType* ResultType() {
        if constexpr (std::is_void_v<R>)
            return nullptr;
        else
            return &FieldTypeOf<std::remove_cvref_t<R>>();
    }
    template <class R, class Fn>
    static Value Boxed(Fn&& call) {
        if constexpr (std::is_void_v<R>) {
            call();
            return Value();
        } else {
            return Value(std::remove_cvref_t<R>(call()));
        }
    }

    template <class C, class R, class Fn, class... Markers>
    TypeBuilder& AddMethod(std::string name, Fn call, Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to T or one of its bases");
        MethodInfo m(info_.name(), std::move(name), nullptr, ResultType<R>(),
                     [call](void* self, const Value*) -> Value {
                         return Boxed<R>([&]() -> R { return call(*static_cast<T*>(self)); });
                     });
        (m.AddMarker(std::forward<Markers>(markers)), ...);
        info_.AddMethod(std::move(m));
        return *this;
    }
    template <class C, class R, class A, class Fn, class... Markers>
    TypeBuilder& AddMethod1(std::string name, Fn call, Markers&&... markers) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to T or one of its bases");
        using P = std::remove_cvref_t<A>;
        static_assert(!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                      "a method's parameter is taken by value or const reference");
        static_assert(std::is_copy_constructible_v<P> && std::is_default_constructible_v<P>,
                      "a method's parameter type must be copyable");
        MethodInfo m(
            info_.name(), std::move(name), &FieldTypeOf<P>(), ResultType<R>(),
            [call](void* self, const Value* arg) -> Value {
                P value = *arg->As<P>();
                return Boxed<R>([&]() -> R { return call(*static_cast<T*>(self), value); });
            });
        (m.AddMarker(std::forward<Markers>(markers)), ...);
        info_.AddMethod(std::move(m));
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace eng::reflect
