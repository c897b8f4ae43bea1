#pragma once
// TypeInfo: what the registry knows of one type: its name, how to add it to an object
// (component types with a default constructor), and its field table. A type may name a
// registered base type; the base's fields then come first, as C++ lays them out.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflect/field_info.h"
#include "platform/reflect/method_info.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace eng::reflect {

class TypeInfo {
  public:
    struct Hooks {
        Component* (*create)(GameObject&) = nullptr;        // AddComponent<T>
        Component* (*findOn)(const GameObject&) = nullptr;  // GetComponent<T>
        void* (*fromComponent)(Component*) = nullptr;       // dynamic_cast<T*>
        std::unique_ptr<Component> (*make)() = nullptr;     // a detached new T (clones)
    };

    TypeInfo(std::string name, std::type_index type, bool isComponent, bool isBehaviour,
             Hooks hooks);

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isComponent() const { return isComponent_; }
    bool isBehaviour() const { return isBehaviour_; }
    bool creatable() const { return hooks_.create != nullptr; }

    bool hasBase() const { return toBase_ != nullptr; }
    std::type_index baseType() const { return baseType_; }
    // The declared base's TypeInfo, null without one; throws std::logic_error when the
    // base was declared but never registered.
    const TypeInfo* base() const;

    // Adds a new component of this type (Awake follows the object model's rules); null when
    // the type cannot be made by name.
    Component* Create(GameObject& go) const;
    // A new T on no object yet, set up as AddComponent<T> would; null when not creatable.
    std::unique_ptr<Component> Make() const;
    // First component on `go` that is of this type (or derived), null when none.
    Component* FindOn(const GameObject& go) const;
    // This type's part of `c`, or null when `c` is not of this type.
    void* Cast(Component& c) const;

    const std::vector<FieldInfo>& ownFields() const { return fields_; }
    // Base fields first.
    std::vector<const FieldInfo*> fields() const;
    // By name; a derived type's field hides a base field of the same name.
    const FieldInfo* FindField(std::string_view name) const;
    // The fields of an object of this type (`self` points at this type), base fields first.
    std::vector<FieldView> FieldsOf(void* self) const;
    std::optional<FieldView> FieldOf(void* self, std::string_view name) const;

    // Methods, by name; a derived type's method hides a base method of the same name.
    // Base methods first, each in registration order.
    std::vector<const MethodInfo*> methods() const;
    const MethodInfo* FindMethod(std::string_view name) const;
    std::vector<MethodView> MethodsOf(void* self) const;
    std::optional<MethodView> MethodOf(void* self, std::string_view name) const;

    // `self` (pointing at this type) as its part of the registered type `other`, when
    // `other` is this type or one of its declared bases; else null.
    void* Upcast(void* self, const TypeInfo& other) const;
    bool IsA(const TypeInfo& other) const;

    // Building (TypeBuilder).
    FieldInfo& AddField(FieldInfo field);
    MethodInfo& AddMethod(MethodInfo method);
    void SetBase(std::type_index base, void* (*toBase)(void*));

  private:
    // This type then its bases, each with the pointer to its part of `self`.
    std::vector<std::pair<const TypeInfo*, void*>> Chain(void* self) const;

    std::string name_;
    std::type_index type_;
    bool isComponent_;
    bool isBehaviour_;
    Hooks hooks_;
    std::type_index baseType_ = typeid(void);
    void* (*toBase_)(void*) = nullptr;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

// An object together with its registered type: `self` points at `type`'s part of it.
struct Instance {
    const TypeInfo* type = nullptr;
    void* self = nullptr;

    explicit operator bool() const { return type && self; }
    // This object as the registered type `other` (its own type or one of its declared
    // bases); null when it is not one.
    void* As(const TypeInfo& other) const { return *this ? type->Upcast(self, other) : nullptr; }
};

}  // namespace eng::reflect
