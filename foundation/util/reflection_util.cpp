/*
 * Resolves a property name to a field view bound to one object. Both failed lookups throw a
 * FieldError carrying the property name, so callers can use the view without checking.
 */
#include "foundation/util/reflection_util.h"

#include <string>

#include "platform/reflect/field_error.h"
#include "platform/reflect/type_info.h"

namespace Brevik::Util {

eng::reflect::FieldView ReflectionUtil::Property(const eng::reflect::TypeInfo* type, void* self,
                                                 std::string_view property) {
    if (!type) throw eng::reflect::FieldError("the type is not registered", std::string(property));
    auto field = type->FieldOf(self, property);
    if (!field) throw eng::reflect::FieldError("no such property", std::string(property));
    return *field;
}

}  // namespace Brevik::Util
