#pragma once
// MethodInfo: one callable method of a registered type: its name, its parameter type (none
// or one), its result type (none for void) and its markers. Invoke converts the argument to
// the parameter's type (see Convert) and boxes the result. A method without a parameter
// ignores an argument it is given (messages send theirs to every receiver); a method with
// one needs it. Failures throw MethodError naming "Type.Method" and the reason; an
// exception thrown by the method itself passes through unchanged.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/reflect/marker.h"
#include "platform/reflect/value.h"

namespace eng::reflect {

class MethodError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MethodInfo {
  public:
    // Calls the method on `self` (pointing at the declaring type) with the argument already
    // of the parameter's type (null for none).
    using Call = std::function<Value(void* self, const Value* argument)>;

    MethodInfo(std::string owner, std::string name, const FieldType* parameter,
               const FieldType* result, Call call);

    const std::string& name() const { return name_; }
    // "Type.Method", for messages.
    std::string fullName() const { return owner_ + "." + name_; }
    // Null for a method without a parameter / returning nothing.
    const FieldType* parameter() const { return parameter_; }
    const FieldType* result() const { return result_; }

    Value Invoke(void* self, const Value& argument = {}, ReadContext& ctx = NoContext()) const;
    // The argument read from JSON (references resolve through `ctx`); null for none.
    Value InvokeJson(void* self, const Json& argument, ReadContext& ctx = NoContext()) const;
    // Throws MethodError when `argument` cannot become the parameter (checks only).
    void CheckArgument(const Json& argument, ReadContext& ctx) const;

    template <class M>
    const M* FindMarker() const {
        return typed_.template Find<M>();
    }
    template <class M>
    std::vector<const M*> FindMarkers() const {
        return typed_.template FindAll<M>();
    }
    // A Tag marker of this kind.
    const Marker* FindTag(std::string_view kind) const;
    template <class M>
    void AddMarker(M marker) {
        typed_.Add(std::move(marker));
    }

  private:
    std::string owner_;
    std::string name_;
    const FieldType* parameter_;
    const FieldType* result_;
    Call call_;
    TypedMarkers typed_;
};

// A method of one particular object.
struct MethodView {
    const MethodInfo* info = nullptr;
    void* owner = nullptr;

    const std::string& name() const { return info->name(); }
    Value Invoke(const Value& argument = {}, ReadContext& ctx = NoContext()) const {
        return info->Invoke(owner, argument, ctx);
    }
    Value InvokeJson(const Json& argument, ReadContext& ctx = NoContext()) const {
        return info->InvokeJson(owner, argument, ctx);
    }
};

}  // namespace eng::reflect
