/*
 * Turns a JSON listener into a call bound to a component method, runs it, and writes it back as
 * JSON. Read settles the type, the method and where the argument comes from before it looks for
 * the target, and throws a FieldError on a mismatch. Invoke then only has to choose between the
 * stored argument, the event's value and no argument. Read returns the target beside the call, and
 * Invoke and Write take it as a parameter.
 */
#include "platform/ui/persistent_call.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/reflect/field_error.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/registry.h"

namespace eng::ui {

using reflect::FieldError;
using reflect::Json;

namespace {

// The returned reference points into j, so it holds only while j lives unchanged. Empty strings
// throw too, which is why Read can call target.front() without a length check.
const std::string& StringField(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw FieldError(std::string("a listener needs \"") + key + "\"");
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        throw FieldError(std::string("\"") + key + "\" must be a non-empty string, got " +
                         reflect::DescribeJson(*it));
    return it->get_ref<const std::string&>();
}

}  // namespace

PersistentCall::Bound PersistentCall::Read(const Json& j, const reflect::FieldType* eventValue,
                                           reflect::ReadContext& ctx) {
    if (!j.is_object())
        throw FieldError(
            "a listener must be an object {\"target\", \"component\", \"method\"(, "
            "\"argument\")}, got " +
            reflect::DescribeJson(j));
    // A misspelt key fails here instead of being silently ignored; "comment" is accepted but its
    // value is not used.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "argument" && it.key() != "comment")
            throw FieldError("unknown key '" + it.key() + "' in a listener");

    const std::string& target = StringField(j, "target");
    if (target.front() != '@')
        throw FieldError("\"target\" is an object path starting with '@', got '" + target + "'");
    // Drops the '@' marker: "@Panel" becomes "Panel", the form the context lookups take.
    const std::string path = target.substr(1);
    const std::string& typeName = StringField(j, "component");
    const std::string& methodName = StringField(j, "method");

    const reflect::TypeInfo* type = reflect::Registry::Find(typeName);
    if (!type) throw FieldError("unknown component type '" + typeName + "'");
    if (!type->isComponent()) throw FieldError("'" + typeName + "' is not a component type");
    const reflect::MethodInfo* method = type->FindMethod(methodName);
    if (!method) throw FieldError(typeName + " has no method '" + methodName + "'");

    std::shared_ptr<PersistentCall> call(new PersistentCall());
    call->type_ = type;
    call->method_ = method;
    const reflect::FieldType* parameter = method->parameter();
    if (auto a = j.find("argument"); a != j.end()) {
        if (!parameter) throw FieldError(method->fullName() + " takes no argument");
        if (!parameter->makeDefault)
            throw FieldError(method->fullName() + ": " + parameter->name + " cannot be boxed");
        // The default value gives the reader storage of the parameter's type to fill in place; it
        // is boxed into argument_ only after the read succeeds.
        std::any value = parameter->makeDefault();
        try {
            parameter->read(*a, parameter->unbox(value), ctx);
        } catch (const FieldError& e) {
            throw e.Within("argument");
        }
        call->argument_ = reflect::Value::Boxed(*parameter, std::move(value));
    } else if (parameter) {
        // With no argument in the JSON the value must come from the event, and a null eventValue
        // means there is none to pass.
        if (!eventValue)
            throw FieldError(method->fullName() + " needs an argument (" + parameter->name + ")");
        if (eventValue->type != parameter->type) {
            // The event's value must convert (an int to a float ...); try it on a default.
            try {
                // This throw is caught just below, so it reaches the caller as the same "takes
                // ..., the event gives ..." message as a failed conversion.
                if (!eventValue->makeDefault) throw FieldError("cannot be boxed");
                reflect::Convert(reflect::Value::Boxed(*eventValue, eventValue->makeDefault()),
                                 *parameter);
            } catch (const FieldError&) {
                throw FieldError(method->fullName() + " takes " + parameter->name +
                                 ", the event gives " + eventValue->name);
            }
        }
        call->passEventValue_ = true;
    }

    // A checking pass asks only whether the object and component exist and returns a null target.
    // It comes after the type and argument checks, so both modes report those errors.
    if (ctx.checking()) {
        if (!ctx.HasObject(path)) throw FieldError("no object at '@" + path + "'");
        if (!ctx.HasComponent(path, *type)) throw FieldError("'@" + path + "' has no " + typeName);
        return {call, nullptr};
    }
    GameObject* go = ctx.FindObject(path);
    if (!go) throw FieldError("no object at '@" + path + "'");
    Component* component = type->FindOn(*go);
    if (!component) throw FieldError("'@" + path + "' has no " + typeName);
    return {call, component};
}

void PersistentCall::Invoke(Object& target, const reflect::Value* eventValue) const {
    auto* component = dynamic_cast<Component*>(&target);
    // A target that is not a component, or does not cast to type_, makes the call a silent no-op.
    void* self = component ? type_->Cast(*component) : nullptr;
    if (!self) return;
    auto view = type_->MethodOf(self, method_->name());
    if (!view) return;
    // Read fills argument_ or sets passEventValue_, not both, so the order of these tests does not
    // change the result.
    if (!argument_.empty())
        view->Invoke(argument_);
    else if (passEventValue_ && eventValue)
        view->Invoke(*eventValue);
    else
        view->Invoke();
}

std::shared_ptr<const PersistentCall> PersistentCall::Remapped(
    const std::function<Object*(Object*)>& map) const {
    // Null tells the caller that no remapped call was made, because the argument is absent or its
    // type has no remapping.
    const reflect::FieldType* t = argument_.type();
    if (!t || !t->remap || !t->unbox) return nullptr;
    // The remapping works on a copy, so this const call keeps its own argument for whoever else
    // shares it.
    std::any copy = argument_.boxed();
    t->remap(t->unbox(copy), map);
    std::shared_ptr<PersistentCall> out(new PersistentCall(*this));
    out->argument_ = reflect::Value::Boxed(*t, std::move(copy));
    return out;
}

Json PersistentCall::Write(const Object* target, const reflect::WriteContext* ctx) const {
    Json out = Json::object();
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* go = component ? component->gameObject() : nullptr;
    // Without a context, a game object or a known path, "target" is written as JSON null.
    std::optional<std::string> path = ctx && go ? ctx->PathOf(*go) : std::nullopt;
    out["target"] = path ? Json("@" + *path) : Json();
    out["component"] = type_->name();
    out["method"] = method_->name();
    // Leaving the key out matters: Read takes a missing argument as a call that uses the event's
    // value or has no parameter.
    if (!argument_.empty()) out["argument"] = argument_.ToJson(ctx);
    return out;
}

}  // namespace eng::ui
