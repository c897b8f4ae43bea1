#pragma once
// JSON form of values and of described records (fields.h), over nlohmann-json.
//
// Reading a record: missing members keep their defaults, unknown members are ignored,
// null keeps the default of a text, list, map or record member and empties an optional;
// anything else of the wrong kind throws JsonError naming the member path
// ("info.items[2].id"). Integers never pass through double: a fractional or out-of-range
// number for an integer member is an error, never a wrap. AsString members are written
// as text ("123") and read from a number or a text; NumberOrString members are written as
// numbers and read from either.
//
// Supported member types: bool, integers, enums with a fixed underlying type (enum class,
// or enum : T; carried as their number), float, double,
// std::string, nlohmann::json, std::optional, std::vector, std::map / std::unordered_map
// keyed by text or integers, and described records. Other types: specialise
// eng::codec::JsonValue<V> with static Read(const json&, V&, Repr) and Write(const V&, Repr).
#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/codec/codec_error.h"
#include "platform/codec/fields.h"
#include "platform/codec/number_text.h"

namespace eng::codec {

class JsonError : public CodecError {
  public:
    // path: member path inside the document, empty for the document itself.
    JsonError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

template <class V, class Enable = void>
struct JsonValue;

namespace detail {

std::string JsonKindName(const nlohmann::json& j);
[[noreturn]] void ThrowJson(std::string reason);
[[noreturn]] void ThrowJsonMismatch(std::string_view expected, const nlohmann::json& j);
IntegerValue JsonInteger(const nlohmann::json& j, Repr repr);
double JsonFloat(const nlohmann::json& j, Repr repr);
nlohmann::json JsonFromDouble(double v, Repr repr);
nlohmann::json JsonFromFloat(float v, Repr repr);
[[noreturn]] void ThrowJsonIntegerRange(std::string_view typeName);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class E, class C, class A>
struct IsMap<std::map<K, E, C, A>> : std::true_type {};
template <class K, class E, class H, class Q, class A>
struct IsMap<std::unordered_map<K, E, H, Q, A>> : std::true_type {};

template <class Fn>
void WithJsonMember(std::string_view name, Fn&& fn) {
    try {
        fn();
    } catch (const JsonError& e) {
        throw JsonError(JoinMemberPath(name, e.path()), e.reason());
    }
}

template <class Fn>
void WithJsonIndex(std::size_t index, Fn&& fn) {
    try {
        fn();
    } catch (const JsonError& e) {
        throw JsonError(JoinIndexPath(index, e.path()), e.reason());
    }
}

template <class K>
K JsonMapKey(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else {
        static_assert(IntegerLike<K>, "map keys must be text or integers");
        auto v = ParseIntegerText(text);
        if (!v) ThrowJson("map key is not an integer");
        if (!v->template FitsIn<K>()) ThrowJsonIntegerRange(IntegerTypeName<K>());
        return v->template As<K>();
    }
}

template <class K>
std::string JsonMapKeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        return IntegerText(key);
    }
}

}  // namespace detail

