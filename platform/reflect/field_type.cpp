/*
 * Holds the non-template part of the field codecs: the readers that check a JSON value's kind and
 * range, reference and asset lookup, and the table of field types in use. The Codec templates call
 * these readers, which return a finished value or throw FieldError, so a codec assigns its target
 * only after success. References and assets go through the ReadContext, which finds objects and
 * loads assets. FieldTypeOf enters each type in the table on first use, under a mutex, and
 * KnownFieldType looks it up by C++ type.
 */
#include "platform/reflect/field_type.h"

#include <cctype>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/reflect/registry.h"

namespace eng::reflect {

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Integer:
            return "integer";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::List:
            return "list";
        case FieldKind::Optional:
            return "optional";
        case FieldKind::ObjectRef:
            return "reference";
        case FieldKind::AssetRef:
            return "asset";
        case FieldKind::Json:
            return "JSON";
        case FieldKind::Struct:
            return "struct";
    }
    // Reached only for a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new kind lacks a name.
    return "unknown";
}

namespace detail {

namespace {

// Being [[noreturn]] lets readers such as ReadSigned end with this call instead of a return.
[[noreturn]] void Expect(const std::string& what, const Json& got) {
    throw FieldError("expects " + what + ", got " + DescribeJson(got));
}

// Fixed-size float groups: an array of `count` numbers (at least `required`; the rest keep
// `out`'s defaults), or an object with the named keys (the first `required` mandatory).
void ReadFloats(const Json& j, const char* const* keys, size_t count, size_t required, float* out,
                const char* what) {
    // With count 4 and required 3, as for colours, [1, 0, 0] leaves out[3] at the caller's
    // default, while 2 or 5 items are refused. Items are stored as they are checked, so a bad
    // later item leaves `out` partly filled; callers pass a local array for that reason.
    if (j.is_array()) {
        if (j.size() < required || j.size() > count) Expect(what, j);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Expect(what, j);
            out[i] = j[i].get<float>();
        }
        return;
    }
    if (j.is_object()) {
        // Unknown keys are refused first, so a misspelt optional key is reported rather than
        // silently replaced by its default.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (size_t i = 0; i < count; ++i) known = known || it.key() == keys[i];
            if (!known) throw FieldError(std::string("unknown key '") + it.key() + "' in " + what);
        }
        for (size_t i = 0; i < count; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                if (i < required) throw FieldError(std::string(what) + " lacks '" + keys[i] + "'");
                continue;
            }
            if (!it->is_number()) Expect(std::string("a number for '") + keys[i] + "'", *it);
            out[i] = it->get<float>();
        }
        return;
    }
    Expect(what, j);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast through unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Color ParseHexColor(const std::string& text) {
    std::string_view s(text);
    if (!s.empty() && s.front() == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8)
        throw FieldError("expects a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
    // Alpha starts at 1 and stays so for six digits, because the loop then fills only three parts.
    // In "#FF8000" the second pair gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0)
            throw FieldError("expects hexadecimal digits in the colour \"" + text + "\"");
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// `null` is separate from an empty `path`, because "@" gives an empty path that means the root,
// while null clears the reference.
struct ObjectPath {
    bool null = false;
    std::string path;
    std::string component;
};

const char* const kRefSyntax = "a reference \"@path\" or {\"ref\": path, \"component\": type}";

ObjectPath ReadObjectPath(const Json& j) {
    ObjectPath p;
    if (j.is_null()) {
        p.null = true;
        return p;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // The '@' is required in the string form, so a plain string is not taken for a path.
        if (s.empty() || s.front() != '@') Expect(kRefSyntax, j);
        p.path = s.substr(1);
        return p;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "ref" && it.key() != "component")
                throw FieldError("unknown key '" + it.key() + "' in a reference");
        auto ref = j.find("ref");
        if (ref == j.end() || !ref->is_string()) Expect(kRefSyntax, j);
        p.path = ref->get<std::string>();
        // Inside the object form the '@' is optional: "@a/b" and "a/b" both give the path "a/b".
        if (!p.path.empty() && p.path.front() == '@') p.path.erase(0, 1);
        if (auto c = j.find("component"); c != j.end()) {
            if (!c->is_string() || c->get_ref<const std::string&>().empty())
                throw FieldError("expects a type name for 'component'");
            p.component = c->get<std::string>();
        }
        return p;
    }
    Expect(kRefSyntax, j);
}

}  // namespace

