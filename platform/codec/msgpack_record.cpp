/*
 * Reads, writes and displays MessagePack. Input bytes go through UnpackMsgpack, which checks the
 * declared container sizes in a first pass, builds the object tree in a second, and accepts
 * exactly one value with nothing after it. The detail functions then turn single objects into
 * numbers or index a record's members by key, throwing MsgpackError with an empty path, while
 * MsgpackToJson renders a whole tree as JSON text. MsgpackWriter goes the other way, checking each
 * length before its header is packed. Objects point into memory owned by their object_handle, so
 * the handle must outlive every object, view and index taken from it.
 */
#include "platform/codec/msgpack_record.h"

#include <algorithm>
#include <bit>

#include "platform/codec/base64.h"

namespace eng::codec {

namespace {

// Also bounds the recursion of ToJsonValue for trees that come from UnpackMsgpack.
constexpr std::size_t kMaxDepth = 64;

std::string MsgpackMessage(const std::string& path, const std::string& reason) {
    if (path.empty()) return "MessagePack: " + reason;
    return "MessagePack member '" + path + "': " + reason;
}

// Only valid for an object of type STR, since it reads that member of the union. The view borrows
// the object's memory and copies nothing.
std::string_view Text(const msgpack::object& o) {
    return std::string_view(o.via.str.ptr, o.via.str.size);
}

std::span<const std::uint8_t> Bytes(const char* p, std::uint32_t size) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(p), size);
}

}  // namespace

// The message is made first, while path and reason still hold their text; the members are moved in
// after the base is built.
MsgpackError::MsgpackError(std::string path, std::string reason)
    : CodecError(MsgpackMessage(path, reason)),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

namespace detail {

std::string MsgpackKindName(const msgpack::object& o) {
    switch (o.type) {
        case msgpack::type::NIL:
            return "nil";
        case msgpack::type::BOOLEAN:
            return "a boolean";
        case msgpack::type::POSITIVE_INTEGER:
        case msgpack::type::NEGATIVE_INTEGER:
            return "an integer";
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            return "a float";
        case msgpack::type::STR:
            return "a string";
        case msgpack::type::BIN:
            return "binary data";
        case msgpack::type::ARRAY:
            return "an array";
        case msgpack::type::MAP:
            return "a map";
        case msgpack::type::EXT:
            return "an extension value";
    }
    return "an unknown value";
}

void ThrowMsgpack(std::string reason) {
    throw MsgpackError({}, std::move(reason));
}

void ThrowMsgpackMismatch(std::string_view expected, const msgpack::object& o) {
    ThrowMsgpack("expected " + std::string(expected) + ", got " + MsgpackKindName(o));
}

void ThrowMsgpackIntegerRange(std::string_view typeName) {
    ThrowMsgpack("integer out of range for " + std::string(typeName));
}

// The type tag decides which union member is valid: u64 for zero and above, i64 below zero. Floats
// are refused even when whole, so 1.0 gives "expected an integer, got a float". Text is parsed
// unless repr is Plain.
IntegerValue MsgpackInteger(const msgpack::object& o, Repr repr) {
    switch (o.type) {
        case msgpack::type::POSITIVE_INTEGER:
            return IntegerValue::Of(o.via.u64);
        case msgpack::type::NEGATIVE_INTEGER:
            return IntegerValue::Of(o.via.i64);
        case msgpack::type::STR:
            if (repr != Repr::Plain) {
                auto v = ParseIntegerText(Text(o));
                if (!v) ThrowMsgpack("text does not hold an integer");
                return *v;
            }
            break;
        default:
            break;
    }
    ThrowMsgpackMismatch(repr == Repr::Plain ? "an integer" : "an integer or a text holding one",
                         o);
}

// Integers are accepted too, rounded to the nearest double once past 2^53.
double MsgpackFloat(const msgpack::object& o, Repr repr) {
    switch (o.type) {
        case msgpack::type::POSITIVE_INTEGER:
            return static_cast<double>(o.via.u64);
        case msgpack::type::NEGATIVE_INTEGER:
            return static_cast<double>(o.via.i64);
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            // The unpacker widens a 32-bit float into f64, so one union member serves both types.
            return o.via.f64;
        case msgpack::type::STR:
            if (repr != Repr::Plain) {
                auto v = ParseFloatText(Text(o));
                if (!v) ThrowMsgpack("text does not hold a number");
                return *v;
            }
            break;
        default:
            break;
    }
    ThrowMsgpackMismatch(repr == Repr::Plain ? "a number" : "a number or a text holding one", o);
}

// Gives one slot per key from 0 to limit - 1, null where the input has no such key. With limit 3,
// the map {0: a, 2: b, 7: c} yields a, null, b. The caller must pass an array or a map, as
// anything that is not an array is read as a map. The pointers borrow from o.
std::vector<const msgpack::object*> MsgpackKeyIndex(const msgpack::object& o, int limit) {
    std::vector<const msgpack::object*> index(static_cast<std::size_t>(limit > 0 ? limit : 0),
                                              nullptr);
    // In the array form the position is the key. Elements past the limit are ignored and a short
    // array leaves the last slots null; a nil element still gets a pointer, to a nil object.
    if (o.type == msgpack::type::ARRAY) {
        std::size_t n = std::min<std::size_t>(o.via.array.size, index.size());
        for (std::size_t i = 0; i < n; ++i) index[i] = &o.via.array.ptr[i];
        return index;
    }
    for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
        const auto& kv = o.via.map.ptr[i];
        // Keys that are not small integers belong to no member: ignored like unknown keys.
        if (kv.key.type == msgpack::type::POSITIVE_INTEGER && kv.key.via.u64 < index.size()) {
            // When a key occurs twice, the later entry replaces the earlier one.
            index[static_cast<std::size_t>(kv.key.via.u64)] = &kv.val;
        }
    }
    return index;
}

}  // namespace detail

