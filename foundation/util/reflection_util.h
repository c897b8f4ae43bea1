#pragma once
// ReflectionUtil: an object's properties by name, through the type registered for it (a
// polymorphic object by its most derived registered type), and a member's attribute (a
// typed marker given at registration). An unregistered type, an unknown property, a
// read-only one or a value that does not fit throws eng::reflect::FieldError.
#include <optional>
#include <string_view>

#include "platform/reflect/field_info.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/value.h"

namespace Brevik::Util {

class ReflectionUtil {
  public:
    template <class T>
    static void SetProperty(T& target, std::string_view property,
                            const eng::reflect::Value& value) {
        const auto instance = eng::reflect::Registry::Of(target);
        Property(instance.type, instance.self, property).Set(value);
    }
    template <class T>
    static eng::reflect::Value GetProperty(T& target, std::string_view property) {
        const auto instance = eng::reflect::Registry::Of(target);
        return Property(instance.type, instance.self, property).Get();
    }
    template <class A>
    static std::optional<A> GetAttribute(const eng::reflect::FieldInfo& member) {
        if (const A* marker = member.FindMarker<A>()) return *marker;
        return std::nullopt;
    }

  private:
    static eng::reflect::FieldView Property(const eng::reflect::TypeInfo* type, void* self,
                                            std::string_view property);
};

}  // namespace Brevik::Util
