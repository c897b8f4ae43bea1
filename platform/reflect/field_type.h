#pragma once
// Field types: how one C++ value type reads from and writes to JSON.
//   bool                 true / false
//   integers             whole numbers, range-checked
//   float, double        numbers
//   std::string          strings
//   Vector2/3/4          [x, y(, z, w)] or {"x":..,"y":..}
//   Quaternion           [ex, ey, ez] euler degrees, or [x, y, z, w]
//   Color                [r, g, b(, a)], {"r":..}, or "#RRGGBB(AA)"
//   Rect                 [x, y, width, height] or {"x":..,"width":..}
//   enums with names     the name (ENG_REFLECT_ENUM), or the number of a named value
//   std::vector<E>       arrays;  std::optional<E>: null or E
//   Ref<T>, T*           references to objects: "@path/to/child" ("@" is the root) or
//                        {"ref": "path", "component": "TypeName"}; null clears
//   std::shared_ptr<A>   an asset by resource path: "Sprite/bg" or {"asset": "Sprite/bg"}
//   nlohmann::json       any JSON, as it is
//   other classes        a JSON object of their registered fields (see Registry)
// Reads are all-or-nothing: a value that does not fit throws FieldError and leaves the
// target as it was.
#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/field_error.h"
#include "platform/reflect/read_context.h"
#include "platform/reflect/type_name.h"

namespace eng::reflect {

using Json = nlohmann::json;

enum class FieldKind {
    Bool,
    Integer,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Enum,
    List,
    Optional,
    ObjectRef,
    AssetRef,
    Struct,
    Json
};
const char* KindName(FieldKind kind);

// Maps an object to its stand-in (a clone's copy of it); may return the object itself.
using ObjectMap = std::function<Object*(Object*)>;

// The target type of a reference field.
struct ObjectType {
    std::type_index type = typeid(void);
    std::string name;
    bool gameObject = false;  // refers to the object itself (GameObject, Object)
    bool component = false;   // a strict subtype of Component
    // First component of the type on an object (component types only).
    Component* (*find)(const GameObject&) = nullptr;
    // Adds one; null when the type cannot be added (abstract, a Transform, no default
    // constructor).
    Component* (*add)(GameObject&) = nullptr;
    bool (*accepts)(const Object*) = nullptr;
};

struct FieldType {
    FieldKind kind = FieldKind::Struct;
    std::type_index type = typeid(void);
    std::string name;
    const FieldType& (*element)() = nullptr;   // List, Optional
    const ObjectType* object = nullptr;        // ObjectRef
    std::type_index assetType = typeid(void);  // AssetRef (without const)
    std::vector<std::string> (*enumNames)() = nullptr;

