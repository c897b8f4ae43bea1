#pragma once
// Field access on live components, by the component's registered (most derived) type.
// Unknown types and fields, and values that do not fit, throw FieldError.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/reflect/field_info.h"

namespace eng {
class CloneContext;
class Component;
}  // namespace eng

namespace eng::reflect {

// Base fields first; empty when the component's type is not registered.
std::vector<FieldView> FieldsOf(Component& component);
std::optional<FieldView> FieldOf(Component& component, std::string_view name);

void SetField(Component& component, std::string_view name, const Json& value,
              ReadContext& ctx = NoContext());
// Every key of a JSON object, in order; stops at the first error.
void SetFields(Component& component, const Json& fields, ReadContext& ctx = NoContext());
Json GetField(const Component& component, std::string_view name, const WriteContext* ctx = nullptr);
// All fields as one JSON object.
Json GetFields(const Component& component, const WriteContext* ctx = nullptr);

// Re-points every reference field (lists and structs included) of a clone at the clone's
// copies of the objects; references outside the cloned tree stay. Call it from
// OnAfterClone:  void OnAfterClone(const eng::CloneContext& c) override { RemapReferences(*this,
// c); }
void RemapReferences(Component& clone, const CloneContext& context);

}  // namespace eng::reflect