bool ReadBool(const Json& j) {
    if (!j.is_boolean()) Expect("true or false", j);
    return j.get<bool>();
}

std::int64_t ReadSigned(const Json& j, std::int64_t min, std::int64_t max) {
    auto range = [&] {
        return FieldError("expects a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", got " + j.dump());
    };
    // Tested before is_number_integer, which is also true for unsigned numbers: a value above the
    // int64 maximum would otherwise be converted to int64 before its range is checked.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) throw range();
        return static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < min || v > max) throw range();
        return v;
    }
    // A float is accepted when it has no fraction: 3.0 reads as 3, while 2.5 fails because its
    // floor is 2.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) != d) Expect("a whole number", j);
        if (d < static_cast<double>(min) || d > static_cast<double>(max)) throw range();
        return static_cast<std::int64_t>(d);
    }
    Expect("a whole number", j);
}

std::uint64_t ReadUnsigned(const Json& j, std::uint64_t max) {
    auto range = [&] {
        return FieldError("expects a whole number from 0 to " + std::to_string(max) + ", got " +
                          j.dump());
    };
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > max) throw range();
        return u;
    }
    if (j.is_number_integer()) throw range();  // negative
    // As in ReadSigned, 7.0 reads as 7 and 7.5 is refused.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::floor(d) != d) Expect("a whole number", j);
        if (d < 0 || d > static_cast<double>(max)) throw range();
        return static_cast<std::uint64_t>(d);
    }
    Expect("a whole number", j);
}

double ReadNumber(const Json& j) {
    // Integers pass too, so 3 is a valid value for a float field.
    if (!j.is_number()) Expect("a number", j);
    return j.get<double>();
}

std::string ReadString(const Json& j) {
    if (!j.is_string()) Expect("a string", j);
    return j.get<std::string>();
}

Vector2 ReadVector2(const Json& j) {
    static const char* const keys[] = {"x", "y"};
    float v[2] = {0, 0};
    ReadFloats(j, keys, 2, 2, v, "a Vector2 [x, y]");
    return {v[0], v[1]};
}

Vector3 ReadVector3(const Json& j) {
    static const char* const keys[] = {"x", "y", "z"};
    float v[3] = {0, 0, 0};
    ReadFloats(j, keys, 3, 3, v, "a Vector3 [x, y, z]");
    return {v[0], v[1], v[2]};
}

Vector4 ReadVector4(const Json& j) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    float v[4] = {0, 0, 0, 0};
    ReadFloats(j, keys, 4, 4, v, "a Vector4 [x, y, z, w]");
    return {v[0], v[1], v[2], v[3]};
}

Quaternion ReadQuaternion(const Json& j) {
    // Three numbers are Euler angles and must be caught here, since ReadFloats below demands all
    // four components. An object always means x, y, z, w; one without "w" is refused.
    if (j.is_array() && j.size() == 3) {
        Vector3 e = ReadVector3(j);
        return Quaternion::Euler(e);
    }
    static const char* const keys[] = {"x", "y", "z", "w"};
    float v[4] = {0, 0, 0, 1};
    ReadFloats(j, keys, 4, 4, v, "a rotation [ex, ey, ez] in degrees or [x, y, z, w]");
    return {v[0], v[1], v[2], v[3]};
}

Color ReadColor(const Json& j) {
    // Text is the hex form. In the other two forms alpha may be left out and is then 1.
    if (j.is_string()) return ParseHexColor(j.get<std::string>());
    static const char* const keys[] = {"r", "g", "b", "a"};
    float v[4] = {0, 0, 0, 1};
    ReadFloats(j, keys, 4, 3, v, "a colour [r, g, b(, a)] or \"#RRGGBB(AA)\"");
    return {v[0], v[1], v[2], v[3]};
}

