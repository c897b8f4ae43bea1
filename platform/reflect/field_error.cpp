/*
 * Builds errors whose field path grows from the inside out, and names JSON kinds for their
 * messages. Code that reads a nested value catches the error and throws the result of Within, once
 * per level.
 */
#include "platform/reflect/field_error.h"

#include <nlohmann/json.hpp>

namespace eng::reflect {

namespace {
std::string Compose(const std::string& reason, const std::string& path) {
    return path.empty() ? reason : path + ": " + reason;
}
}  // namespace

// The base class is initialised before the members, so Compose sees both strings before they are
// moved from.
FieldError::FieldError(std::string reason, std::string path)
    : std::runtime_error(Compose(reason, path)),
      reason_(std::move(reason)),
      path_(std::move(path)) {}

FieldError FieldError::Within(std::string_view segment) const {
    std::string joined(segment);
    if (!path_.empty()) {
        // "items" around "[2].name" joins without a dot, while "pos" around "x" becomes "pos.x".
        if (path_.front() != '[') joined += '.';
        joined += path_;
    }
    // Starts from the bare reason, since what() already includes the old path.
    return FieldError(reason_, std::move(joined));
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace eng::reflect
