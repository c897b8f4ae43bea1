#pragma once
// Reading asset JSON with messages that say where the problem is. Internal to the kit.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng::anim::detail {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what);

// The member, or nullptr when it is absent or null. Throws when `j` is not an object.
const Json* Member(const Json& j, std::string_view key, const std::string& where);
std::string RequireString(const Json& j, std::string_view key, const std::string& where);
std::string OptString(const Json& j, std::string_view key, const std::string& where,
                      std::string fallback = {});
double OptNumber(const Json& j, std::string_view key, const std::string& where, double fallback);
double RequireNumber(const Json& j, std::string_view key, const std::string& where);
int OptInt(const Json& j, std::string_view key, const std::string& where, int fallback);
bool OptBool(const Json& j, std::string_view key, const std::string& where, bool fallback);
const Json& RequireArray(const Json& j, std::string_view key, const std::string& where);

// The file parsed as JSON (comments allowed) by the checked reader (depth and size
// limits); throws std::runtime_error naming the file and the position, never quoting the
// text, when it cannot be read or parsed.
Json ReadJsonFile(const std::filesystem::path& path);

// "name.controller.json" -> "name": the file name without the given double extension
// (or without its last extension when it does not end so).
std::string AssetNameOf(const std::filesystem::path& path, std::string_view extension);

}  // namespace eng::anim::detail