Json WriteColor(const Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

Rect ReadRect(const Json& j) {
    static const char* const keys[] = {"x", "y", "width", "height"};
    float v[4] = {0, 0, 0, 0};
    ReadFloats(j, keys, 4, 4, v, "a Rect [x, y, width, height]");
    return {v[0], v[1], v[2], v[3]};
}

// Works in steps: parse the path, look up the component type if one is named, find the object,
// pick what the field wants from it, and test the result against the target type.
Object* ResolveReference(const Json& j, const ObjectType& want, ReadContext& ctx) {
    ObjectPath p = ReadObjectPath(j);
    if (p.null) return nullptr;
    const TypeInfo* named = nullptr;
    if (!p.component.empty()) {
        // The type name is verified before the checking branch, so an unknown component type is
        // reported in both modes.
        named = Registry::Find(p.component);
        if (!named || !named->isComponent())
            throw FieldError("unknown component type '" + p.component + "' in a reference");
    }
    // The null returned here does not mean "clear": the reference codecs leave their target alone
    // while the context is checking.
    if (ctx.checking()) {
        if (!ctx.HasObject(p.path)) throw FieldError("no object at '@" + p.path + "'");
        return nullptr;
    }
    GameObject* go = ctx.FindObject(p.path);
    if (!go) throw FieldError("no object at '@" + p.path + "'");
    Object* found = nullptr;
    // A named component type takes precedence, even when the field could refer to the GameObject
    // itself. Without a name, the field's own type decides.
    if (named) {
        found = named->FindOn(*go);
        if (!found) throw FieldError("'@" + p.path + "' has no " + named->name());
    } else if (want.gameObject) {
        found = go;
    } else {
        found = want.find ? want.find(*go) : nullptr;
        if (!found) throw FieldError("'@" + p.path + "' has no " + want.name);
    }
    // Matters for a named type: the component found is of the type the JSON names, which need not
    // be the type the field refers to.
    if (!want.accepts(found))
        throw FieldError("'@" + p.path + "' gives " + TypeName(typeid(*found)) + ", not a " +
                         want.name);
    return found;
}

Json WriteReference(const Object* object, const WriteContext* ctx) {
    if (!object) return Json();
    const auto* go = dynamic_cast<const GameObject*>(object);
    const auto* component = dynamic_cast<const Component*>(object);
    // A component is located by the path of its GameObject, and its type name is added below so
    // that reading can pick it out again.
    if (!go && component) go = component->gameObject();
    if (ctx && go) {
        if (auto path = ctx->PathOf(*go)) {
            if (!component) return "@" + *path;
            Json out = {{"ref", *path}};
            if (const TypeInfo* t = Registry::TypeOf(*component)) out["component"] = t->name();
            return out;
        }
    }
    // Used without a context, or when the object has no path in it. ReadObjectPath refuses these
    // keys, so this form identifies the object to a reader but cannot be read back as a reference.
    return Json{{"name", object->name()}, {"instanceId", object->GetInstanceID()}};
}

std::shared_ptr<void> ResolveAsset(const Json& j, std::type_index type, const std::string& typeName,
                                   ReadContext& ctx) {
    const Json* path = &j;
    if (j.is_null()) return nullptr;
    if (j.is_object()) {
        auto it = j.find("asset");
        // The object form allows no other key, so {"asset": "Sprite/bg", "x": 1} is refused.
        if (it == j.end() || j.size() != 1) Expect("an asset path or {\"asset\": path}", j);
        path = &*it;
    }
    if (!path->is_string() || path->get_ref<const std::string&>().empty())
        Expect("an asset path or {\"asset\": path}", j);
    const auto& p = path->get_ref<const std::string&>();
    // The asset codec casts this result with static_pointer_cast, which checks nothing at run
    // time, so the context must return an object of exactly the type asked for.
    auto asset = ctx.LoadAsset(type, p);
    if (!asset) throw FieldError("no " + typeName + " asset at '" + p + "'");
    return asset;
}

// Lets the enum codec turn an EnumError into a FieldError, the type that the list codec and
// FieldInfo catch to add their part of the path.
void ThrowEnum(const std::string& reason) {
    throw FieldError(reason);
}

}  // namespace detail
namespace detail {
namespace {
struct KnownTypes {
    std::mutex mutex;
    std::unordered_map<std::type_index, const FieldType*> byType;
};
// A function-local static exists from the first call on, so FieldTypeOf may run while other
// globals are still being initialised.
KnownTypes& Known() {
    static KnownTypes k;
    return k;
}
}  // namespace

const FieldType& RememberFieldType(const FieldType& type) {
    auto& k = Known();
    std::lock_guard lock(k.mutex);
    // Stores a pointer, so `type` must live as long as the table; FieldTypeOf passes a static.
    // emplace keeps the first entry if the same C++ type arrives again.
    k.byType.emplace(type.type, &type);
    return type;
}

// Returns null until FieldTypeOf has run for the type, as nothing else fills the table.
const FieldType* KnownFieldType(std::type_index type) {
    auto& k = Known();
    std::lock_guard lock(k.mutex);
    auto it = k.byType.find(type);
    return it != k.byType.end() ? it->second : nullptr;
}
}  // namespace detail

}  // namespace eng::reflect
