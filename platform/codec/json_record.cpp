/*
 * Holds the non-template half of reading and writing JSON values: number conversion, error
 * building, and the text parser and writer. The templates in the header call JsonInteger,
 * JsonFloat and their writing counterparts for each leaf value. A fault found here starts as a
 * JsonError with an empty path; WithJsonMember and WithJsonIndex catch it on the way out and
 * rethrow it with one more path step in front. Text goes through ParseJsonText before any member
 * is read, and through DumpJsonText once the whole value is built.
 */
#include "platform/codec/json_record.h"

#include <cmath>

#include "platform/codec/json_limits.h"

namespace eng::codec {

namespace {

// An empty path means the document itself, so no member is named. The text is built anew at each
// rethrow, which is why JsonError keeps path and reason apart.
std::string JsonMessage(const std::string& path, const std::string& reason) {
    if (path.empty()) return "JSON: " + reason;
    return "JSON member '" + path + "': " + reason;
}

}  // namespace

// The base class is initialised before the members, so JsonMessage reads both strings before they
// are moved from.
JsonError::JsonError(std::string path, std::string reason)
    : CodecError(JsonMessage(path, reason)), path_(std::move(path)), reason_(std::move(reason)) {}

namespace detail {

std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            break;
    }
    return "an unknown value";
}

// The path stays empty because a leaf does not know which member it is read for.
void ThrowJson(std::string reason) {
    throw JsonError({}, std::move(reason));
}

void ThrowJsonMismatch(std::string_view expected, const nlohmann::json& j) {
    ThrowJson("expected " + std::string(expected) + ", got " + JsonKindName(j));
}

void ThrowJsonIntegerRange(std::string_view typeName) {
    ThrowJson("integer out of range for " + std::string(typeName));
}

// Keeps signed and unsigned values in their own 64-bit form, so 18446744073709551615 arrives
// exact; the caller then checks with FitsIn that the value suits its type. Text is accepted unless
// repr is Plain: "12" for a Plain member ends as "expected an integer, got a string".
IntegerValue JsonInteger(const nlohmann::json& j, Repr repr) {
    switch (j.type()) {
        case nlohmann::json::value_t::number_integer:
            return IntegerValue::Of(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return IntegerValue::Of(j.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            // The parser keeps every integer that fits 64 bits exact, so this is a fraction,
            // an exponent form or an integer too large for any integer member.
            ThrowJson("expected an integer, got a fractional or out-of-range number");
        case nlohmann::json::value_t::string:
            if (repr != Repr::Plain) {
                auto v = ParseIntegerText(j.get_ref<const std::string&>());
                if (!v) ThrowJson("text does not hold an integer");
                return *v;
            }
            break;
        default:
            break;
    }
    ThrowJsonMismatch(repr == Repr::Plain ? "an integer" : "an integer or a text holding one", j);
}

// Integers are accepted for a float member but are rounded past 2^53: 9007199254740993 becomes
// 9007199254740992. The narrower range of float is checked by the caller.
double JsonFloat(const nlohmann::json& j, Repr repr) {
    switch (j.type()) {
        case nlohmann::json::value_t::number_integer:
            return static_cast<double>(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return static_cast<double>(j.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return j.get<double>();
        case nlohmann::json::value_t::string:
            if (repr != Repr::Plain) {
                auto v = ParseFloatText(j.get_ref<const std::string&>());
                if (!v) ThrowJson("text does not hold a number");
                return *v;
            }
            break;
        default:
            break;
    }
    ThrowJsonMismatch(repr == Repr::Plain ? "a number" : "a number or a text holding one", j);
}

nlohmann::json JsonFromDouble(double v, Repr repr) {
    // The library dumps NaN and infinities as null, which JsonFloat would refuse on reading back,
    // so they are stopped here.
    if (!std::isfinite(v)) ThrowJson("cannot write a number that is not finite");
    if (repr == Repr::AsString) return nlohmann::json(FloatText(v));
    return nlohmann::json(v);
}

nlohmann::json JsonFromFloat(float v, Repr repr) {
    if (!std::isfinite(v)) ThrowJson("cannot write a number that is not finite");
    // Text is made from the float itself, before any widening; the JSON number below needs a
    // double because that is how the library stores fractions.
    if (repr == Repr::AsString) return nlohmann::json(FloatText(v));
    return nlohmann::json(FloatAsDouble(v));
}

}  // namespace detail

// JsonTextError and JsonError are separate kinds of CodecError, so the first is turned into the
// second here and callers of ParseJson have one type to catch for bad text and bad members alike.
nlohmann::json ParseJsonText(std::string_view text) {
    try {
        return ParseJsonChecked(text);
    } catch (const JsonTextError& e) {
        // The checked reader never quotes the input; keep this reader's own wording.
        switch (e.kind()) {
            case JsonTextError::Kind::Syntax:
                // Byte 0 means no position is known, so none is printed.
                if (e.byte() > 0)
                    throw JsonError({}, "not valid JSON (error at byte " +
                                            std::to_string(e.byte()) + ")");
                throw JsonError({}, "not valid JSON");
            case JsonTextError::Kind::NumberRange:
                throw JsonError({}, "not valid JSON (a number is too large for a double)");
            default:
                throw JsonError({}, e.what());
        }
    }
}

std::string DumpJsonText(const nlohmann::json& j, int indent) {
    try {
        return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::type_error&) {
        throw JsonError({}, "a string to write is not valid UTF-8");
    }
}

// Needed beside the overload above because converting to nlohmann::json would sort the members by
// key and lose the declared order.
std::string DumpJsonText(const nlohmann::ordered_json& j, int indent) {
    try {
        return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::ordered_json::type_error&) {
        throw JsonError({}, "a string to write is not valid UTF-8");
    }
}

}  // namespace eng::codec
