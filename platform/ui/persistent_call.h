#pragma once
// PersistentCall: one persistent listener written in a template, as a method called by name
// on a component of the tree:
//   "onClick": [{"target": "@panel", "component": "ShopPanel", "method": "Buy", "argument": 3}]
// `target` is an object path from the template's root ("@" is the root), `component` a
// registered component type on it, `method` a method of that type (or of its bases). The
// method gets the fixed `argument` when one is given (read as its parameter type; object
// references resolve inside the template like fields), else the event's own value when the
// event has one and the method takes a parameter, else nothing. Everything is checked when
// the template loads: an unknown path, type or method, a target without that component, an
// argument that does not fit or a method needing one it cannot get fails the load.
// Calls survive RemoveAllListeners and follow their widget into clones, re-pointed (target
// and reference arguments) into the copy.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/reflect/value.h"

namespace eng {
class Object;
}
namespace eng::reflect {
class TypeInfo;
class MethodInfo;
class ReadContext;
class WriteContext;
}  // namespace eng::reflect

namespace eng::ui {

class PersistentCall {
  public:
    // A resolved call and the object it is made on (null while checking a template).
    struct Bound {
        std::shared_ptr<const PersistentCall> call;
        Object* target = nullptr;
    };
    // Reads one entry. `eventValue` is the type of the value the event passes (null for
    // none). Throws reflect::FieldError naming what is wrong.
    static Bound Read(const reflect::Json& j, const reflect::FieldType* eventValue,
                      reflect::ReadContext& ctx);

    const reflect::TypeInfo& type() const { return *type_; }
    const reflect::MethodInfo& method() const { return *method_; }
    bool hasArgument() const { return !argument_.empty(); }
    const reflect::Value& argument() const { return argument_; }

    // Calls the method on `target` (a component of type()); `eventValue` is the event's
    // value or null.
    void Invoke(Object& target, const reflect::Value* eventValue) const;
    // The same call with its reference argument mapped; null when it has none.
    std::shared_ptr<const PersistentCall> Remapped(
        const std::function<Object*(Object*)>& map) const;
    // The entry as a template writes it, the target given by the caller.
    reflect::Json Write(const Object* target, const reflect::WriteContext* ctx) const;

  private:
    PersistentCall() = default;
    const reflect::TypeInfo* type_ = nullptr;
    const reflect::MethodInfo* method_ = nullptr;
    reflect::Value argument_;
    bool passEventValue_ = false;
};

}  // namespace eng::ui
