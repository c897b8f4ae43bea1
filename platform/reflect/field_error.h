#pragma once
// FieldError: a value that does not fit a field (wrong JSON kind, unknown enum name, unknown
// field, unresolved reference). what() reads "<field path>: <reason>", the path naming
// nested fields and list items ("items[2].name").
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng::reflect {

class FieldError : public std::runtime_error {
  public:
    explicit FieldError(std::string reason, std::string path = {});

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // The same error one level up: `segment` is a field name or "[index]".
    FieldError Within(std::string_view segment) const;

  private:
    std::string reason_;
    std::string path_;
};

// "a string", "a number", "an array" ... for error messages.
std::string DescribeJson(const nlohmann::json& value);

}  // namespace eng::reflect