// Built-in forms; specialise for other types.
template <class V, class Enable>
struct JsonValue {
    static void Read(const nlohmann::json& j, V& out, Repr repr) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) detail::ThrowJsonMismatch("a boolean", j);
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<V>) {
            std::underlying_type_t<V> raw{};
            JsonValue<std::underlying_type_t<V>>::Read(j, raw, repr);
            out = static_cast<V>(raw);
        } else if constexpr (detail::IntegerLike<V>) {
            auto v = detail::JsonInteger(j, repr);
            if (!v.template FitsIn<V>())
                detail::ThrowJsonIntegerRange(detail::IntegerTypeName<V>());
            out = v.template As<V>();
        } else if constexpr (std::is_same_v<V, float>) {
            double d = detail::JsonFloat(j, repr);
            if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) {
                detail::ThrowJson("number out of range for float");
            }
            out = static_cast<float>(d);
        } else if constexpr (std::is_same_v<V, double>) {
            out = detail::JsonFloat(j, repr);
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (j.is_null()) return;
            if (!j.is_string()) detail::ThrowJsonMismatch("a string", j);
            out = j.get_ref<const std::string&>();
        } else if constexpr (std::is_same_v<V, nlohmann::json>) {
            out = j;
        } else if constexpr (detail::IsOptional<V>::value) {
            using E = typename V::value_type;
            if (j.is_null()) {
                out.reset();
                return;
            }
            if (!out) out.emplace();
            JsonValue<E>::Read(j, *out, repr);
        } else if constexpr (detail::IsVector<V>::value) {
            using E = typename V::value_type;
            if (j.is_null()) return;
            if (!j.is_array()) detail::ThrowJsonMismatch("an array", j);
            V items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                E item{};
                detail::WithJsonIndex(i, [&] { JsonValue<E>::Read(j[i], item, repr); });
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else if constexpr (detail::IsMap<V>::value) {
            using K = typename V::key_type;
            using E = typename V::mapped_type;
            if (j.is_null()) return;
            if (!j.is_object()) detail::ThrowJsonMismatch("an object", j);
            V items;
            for (auto it = j.begin(); it != j.end(); ++it) {
                detail::WithJsonMember(it.key(), [&] {
                    E item{};
                    JsonValue<E>::Read(it.value(), item, repr);
                    items.insert_or_assign(detail::JsonMapKey<K>(it.key()), std::move(item));
                });
            }
            out = std::move(items);
        } else if constexpr (Described<V>) {
            if (j.is_null()) return;
            if (!j.is_object()) detail::ThrowJsonMismatch("an object", j);
            ForEachField<V>([&](const auto& f) {
                using M = typename std::decay_t<decltype(f)>::member_type;
                auto it = j.find(f.name);
                if (it == j.end()) return;
                detail::WithJsonMember(f.name,
                                       [&] { JsonValue<M>::Read(*it, out.*(f.member), f.repr); });
            });
        } else {
            static_assert(sizeof(V) == 0,
                          "no JSON form for this type: describe it or specialise JsonValue");
        }
    }

    static nlohmann::json Write(const V& v, Repr repr) {
        if constexpr (std::is_same_v<V, bool>) {
            return nlohmann::json(v);
        } else if constexpr (std::is_enum_v<V>) {
            return JsonValue<std::underlying_type_t<V>>::Write(
                static_cast<std::underlying_type_t<V>>(v), repr);
        } else if constexpr (detail::IntegerLike<V>) {
            if (repr == Repr::AsString) return nlohmann::json(detail::IntegerText(v));
            return nlohmann::json(v);
        } else if constexpr (std::is_same_v<V, float>) {
            return detail::JsonFromFloat(v, repr);
        } else if constexpr (std::is_same_v<V, double>) {
            return detail::JsonFromDouble(v, repr);
        } else if constexpr (std::is_same_v<V, std::string>) {
            return nlohmann::json(v);
        } else if constexpr (std::is_same_v<V, nlohmann::json>) {
            return v;
        } else if constexpr (detail::IsOptional<V>::value) {
            if (!v) return nlohmann::json(nullptr);
            return JsonValue<typename V::value_type>::Write(*v, repr);
        } else if constexpr (detail::IsVector<V>::value) {
            nlohmann::json items = nlohmann::json::array();
            std::size_t i = 0;
            for (const auto& item : v) {
                detail::WithJsonIndex(i++, [&] {
                    items.push_back(JsonValue<typename V::value_type>::Write(item, repr));
                });
            }
            return items;
        } else if constexpr (detail::IsMap<V>::value) {
            nlohmann::json items = nlohmann::json::object();
            for (const auto& entry : v) {
                std::string name = detail::JsonMapKeyText(entry.first);
                detail::WithJsonMember(name, [&] {
                    items[name] = JsonValue<typename V::mapped_type>::Write(entry.second, repr);
                });
            }
            return items;
        } else if constexpr (Described<V>) {
            nlohmann::json obj = nlohmann::json::object();
            ForEachField<V>([&](const auto& f) {
                using M = typename std::decay_t<decltype(f)>::member_type;
                detail::WithJsonMember(f.name, [&] {
                    obj[std::string(f.name)] = JsonValue<M>::Write(v.*(f.member), f.repr);
                });
            });
            return obj;
        } else {
            static_assert(sizeof(V) == 0,
                          "no JSON form for this type: describe it or specialise JsonValue");
        }
    }
};

