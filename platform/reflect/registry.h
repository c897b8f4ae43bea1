#pragma once
// Registry: the process-wide table of reflected types, by name and by C++ type. Types are
// code, not run state, so one table serves every Runtime; it is thread-safe and entries
// live for the whole process. Registering is idempotent (the same type under the same name
// again returns the first entry); a name or type registered twice differently throws
// std::logic_error. A type describes its fields in a static member, found automatically:
//   class Spinner : public eng::Behaviour {
//   public:
//       static void Reflect(eng::reflect::TypeBuilder<Spinner>& t) { t.Field("speed",
//       &Spinner::speed_); }
//   private:
//       float speed_ = 1;
//   };
//   eng::reflect::Registry::Register<Spinner>("Spinner");   // at start-up, or in a .cpp:
//   ENG_REFLECT_REGISTER(Spinner)                            // static registration
// Static registration only runs when the linker keeps that object file: a kit whose types
// are only ever named in data should also offer an explicit RegisterTypes() function.
// Transform and RectTransform are known from the start (not creatable by name).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/type_builder.h"
#include "platform/reflect/type_info.h"

namespace eng::reflect {

namespace detail {
template <class T>
std::unique_ptr<TypeInfo> MakeTypeInfo(std::string name) {
    TypeInfo::Hooks hooks;
    constexpr bool component = std::is_base_of_v<Component, T>;
    if constexpr (component) {
        hooks.findOn = [](const GameObject& g) -> Component* { return g.GetComponent<T>(); };
        hooks.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        if constexpr (!std::is_base_of_v<Transform, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            hooks.create = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
            hooks.make = []() -> std::unique_ptr<Component> {
                auto c = std::make_unique<T>();
                if constexpr (std::is_copy_constructible_v<T>)
                    c->SetCloner(&eng::detail::CloneAs<T>);
                if constexpr (std::is_base_of_v<Behaviour, T>)
                    c->SetFrameCallbacks(eng::detail::FrameCallbacksOf<T>());
                return c;
            };
        }
    }
    return std::make_unique<TypeInfo>(std::move(name), typeid(T), component,
                                      std::is_base_of_v<Behaviour, T>, hooks);
}
}  // namespace detail

class Registry {
  public:
    // Registers T, describing it with T::Reflect(TypeBuilder<T>&) when T has one.
    template <class T>
    static const TypeInfo& Register(std::string name) {
        return Register<T>(std::move(name), [](TypeBuilder<T>& b) {
            if constexpr (requires(TypeBuilder<T> & tb) { T::Reflect(tb); }) T::Reflect(b);
            (void)b;
        });
    }
    // Registers T, describing it with `describe(TypeBuilder<T>&)`.
    template <class T, class Fn>
    static const TypeInfo& Register(std::string name, Fn&& describe) {
        static_assert(std::is_class_v<T>, "only class types have field tables");
        if (const TypeInfo* existing = Existing(name, typeid(T))) return *existing;
        auto info = detail::MakeTypeInfo<T>(name);
        TypeBuilder<T> builder(*info);
        describe(builder);
        return Add(std::move(info));
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The entry of the component's own (most derived) type, null when unregistered.
    static const TypeInfo* TypeOf(const Component& component);
    // `object` with its registered type as it really is: a polymorphic object (a view
    // model seen through its base class) by its most derived type when that is
    // registered, otherwise by T's entry; empty when neither is registered.
    template <class T>
    static Instance Of(T& object) {
        using U = std::remove_const_t<T>;
        U* p = const_cast<U*>(&object);
        if constexpr (std::is_polymorphic_v<U>) {
            if (const TypeInfo* t = Find(std::type_index(typeid(object))))
                return Instance{t, dynamic_cast<void*>(p)};
        }
        if (const TypeInfo* t = Find(std::type_index(typeid(U)))) return Instance{t, p};
        return Instance{};
    }
    // Adds a component of the named type; null when unknown or not creatable by name.
    static Component* Create(std::string_view name, GameObject& go);
    static std::vector<std::string> Names();

  private:
    // The entry for exactly (name, type), null when neither is registered; throws on a
    // clash.
    static const TypeInfo* Existing(const std::string& name, std::type_index type);
    static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

}  // namespace eng::reflect

#define ENG_REFLECT_CAT2_(a, b) a##b
#define ENG_REFLECT_CAT_(a, b) ENG_REFLECT_CAT2_(a, b)
// Registers a type when the program starts, under the given name.
#define ENG_REFLECT_REGISTER_AS(T, NAME)                                                   \
    namespace {                                                                            \
    [[maybe_unused]] const ::eng::reflect::TypeInfo& ENG_REFLECT_CAT_(                     \
        engReflectRegistered_, __COUNTER__) = ::eng::reflect::Registry::Register<T>(NAME); \
    }
// The same under the type's name as written.
#define ENG_REFLECT_REGISTER(T) ENG_REFLECT_REGISTER_AS(T, #T)