namespace {

// MessagePack lengths have at most 32 bits; a plain cast would wrap and declare fewer elements
// than follow.
std::uint32_t Size32(std::size_t size, const char* what) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        detail::ThrowMsgpack(std::string(what) + " too large for MessagePack");
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace

void MsgpackWriter::Bool(bool v) {
    if (v) {
        packer_.pack_true();
    } else {
        packer_.pack_false();
    }
}

// Writes the float 32 tag and then the bits, highest byte first as the format requires: 1.0f is
// 0x3F800000 and becomes CA 3F 80 00 00. A whole number thus stays a float.
void MsgpackWriter::Float32(float v) {
    auto bits = std::bit_cast<std::uint32_t>(v);
    char buf[5] = {static_cast<char>(0xCA)};
    for (int i = 0; i < 4; ++i) buf[1 + i] = static_cast<char>(bits >> (24 - 8 * i));
    buffer_.write(buf, sizeof buf);
}

void MsgpackWriter::Float64(double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    char buf[9] = {static_cast<char>(0xCB)};
    // Shifts run from 56 down to 0, so 1.5 (0x3FF8000000000000) becomes CB 3F F8 and six zero
    // bytes.
    for (int i = 0; i < 8; ++i) buf[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
    buffer_.write(buf, sizeof buf);
}

void MsgpackWriter::Text(std::string_view text) {
    // Checked before the header is packed, so text that is too long leaves the output as it was.
    std::uint32_t n = Size32(text.size(), "text");
    packer_.pack_str(n);
    packer_.pack_str_body(text.data(), n);
}

void MsgpackWriter::Binary(std::span<const std::uint8_t> bytes) {
    std::uint32_t n = Size32(bytes.size(), "binary data");
    packer_.pack_bin(n);
    packer_.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), n);
}

// Writes only the count; the caller must follow it with exactly that many values.
void MsgpackWriter::ArrayHeader(std::size_t size) {
    packer_.pack_array(Size32(size, "array"));
}

// Size counts pairs, so twice as many values must follow, each key before its value.
void MsgpackWriter::MapHeader(std::size_t size) {
    packer_.pack_map(Size32(size, "map"));
}

namespace {

// Every element of a container takes at least one byte of input, so all containers together
// cannot declare more elements than the input has bytes. The unpacker reserves each
// container's declared size when it starts it; checking the sum first (a walk that allocates
// nothing) keeps nested containers declaring 2^20 elements each from reserving gigabytes.
struct DeclaredElementBudget : msgpack::null_visitor {
    explicit DeclaredElementBudget(std::size_t bytes) : left(bytes) {}
    bool start_array(std::uint32_t elements) { return Take(elements); }
    // A pair is two elements. The product is taken in 64 bits because 2^31 pairs doubled in 32
    // bits would wrap to 0 and pass the check.
    bool start_map(std::uint32_t pairs) { return Take(2 * std::uint64_t{pairs}); }
    bool Take(std::uint64_t elements) {
        // Compared before subtracting, as left is unsigned and would wrap. For the three bytes 92
        // 92 01, the first array of two leaves 1, and the second asks for 2 and stops the scan.
        if (elements > left) {
            // Tells this stop apart from a parse that ended for another reason.
            exceeded = true;
            return false;
        }
        left -= elements;
        return true;
    }
    std::uint64_t left;
    bool exceeded = false;
};

}  // namespace