// Reads j into out; members j does not mention keep their values.
template <class T>
void ReadJson(const nlohmann::json& j, T& out) {
    JsonValue<T>::Read(j, out, Repr::Plain);
}

template <class T>
T FromJson(const nlohmann::json& j) {
    T out{};
    ReadJson(j, out);
    return out;
}

template <class T>
nlohmann::json ToJson(const T& value) {
    return JsonValue<T>::Write(value, Repr::Plain);
}

// Parses JSON text through the checked reader (json_limits.h: depth and size limits); a
// syntax error throws JsonError with the byte offset, a text past a limit names the limit.
nlohmann::json ParseJsonText(std::string_view text);
// Writes JSON text (indent < 0: compact); text that is not UTF-8 throws JsonError.
std::string DumpJsonText(const nlohmann::json& j, int indent = -1);

template <class T>
T ParseJson(std::string_view text) {
    return FromJson<T>(ParseJsonText(text));
}

namespace detail {
template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class E, class C, class A>
struct IsOrderedMap<std::map<K, E, C, A>> : std::true_type {};
}  // namespace detail

// Records in the order their members are declared (transfer objects and saves list their
// keys in order); maps keep their key order (unordered maps are sorted by key). Values of
// types with their own JsonValue come out as that writes them. Reading is order-free.
template <class V>
nlohmann::ordered_json ToOrderedJson(const V& v, Repr repr = Repr::Plain) {
    if constexpr (detail::IsOptional<V>::value) {
        if (!v) return nlohmann::ordered_json(nullptr);
        return ToOrderedJson(*v, repr);
    } else if constexpr (detail::IsVector<V>::value && !std::is_same_v<V, std::vector<bool>>) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        std::size_t i = 0;
        for (const auto& item : v)
            detail::WithJsonIndex(i++, [&] { items.push_back(ToOrderedJson(item, repr)); });
        return items;
    } else if constexpr (detail::IsMap<V>::value) {
        std::vector<std::pair<std::string, const typename V::mapped_type*>> entries;
        for (const auto& entry : v)
            entries.emplace_back(detail::JsonMapKeyText(entry.first), &entry.second);
        if constexpr (!detail::IsOrderedMap<V>::value)
            std::sort(entries.begin(), entries.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        nlohmann::ordered_json items = nlohmann::ordered_json::object();
        for (const auto& entry : entries)
            detail::WithJsonMember(entry.first,
                                   [&] { items[entry.first] = ToOrderedJson(*entry.second, repr); });
        return items;
    } else if constexpr (Described<V>) {
        nlohmann::ordered_json obj = nlohmann::ordered_json::object();
        ForEachField<V>([&](const auto& f) {
            detail::WithJsonMember(
                f.name, [&] { obj[std::string(f.name)] = ToOrderedJson(v.*(f.member), f.repr); });
        });
        return obj;
    } else {
        return nlohmann::ordered_json(JsonValue<V>::Write(v, repr));
    }
}

std::string DumpJsonText(const nlohmann::ordered_json& j, int indent = -1);

// JSON text of a value, records' members in declared order.
template <class T>
std::string DumpJson(const T& value, int indent = -1) {
    return DumpJsonText(ToOrderedJson(value), indent);
}

}  // namespace eng::codec