    // Operations on a value of `type`.
    void (*read)(const Json&, void* value, ReadContext&) = nullptr;
    Json (*write)(const void* value, const WriteContext*) = nullptr;
    // Reads into a scratch value: throws FieldError when the JSON does not fit.
    void (*check)(const Json&, ReadContext&) = nullptr;
    // ObjectRef: store an object (false when it is not of the target type), read it back.
    bool (*assignObject)(void* value, Object* object) = nullptr;
    Object* (*getObject)(const void* value) = nullptr;
    // Types that can hold references (references, lists and optionals of them, structs):
    // replaces every referenced object by map(object), as a clone re-points its references.
    void (*remap)(void* value, const ObjectMap& map) = nullptr;
    // Boxing (copyable types only; null otherwise): a default value, a copy of a value, the
    // value inside an any that holds this type, and assigning such an any to a value.
    std::any (*makeDefault)() = nullptr;
    std::any (*box)(const void* value) = nullptr;
    void* (*unbox)(std::any& boxed) = nullptr;
    void (*assign)(void* value, const std::any& boxed) = nullptr;
};

template <class V>
const FieldType& FieldTypeOf();

namespace detail {
bool ReadBool(const Json& j);
std::int64_t ReadSigned(const Json& j, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max);
double ReadNumber(const Json& j);
std::string ReadString(const Json& j);
Vector2 ReadVector2(const Json& j);
Vector3 ReadVector3(const Json& j);
Vector4 ReadVector4(const Json& j);
Quaternion ReadQuaternion(const Json& j);
Color ReadColor(const Json& j);
Rect ReadRect(const Json& j);
Json WriteColor(const Color& c);
// A reference value: null (returns nullptr), or the object it names, which `want` accepts.
// While checking, only checks and returns nullptr.
Object* ResolveReference(const Json& j, const ObjectType& want, ReadContext& ctx);
Json WriteReference(const Object* object, const WriteContext* ctx);
// An asset value: null (returns nullptr) or the asset the context loads.
std::shared_ptr<void> ResolveAsset(const Json& j, std::type_index type, const std::string& typeName,
                                   ReadContext& ctx);
// Registered class types (fields.cpp).
void ReadStruct(std::type_index type, void* self, const Json& j, ReadContext& ctx);
Json WriteStruct(std::type_index type, const void* self, const WriteContext* ctx);
void RemapStruct(std::type_index type, void* self, const ObjectMap& map);
[[noreturn]] void ThrowEnum(const std::string& reason);
}  // namespace detail

template <class T>
const ObjectType& ObjectTypeOf() {
    static_assert(std::is_base_of_v<Object, T>, "references need a type derived from eng::Object");
    static const ObjectType type = [] {
        ObjectType o;
        o.type = typeid(T);
        o.name = TypeName<T>();
        o.gameObject = std::is_same_v<T, GameObject> || std::is_same_v<T, Object>;
        o.component = std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>;
        if constexpr (std::is_base_of_v<Component, T>) {
            o.find = [](const GameObject& g) -> Component* { return g.GetComponent<T>(); };
            if constexpr (!std::is_base_of_v<Transform, T> && !std::is_abstract_v<T> &&
                          std::is_default_constructible_v<T>)
                o.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
        }
        o.accepts = [](const Object* p) { return dynamic_cast<const T*>(p) != nullptr; };
        return o;
    }();
    return type;
}

// Class types other than those below: fields from their registered table.
template <class V>
struct Codec {
    static_assert(std::is_class_v<V>, "this type has no JSON form for fields");
    static constexpr FieldKind kKind = FieldKind::Struct;
    static std::string Name() { return TypeName<V>(); }
    static void Read(const Json& j, V& out, ReadContext& ctx) {
        if constexpr (std::is_copy_constructible_v<V> && std::is_copy_assignable_v<V>) {
            V scratch = out;
            detail::ReadStruct(typeid(V), &scratch, j, ctx);
            out = std::move(scratch);
        } else {
            detail::ReadStruct(typeid(V), &out, j, ctx);
        }
    }
    static Json Write(const V& v, const WriteContext* ctx) {
        return detail::WriteStruct(typeid(V), &v, ctx);
    }
    static void Remap(V& v, const ObjectMap& map) { detail::RemapStruct(typeid(V), &v, map); }
};

template <class V>
requires std::is_enum_v<V>
struct Codec<V> {
    static constexpr FieldKind kKind = FieldKind::Enum;
    static std::string Name() { return EnumNames<V>::table().typeName(); }
    static void Read(const Json& j, V& out, ReadContext&) {
        if (j.is_string()) {
            try {
                out = EnumNames<V>::Parse(j.get_ref<const std::string&>());
            } catch (const EnumError& e) {
                detail::ThrowEnum(e.what());
            }
            return;
        }
        if (j.is_number_integer()) {
            auto raw = static_cast<V>(j.get<std::int64_t>());
            if (EnumNames<V>::TryName(raw)) {
                out = raw;
                return;
            }
        }
        detail::ThrowEnum("expects a name of " + Name() + ", got " + DescribeJson(j));
    }
    static Json Write(const V& v, const WriteContext*) { return EnumNames<V>::Name(v); }
};

template <>
struct Codec<bool> {
    static constexpr FieldKind kKind = FieldKind::Bool;
    static std::string Name() { return "bool"; }
    static void Read(const Json& j, bool& out, ReadContext&) { out = detail::ReadBool(j); }
    static Json Write(const bool& v, const WriteContext*) { return v; }
};

template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct Codec<V> {
    static constexpr FieldKind kKind = FieldKind::Integer;
    static std::string Name() { return TypeName<V>(); }
    static void Read(const Json& j, V& out, ReadContext&) {
        if constexpr (std::is_signed_v<V>)
            out = static_cast<V>(detail::ReadSigned(j, std::numeric_limits<V>::min(),
                                                    std::numeric_limits<V>::max()));
        else
            out = static_cast<V>(detail::ReadUnsigned(j, std::numeric_limits<V>::max()));
    }
    static Json Write(const V& v, const WriteContext*) { return v; }
};

template <class V>
requires std::is_floating_point_v<V>
struct Codec<V> {
    static constexpr FieldKind kKind = FieldKind::Float;
    static std::string Name() { return TypeName<V>(); }
    static void Read(const Json& j, V& out, ReadContext&) {
        out = static_cast<V>(detail::ReadNumber(j));
    }
    static Json Write(const V& v, const WriteContext*) { return v; }
};

template <>
struct Codec<std::string> {
    static constexpr FieldKind kKind = FieldKind::String;
    static std::string Name() { return "string"; }
    static void Read(const Json& j, std::string& out, ReadContext&) { out = detail::ReadString(j); }
    static Json Write(const std::string& v, const WriteContext*) { return v; }
};

template <>
struct Codec<Vector2> {
    static constexpr FieldKind kKind = FieldKind::Vector2;
    static std::string Name() { return "Vector2"; }
    static void Read(const Json& j, Vector2& out, ReadContext&) { out = detail::ReadVector2(j); }
    static Json Write(const Vector2& v, const WriteContext*) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vector3> {
    static constexpr FieldKind kKind = FieldKind::Vector3;
    static std::string Name() { return "Vector3"; }
    static void Read(const Json& j, Vector3& out, ReadContext&) { out = detail::ReadVector3(j); }
    static Json Write(const Vector3& v, const WriteContext*) {
        return Json::array({v.x, v.y, v.z});
    }
};

template <>
struct Codec<Vector4> {
    static constexpr FieldKind kKind = FieldKind::Vector4;
    static std::string Name() { return "Vector4"; }
    static void Read(const Json& j, Vector4& out, ReadContext&) { out = detail::ReadVector4(j); }
    static Json Write(const Vector4& v, const WriteContext*) {
        return Json::array({v.x, v.y, v.z, v.w});
    }
};

template <>
struct Codec<Quaternion> {
    static constexpr FieldKind kKind = FieldKind::Quaternion;
    static std::string Name() { return "Quaternion"; }
    static void Read(const Json& j, Quaternion& out, ReadContext&) {
        out = detail::ReadQuaternion(j);
    }
    static Json Write(const Quaternion& q, const WriteContext*) {
        return Json::array({q.x, q.y, q.z, q.w});
    }
};

template <>
struct Codec<Color> {
    static constexpr FieldKind kKind = FieldKind::Color;
    static std::string Name() { return "Color"; }
    static void Read(const Json& j, Color& out, ReadContext&) { out = detail::ReadColor(j); }
    static Json Write(const Color& c, const WriteContext*) { return detail::WriteColor(c); }
};

template <>
struct Codec<Rect> {
    static constexpr FieldKind kKind = FieldKind::Rect;
    static std::string Name() { return "Rect"; }
    static void Read(const Json& j, Rect& out, ReadContext&) { out = detail::ReadRect(j); }
    static Json Write(const Rect& r, const WriteContext*) {
        return Json::array({r.x, r.y, r.width, r.height});
    }
};

template <class E, class A>
struct Codec<std::vector<E, A>> {
    using Element = E;
    static constexpr FieldKind kKind = FieldKind::List;
    static std::string Name() { return "list of " + Codec<E>::Name(); }
    static void Read(const Json& j, std::vector<E, A>& out, ReadContext& ctx) {
        if (!j.is_array()) throw FieldError("expects an array, got " + DescribeJson(j));
        std::vector<E, A> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E item{};
            try {
                Codec<E>::Read(j[i], item, ctx);
            } catch (const FieldError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    static Json Write(const std::vector<E, A>& v, const WriteContext* ctx) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(Codec<E>::Write(item, ctx));
        return out;
    }
    static void Remap(std::vector<E, A>& v, const ObjectMap& map) requires
        requires(E& e, const ObjectMap& m) {
        Codec<E>::Remap(e, m);
    }
    {
        for (auto& item : v) Codec<E>::Remap(item, map);
    }
};

template <class E>
struct Codec<std::optional<E>> {
    using Element = E;
    static constexpr FieldKind kKind = FieldKind::Optional;
    static std::string Name() { return "optional " + Codec<E>::Name(); }
    static void Read(const Json& j, std::optional<E>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        E value{};
        Codec<E>::Read(j, value, ctx);
        out = std::move(value);
    }
    static Json Write(const std::optional<E>& v, const WriteContext* ctx) {
        return v ? Codec<E>::Write(*v, ctx) : Json();
    }
    static void Remap(std::optional<E>& v, const ObjectMap& map) requires
        requires(E& e, const ObjectMap& m) {
        Codec<E>::Remap(e, m);
    }
    {
        if (v) Codec<E>::Remap(*v, map);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static constexpr FieldKind kKind = FieldKind::ObjectRef;
    static std::string Name() { return "reference to " + TypeName<T>(); }
    static const ObjectType& Target() { return ObjectTypeOf<T>(); }
    static void Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        Object* o = detail::ResolveReference(j, Target(), ctx);
        if (!ctx.checking()) out = Ref<T>(dynamic_cast<T*>(o));
    }
    static Json Write(const Ref<T>& v, const WriteContext* ctx) {
        return detail::WriteReference(v.get(), ctx);
    }
    static bool Assign(Ref<T>& v, Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (o && !t) return false;
        v = Ref<T>(t);
        return true;
    }
    static Object* Get(const Ref<T>& v) { return v.get(); }
    static void Remap(Ref<T>& v, const ObjectMap& map) {
        if (T* t = v.get()) Assign(v, map(t));
    }
};

template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<T*> {
    static constexpr FieldKind kKind = FieldKind::ObjectRef;
    static std::string Name() { return "reference to " + TypeName<T>(); }
    static const ObjectType& Target() { return ObjectTypeOf<T>(); }
    static void Read(const Json& j, T*& out, ReadContext& ctx) {
        Object* o = detail::ResolveReference(j, Target(), ctx);
        if (!ctx.checking()) out = dynamic_cast<T*>(o);
    }
    static Json Write(T* const& v, const WriteContext* ctx) {
        return detail::WriteReference(v, ctx);
    }
    static bool Assign(T*& v, Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (o && !t) return false;
        v = t;
        return true;
    }
    static Object* Get(T* const& v) { return v; }
    static void Remap(T*& v, const ObjectMap& map) {
        if (v) Assign(v, map(v));
    }
};

template <>
struct Codec<Json> {
    static constexpr FieldKind kKind = FieldKind::Json;
    static std::string Name() { return "JSON"; }
    static void Read(const Json& j, Json& out, ReadContext&) { out = j; }
    static Json Write(const Json& v, const WriteContext*) { return v; }
};

template <class A>
struct Codec<std::shared_ptr<A>> {
    using Asset = std::remove_cv_t<A>;
    static constexpr FieldKind kKind = FieldKind::AssetRef;
    static std::string Name() { return "asset " + TypeName<Asset>(); }
    static void Read(const Json& j, std::shared_ptr<A>& out, ReadContext& ctx) {
        out = std::static_pointer_cast<A>(
            detail::ResolveAsset(j, typeid(Asset), TypeName<Asset>(), ctx));
    }
    // Assets do not know their resource path: a set asset writes as true.
    static Json Write(const std::shared_ptr<A>& v, const WriteContext*) {
        return v ? Json(true) : Json();
    }
};

namespace detail {
template <class V>
FieldType MakeFieldType() {
    using C = Codec<V>;
    FieldType t;
    t.kind = C::kKind;
    t.type = typeid(V);
    t.name = C::Name();
    t.read = [](const Json& j, void* v, ReadContext& c) { C::Read(j, *static_cast<V*>(v), c); };
    t.write = [](const void* v, const WriteContext* c) -> Json {
        return C::Write(*static_cast<const V*>(v), c);
    };
    t.check = [](const Json& j, ReadContext& c) {
        V scratch{};
        C::Read(j, scratch, c);
    };
    if constexpr (requires { typename C::Element; }) t.element = &FieldTypeOf<typename C::Element>;
    if constexpr (C::kKind == FieldKind::ObjectRef) {
        t.object = &C::Target();
        t.assignObject = [](void* v, Object* o) { return C::Assign(*static_cast<V*>(v), o); };
        t.getObject = [](const void* v) { return C::Get(*static_cast<const V*>(v)); };
    }
    if constexpr (requires(V & v, const ObjectMap& m) { C::Remap(v, m); })
        t.remap = [](void* v, const ObjectMap& m) { C::Remap(*static_cast<V*>(v), m); };
    if constexpr (C::kKind == FieldKind::AssetRef) t.assetType = typeid(typename C::Asset);
    if constexpr (C::kKind == FieldKind::Enum) t.enumNames = [] { return EnumNames<V>::Names(); };
    if constexpr (std::is_copy_constructible_v<V> && std::is_copy_assignable_v<V> &&
                  std::is_default_constructible_v<V>) {
        t.makeDefault = [] { return std::any(V{}); };
        t.box = [](const void* v) { return std::any(*static_cast<const V*>(v)); };
        t.unbox = [](std::any& a) -> void* { return std::any_cast<V>(&a); };
        t.assign = [](void* v, const std::any& a) {
            *static_cast<V*>(v) = std::any_cast<const V&>(a);
        };
    }
    return t;
}
}  // namespace detail

namespace detail {
// Field types in use, by C++ type (messages box values by their type).
const FieldType& RememberFieldType(const FieldType& type);
const FieldType* KnownFieldType(std::type_index type);
}  // namespace detail

template <class V>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::MakeFieldType<V>();
    static const FieldType& remembered = detail::RememberFieldType(type);
    return remembered;
}

// One value from JSON, outside any field table.
template <class V>
void ReadValue(const Json& j, V& out, ReadContext& ctx = NoContext()) {
    Codec<V>::Read(j, out, ctx);
}
template <class V>
V ParseValue(const Json& j, ReadContext& ctx = NoContext()) {
    V out{};
    Codec<V>::Read(j, out, ctx);
    return out;
}
template <class V>
Json WriteValue(const V& v, const WriteContext* ctx = nullptr) {
    return Codec<V>::Write(v, ctx);
}

}  // namespace eng::reflect