// Empty input is reported as truncated.
msgpack::object_handle UnpackMsgpack(std::span<const std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    {
        DeclaredElementBudget budget(n);
        std::size_t scanned = 0;
        try {
            (void)msgpack::parse(reinterpret_cast<const char*>(bytes.data()), n, scanned, budget);
        } catch (const msgpack::unpack_error&) {
            // The unpack below reports it.
        }
        // More elements declared than bytes left to hold them: the input is cut short.
        if (budget.exceeded) detail::ThrowMsgpack("input ends inside a value (truncated)");
    }
    // No container or string can declare more elements than the input has bytes either.
    msgpack::unpack_limit limit(n, n, n, n, n, kMaxDepth);
    std::size_t offset = 0;
    msgpack::object_handle handle;
    // The order of the handlers matters: depth_size_overflow derives from size_overflow, and all
    // of these derive from unpack_error, so a broader type placed earlier would hide the more
    // exact message. The callback returns false so that strings and binary data are copied into
    // the handle, and the result does not depend on the input bytes staying alive.
    try {
        handle = msgpack::unpack(
            reinterpret_cast<const char*>(bytes.data()), n, offset,
            [](msgpack::type::object_type, std::size_t, void*) { return false; }, nullptr, limit);
    } catch (const msgpack::insufficient_bytes&) {
        detail::ThrowMsgpack("input ends inside a value (truncated)");
    } catch (const msgpack::depth_size_overflow&) {
        detail::ThrowMsgpack("values nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } catch (const msgpack::size_overflow&) {
        // A declared size past the end of the input: the same fault as running out.
        detail::ThrowMsgpack("input ends inside a value (truncated)");
    } catch (const msgpack::parse_error&) {
        detail::ThrowMsgpack("not valid MessagePack");
    } catch (const msgpack::unpack_error&) {
        detail::ThrowMsgpack("not valid MessagePack");
    }
    // After unpacking, offset is where the first value ended. For the bytes 01 02 it is 1, and the
    // second byte is refused.
    if (offset != n) {
        detail::ThrowMsgpack(std::to_string(n - offset) + " bytes after the value");
    }
    return handle;
}

namespace {

// Declared early because KeyText and ToJsonValue call each other; inKey is true while a map key is
// being rendered.
nlohmann::json ToJsonValue(const msgpack::object& o, bool inKey);

// A map key as JSON object key text. A container key is shown as its compact JSON; one
// nested inside another key is shown only by kind, since every level of key text would
// escape the level below and double its size.
std::string KeyText(const msgpack::object& key, bool inKey) {
    if (key.type == msgpack::type::STR) return std::string(Text(key));
    const bool container = key.type == msgpack::type::MAP || key.type == msgpack::type::ARRAY;
    // The map key {[1]: 2} comes out as {"[...]":2}: the outer map is shown in full, the array
    // that is its own key only by kind.
    if (container && inKey) return key.type == msgpack::type::MAP ? "{...}" : "[...]";
    // Scalars take their JSON form, so 7 becomes the text 7 and nil the text null. Bytes that are
    // not UTF-8 are replaced rather than making dump throw.
    return ToJsonValue(key, true).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json ToJsonValue(const msgpack::object& o, bool inKey) {
    switch (o.type) {
        case msgpack::type::NIL:
            return nullptr;
        case msgpack::type::BOOLEAN:
            return o.via.boolean;
        case msgpack::type::POSITIVE_INTEGER:
            return o.via.u64;
        case msgpack::type::NEGATIVE_INTEGER:
            return o.via.i64;
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64:
            // NaN and infinities are kept in the value here, but come out as null when it is
            // dumped.
            return o.via.f64;
        case msgpack::type::STR:
            return std::string(Text(o));
        case msgpack::type::BIN:
            // Binary data becomes plain Base64 text, so the JSON no longer tells it from a string.
            return Base64Encode(Bytes(o.via.bin.ptr, o.via.bin.size));
        case msgpack::type::EXT:
            // An extension value becomes a pair of its type number and its data in Base64.
            return nlohmann::json::array(
                {o.via.ext.type(), Base64Encode(Bytes(o.via.ext.data(), o.via.ext.size))});
        case msgpack::type::ARRAY: {
            nlohmann::json items = nlohmann::json::array();
            for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
                items.push_back(ToJsonValue(o.via.array.ptr[i], inKey));
            }
            return items;
        }
        case msgpack::type::MAP: {
            nlohmann::json items = nlohmann::json::object();
            for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
                const auto& kv = o.via.map.ptr[i];
                // Different keys can give the same text, such as the integer 1 and the string "1";
                // the later entry's value then stays.
                items[KeyText(kv.key, inKey)] = ToJsonValue(kv.val, inKey);
            }
            return items;
        }
    }
    // Reached only when the type tag matches none of the cases above.
    return nullptr;
}

}  // namespace

nlohmann::json MsgpackObjectToJson(const msgpack::object& o) {
    return ToJsonValue(o, false);
}

std::string MsgpackToJson(std::span<const std::uint8_t> bytes, int indent) {
    // The handle is kept in a variable because the object read below lives in its memory.
    msgpack::object_handle handle = UnpackMsgpack(bytes);
    return MsgpackObjectToJson(handle.get())
        .dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng::codec
