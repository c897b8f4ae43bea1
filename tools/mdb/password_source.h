#pragma once
// Where the data files' password comes from, first found wins: the --password option,
// the BREVIK_DOCDB_PASSWORD environment variable, "docdb.password" in the settings file,
// and last the settings' own default. The value is never printed; only its origin is.
#include <filesystem>
#include <optional>
#include <string>

namespace mdb {

struct PasswordChoice {
    std::string password;
    std::string origin;  // e.g. "the --password option"; safe to print
};

// Same default as the game's settings for "docdb.password".
inline constexpr const char* kDefaultPassword = "Kv7Rq2Lm9Xw4Tz8B";

// Throws std::runtime_error (naming the file, never a value) for a settings file that
// cannot be read or holds a non-text password, and for an empty password.
PasswordChoice ResolvePassword(const std::optional<std::string>& option,
                               const std::optional<std::filesystem::path>& settingsFile);

}  // namespace mdb
