#pragma once
// MessagePack form of values and of described records (fields.h), over msgpack-cxx.
//
// A record is a map from its members' integer keys to their values; a record sent as an
// array (element i holds key i) is read too. Reading follows the JSON rules: missing keys
// keep their defaults, unknown keys are ignored, nil keeps the default of a text, list,
// map or record and empties an optional, and integers are range-checked, never wrapped.
// Input is unpacked with every size bounded by the input's length; truncated, malformed
// or mistyped input throws MsgpackError naming the member path.
//
// Supported member types: bool, integers, enums with a fixed underlying type (enum class,
// or enum : T; carried as their number), float, double,
// std::string, std::vector (std::vector<std::uint8_t> as binary), std::optional,
// std::map / std::unordered_map keyed by text or integers, and described records. Other
// types: specialise eng::codec::MsgpackValue<V> with static Read and Write.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <msgpack.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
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

class MsgpackError : public CodecError {
  public:
    // path: member path inside the value, empty for the value itself.
    MsgpackError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Appends MessagePack values to a buffer. Floats always take the float formats (the
// msgpack-cxx packer turns integral floats into integers, and overflows on some).
class MsgpackWriter {
  public:
    explicit MsgpackWriter(msgpack::sbuffer& buffer) : buffer_(buffer), packer_(buffer) {}

    void Nil() { packer_.pack_nil(); }
    void Bool(bool v);
    void Int(std::int64_t v) { packer_.pack_int64(v); }
    void UInt(std::uint64_t v) { packer_.pack_uint64(v); }
    void Float32(float v);
    void Float64(double v);
    void Text(std::string_view text);
    void Binary(std::span<const std::uint8_t> bytes);
    void ArrayHeader(std::size_t size);
    void MapHeader(std::size_t size);
    // For anything else msgpack-cxx can pack.
    msgpack::packer<msgpack::sbuffer>& packer() { return packer_; }

  private:
    msgpack::sbuffer& buffer_;
    msgpack::packer<msgpack::sbuffer> packer_;
};

template <class V, class Enable = void>
struct MsgpackValue;

namespace detail {

std::string MsgpackKindName(const msgpack::object& o);
[[noreturn]] void ThrowMsgpack(std::string reason);
[[noreturn]] void ThrowMsgpackMismatch(std::string_view expected, const msgpack::object& o);
[[noreturn]] void ThrowMsgpackIntegerRange(std::string_view typeName);
IntegerValue MsgpackInteger(const msgpack::object& o, Repr repr);
double MsgpackFloat(const msgpack::object& o, Repr repr);
// Map from key to value for keys below `limit`; entries with other keys are left out.
std::vector<const msgpack::object*> MsgpackKeyIndex(const msgpack::object& o, int limit);

template <class Fn>
void WithMsgpackMember(std::string_view name, Fn&& fn) {
    try {
        fn();
    } catch (const MsgpackError& e) {
        throw MsgpackError(JoinMemberPath(name, e.path()), e.reason());
    }
}

template <class Fn>
void WithMsgpackIndex(std::size_t index, Fn&& fn) {
    try {
        fn();
    } catch (const MsgpackError& e) {
        throw MsgpackError(JoinIndexPath(index, e.path()), e.reason());
    }
}

template <class T>
struct IsMsgpackVector : std::false_type {};
template <class E, class A>
struct IsMsgpackVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMsgpackOptional : std::false_type {};
template <class E>
struct IsMsgpackOptional<std::optional<E>> : std::true_type {};

template <class T>
struct IsMsgpackMap : std::false_type {};
template <class K, class E, class C, class A>
struct IsMsgpackMap<std::map<K, E, C, A>> : std::true_type {};
template <class K, class E, class H, class Q, class A>
struct IsMsgpackMap<std::unordered_map<K, E, H, Q, A>> : std::true_type {};

}  // namespace detail

// Built-in forms; specialise for other types.
template <class V, class Enable>
struct MsgpackValue {
    static void Read(const msgpack::object& o, V& out, Repr repr) {
        if constexpr (std::is_same_v<V, bool>) {
            if (o.type != msgpack::type::BOOLEAN) detail::ThrowMsgpackMismatch("a boolean", o);
            out = o.via.boolean;
        } else if constexpr (std::is_enum_v<V>) {
            std::underlying_type_t<V> raw{};
            MsgpackValue<std::underlying_type_t<V>>::Read(o, raw, repr);
            out = static_cast<V>(raw);
        } else if constexpr (detail::IntegerLike<V>) {
            auto v = detail::MsgpackInteger(o, repr);
            if (!v.template FitsIn<V>()) {
                detail::ThrowMsgpackIntegerRange(detail::IntegerTypeName<V>());
            }
            out = v.template As<V>();
        } else if constexpr (std::is_same_v<V, float>) {
            double d = detail::MsgpackFloat(o, repr);
            if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) {
                detail::ThrowMsgpack("number out of range for float");
            }
            out = static_cast<float>(d);
        } else if constexpr (std::is_same_v<V, double>) {
            out = detail::MsgpackFloat(o, repr);
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (o.type == msgpack::type::NIL) return;
            if (o.type != msgpack::type::STR) detail::ThrowMsgpackMismatch("a string", o);
            out.assign(o.via.str.ptr, o.via.str.size);
        } else if constexpr (detail::IsMsgpackOptional<V>::value) {
            if (o.type == msgpack::type::NIL) {
                out.reset();
                return;
            }
            if (!out) out.emplace();
            MsgpackValue<typename V::value_type>::Read(o, *out, repr);
        } else if constexpr (detail::IsMsgpackVector<V>::value) {
            using E = typename V::value_type;
            if (o.type == msgpack::type::NIL) return;
            if constexpr (std::is_same_v<E, std::uint8_t>) {
                if (o.type == msgpack::type::BIN) {
                    const auto* p = reinterpret_cast<const std::uint8_t*>(o.via.bin.ptr);
                    out.assign(p, p + o.via.bin.size);
                    return;
                }
            }
            if (o.type != msgpack::type::ARRAY) detail::ThrowMsgpackMismatch("an array", o);
            V items;
            items.reserve(o.via.array.size);
            for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
                E item{};
                detail::WithMsgpackIndex(
                    i, [&] { MsgpackValue<E>::Read(o.via.array.ptr[i], item, repr); });
                items.push_back(std::move(item));
            }
            out = std::move(items);
        } else if constexpr (detail::IsMsgpackMap<V>::value) {
            using K = typename V::key_type;
            using E = typename V::mapped_type;
            if (o.type == msgpack::type::NIL) return;
            if (o.type != msgpack::type::MAP) detail::ThrowMsgpackMismatch("a map", o);
            V items;
            for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
                const auto& kv = o.via.map.ptr[i];
                detail::WithMsgpackIndex(i, [&] {
                    K key{};
                    if constexpr (std::is_same_v<K, std::string>) {
                        if (kv.key.type != msgpack::type::STR) {
                            detail::ThrowMsgpackMismatch("a string key", kv.key);
                        }
                        key.assign(kv.key.via.str.ptr, kv.key.via.str.size);
                    } else {
                        static_assert(detail::IntegerLike<K>, "map keys must be text or integers");
                        MsgpackValue<K>::Read(kv.key, key, Repr::Plain);
                    }
                    E item{};
                    MsgpackValue<E>::Read(kv.val, item, repr);
                    items.insert_or_assign(std::move(key), std::move(item));
                });
            }
            out = std::move(items);
        } else if constexpr (Described<V>) {
            if (o.type == msgpack::type::NIL) return;
            if (o.type != msgpack::type::MAP && o.type != msgpack::type::ARRAY) {
                detail::ThrowMsgpackMismatch("a map", o);
            }
            auto index = detail::MsgpackKeyIndex(o, NextKey<V>());
            ForEachField<V>([&](const auto& f) {
                using M = typename std::decay_t<decltype(f)>::member_type;
                if (f.key < 0 || index[static_cast<std::size_t>(f.key)] == nullptr) return;
                const msgpack::object& value = *index[static_cast<std::size_t>(f.key)];
                detail::WithMsgpackMember(
                    f.name, [&] { MsgpackValue<M>::Read(value, out.*(f.member), f.repr); });
            });
        } else {
            static_assert(
                sizeof(V) == 0,
                "no MessagePack form for this type: describe it or specialise MsgpackValue");
        }
    }

    static void Write(MsgpackWriter& w, const V& v, Repr repr) {
        if constexpr (std::is_same_v<V, bool>) {
            w.Bool(v);
        } else if constexpr (std::is_enum_v<V>) {
            MsgpackValue<std::underlying_type_t<V>>::Write(
                w, static_cast<std::underlying_type_t<V>>(v), repr);
        } else if constexpr (detail::IntegerLike<V>) {
            if (repr == Repr::AsString) {
                w.Text(detail::IntegerText(v));
            } else if constexpr (std::is_signed_v<V>) {
                w.Int(static_cast<std::int64_t>(v));
            } else {
                w.UInt(static_cast<std::uint64_t>(v));
            }
        } else if constexpr (std::is_same_v<V, float>) {
            if (repr == Repr::AsString) {
                w.Text(detail::FloatText(v));
            } else {
                w.Float32(v);
            }
        } else if constexpr (std::is_same_v<V, double>) {
            if (repr == Repr::AsString) {
                w.Text(detail::FloatText(v));
            } else {
                w.Float64(v);
            }
        } else if constexpr (std::is_same_v<V, std::string>) {
            w.Text(v);
        } else if constexpr (detail::IsMsgpackOptional<V>::value) {
            if (!v) {
                w.Nil();
            } else {
                MsgpackValue<typename V::value_type>::Write(w, *v, repr);
            }
        } else if constexpr (detail::IsMsgpackVector<V>::value) {
            using E = typename V::value_type;
            if constexpr (std::is_same_v<E, std::uint8_t>) {
                w.Binary(v);
            } else {
                w.ArrayHeader(v.size());
                for (const auto& item : v) MsgpackValue<E>::Write(w, item, repr);
            }
        } else if constexpr (detail::IsMsgpackMap<V>::value) {
            w.MapHeader(v.size());
            for (const auto& entry : v) {
                MsgpackValue<typename V::key_type>::Write(w, entry.first, Repr::Plain);
                MsgpackValue<typename V::mapped_type>::Write(w, entry.second, repr);
            }
        } else if constexpr (Described<V>) {
            std::size_t keyed = 0;
            ForEachField<V>([&](const auto& f) {
                if (f.key >= 0) ++keyed;
            });
            w.MapHeader(keyed);
            ForEachField<V>([&](const auto& f) {
                using M = typename std::decay_t<decltype(f)>::member_type;
                if (f.key < 0) return;
                w.Int(f.key);
                MsgpackValue<M>::Write(w, v.*(f.member), f.repr);
            });
        } else {
            static_assert(sizeof(V) == 0,
                          "no MessagePack form for this type: describe it or specialise "
                          "MsgpackValue");
        }
    }
};

