#pragma once
// Value: one boxed value of a field type (a number, text, enum, vector, object reference,
// JSON, registered struct ...), for calling methods and getting or setting fields and
// properties by name without a trip through JSON. Empty means "no value".
//   Value v = 3;  v.As<int>();  Value("text");  Value(someGameObject);
// Convert gives a value the type a member needs: the same type as it is, object references
// between reference types (the object must be of the target type), and other values through
// their JSON form (an int to a float, a name to an enum); what does not fit throws FieldError.
#include <any>
#include <string>
#include <type_traits>

#include "platform/reflect/field_type.h"

namespace eng::reflect {

class Value {
  public:
    Value() = default;
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, Value> &&
             !std::is_array_v<std::remove_reference_t<V>>)
        Value(V&& v)  // NOLINT: boxing is meant to be implicit
        : type_(&FieldTypeOf<std::remove_cvref_t<V>>()), data_(std::forward<V>(v)) {}
    Value(const char* text) : Value(std::string(text)) {}  // NOLINT

    // A value of `type` held in `data` (which must hold exactly that type).
    static Value Boxed(const FieldType& type, std::any data);

    bool empty() const { return type_ == nullptr; }
    // Null when empty.
    const FieldType* type() const { return type_; }
    template <class V>
    const V* As() const {
        return std::any_cast<V>(&data_);
    }
    template <class V>
    V* As() {
        return std::any_cast<V>(&data_);
    }
    // The value itself, of type()->type; null when empty.
    const void* data() const;
    // The std::any holding the value.
    const std::any& boxed() const { return data_; }
    // The object a reference value points at (null for other kinds and null references).
    Object* object() const;
    // Null when empty.
    Json ToJson(const WriteContext* ctx = nullptr) const;
    // "int 3", "string \"ok\"", "reference to GameObject 'hero'", "no value".
    std::string Describe() const;

  private:
    const FieldType* type_ = nullptr;
    std::any data_;
};

Value Convert(const Value& value, const FieldType& to, ReadContext& ctx = NoContext());

}  // namespace eng::reflect
