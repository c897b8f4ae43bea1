#pragma once
// FieldInfo: one serialised field of a registered type: its name, its FieldType, its
// markers, and type-erased access. `owner` arguments point at the registered type that
// lists the field (TypeInfo::FieldsOf hands out the right pointers, base fields included).
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflect/field_type.h"
#include "platform/reflect/marker.h"
#include "platform/reflect/value.h"

namespace eng::reflect {

class FieldInfo {
  public:
    // Runs `fn` on the field's value (a property: on a copy, written back after).
    using Mutate = std::function<void(void* owner, const std::function<void(void*)>& fn)>;
    using Inspect =
        std::function<void(const void* owner, const std::function<void(const void*)>& fn)>;

    FieldInfo(std::string name, const FieldType& type, Mutate mutate, Inspect inspect,
              std::function<void*(void*)> address);

    const std::string& name() const { return name_; }
    const FieldType& type() const { return *type_; }
    FieldKind kind() const { return type_->kind; }
    bool isProperty() const { return !address_; }
    // A property with a getter only: Read, Set and SetObject refuse it.
    bool readOnly() const { return !mutate_; }

    const std::vector<BindMarker>& binds() const { return binds_; }
    const std::vector<Marker>& markers() const { return markers_; }
    const Marker* FindMarker(std::string_view kind) const;
    bool HasMarker(std::string_view kind) const { return FindMarker(kind) != nullptr; }
    // Typed markers (any other marker type given at registration).
    template <class M>
    const M* FindMarker() const {
        return typed_.template Find<M>();
    }
    template <class M>
    std::vector<const M*> FindMarkers() const {
        return typed_.template FindAll<M>();
    }

    // Boxed access: the value (a copy), and setting it from a value converted to the
    // field's type (see Convert). Set throws FieldError (read-only, does not fit).
    Value Get(const void* owner) const;
    void Set(void* owner, const Value& value, ReadContext& ctx = NoContext()) const;

    // Sets the field from JSON; throws FieldError (its path starting with the field name).
    void Read(void* owner, const Json& value, ReadContext& ctx = NoContext()) const;
    // Reads `value` into a scratch copy only.
    void Check(const Json& value, ReadContext& ctx) const;
    Json Write(const void* owner, const WriteContext* ctx = nullptr) const;

    // Reference fields: stores `object` (null clears). False when the field is not a
    // reference or `object` is not of its target type; the field is then unchanged.
    bool SetObject(void* owner, Object* object) const;
    Object* GetObject(const void* owner) const;
    // Fields that can hold references: re-points them through `map` (FieldType::remap).
    void Remap(void* owner, const ObjectMap& map) const;

    // The member itself, when it is a member field of exactly type V.
    template <class V>
    V* Address(void* owner) const {
        if (!address_ || type_->type != std::type_index(typeid(V))) return nullptr;
        return static_cast<V*>(address_(owner));
    }

    void AddMarker(BindMarker m) { binds_.push_back(std::move(m)); }
    void AddMarker(Marker m) { markers_.push_back(std::move(m)); }
    template <class M>
    void AddMarker(M m) {
        typed_.Add(std::move(m));
    }

  private:
    std::string name_;
    const FieldType* type_;
    Mutate mutate_;
    Inspect inspect_;
    std::function<void*(void*)> address_;
    std::vector<BindMarker> binds_;
    std::vector<Marker> markers_;
    TypedMarkers typed_;
};

// A field of one particular object.
struct FieldView {
    const FieldInfo* info = nullptr;
    void* owner = nullptr;

    const std::string& name() const { return info->name(); }
    const FieldType& type() const { return info->type(); }
    void Read(const Json& value, ReadContext& ctx = NoContext()) const {
        info->Read(owner, value, ctx);
    }
    Json Write(const WriteContext* ctx = nullptr) const { return info->Write(owner, ctx); }
    bool SetObject(Object* object) const { return info->SetObject(owner, object); }
    Object* GetObject() const { return info->GetObject(owner); }
    Value Get() const { return info->Get(owner); }
    void Set(const Value& value, ReadContext& ctx = NoContext()) const {
        info->Set(owner, value, ctx);
    }
    template <class V>
    V* Address() const {
        return info->Address<V>(owner);
    }
};

}  // namespace eng::reflect