// Unpacks exactly one value (trailing bytes are an error).
msgpack::object_handle UnpackMsgpack(std::span<const std::uint8_t> bytes);

template <class T>
void ReadMsgpack(std::span<const std::uint8_t> bytes, T& out) {
    msgpack::object_handle handle = UnpackMsgpack(bytes);
    MsgpackValue<T>::Read(handle.get(), out, Repr::Plain);
}

template <class T>
T FromMsgpack(std::span<const std::uint8_t> bytes) {
    T out{};
    ReadMsgpack(bytes, out);
    return out;
}

template <class T>
std::vector<std::uint8_t> ToMsgpack(const T& value) {
    msgpack::sbuffer buffer;
    MsgpackWriter writer(buffer);
    MsgpackValue<T>::Write(writer, value, Repr::Plain);
    const auto* p = reinterpret_cast<const std::uint8_t*>(buffer.data());
    return std::vector<std::uint8_t>(p, p + buffer.size());
}

// JSON rendering of any MessagePack value: non-text map keys become their JSON text,
// binary becomes Base64 text, an extension becomes [type, "Base64"].
nlohmann::json MsgpackObjectToJson(const msgpack::object& o);
// The same for bytes holding one value; text that is not UTF-8 is shown with U+FFFD.
std::string MsgpackToJson(std::span<const std::uint8_t> bytes, int indent = -1);

}  // namespace eng::codec
