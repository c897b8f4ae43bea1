#pragma once
// Settings kit: one JSON settings object built from layers, later ones winning:
//   1. the defaults file shipped with the app (required),
//   2. an optional override file (objects merge key by key, other values replace),
//   3. environment variables BREVIK_<KEY>: the dotted key upper-cased, dots as '_'
//      (docdb.password <- BREVIK_DOCDB_PASSWORD), for keys the files define; the text is
//      read as the type the key already has (an array as JSON).
// Reads are by dotted key with a default for a missing key. A key is a secret when one of
// its segments holds "password", "secret", "key" or "token", or ends in "iv"
// (case-insensitive): Describe() masks it, also as a member of an object inside an array,
// and no message of this kit carries any value. Files and values nest at most
// codec::kMaxJsonDepth levels.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A settings file that is missing, unreadable or broken, a bad environment value, or a
// setting read as the wrong type. Names the file, variable or key; never a value.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Settings {
  public:
    // Environment lookup by variable name; nullopt when unset.
    using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
    static EnvLookup ProcessEnvironment();

    // Throws SettingsError. A missing override file is fine; an unreadable one is not.
    static Settings Load(const std::filesystem::path& defaultsPath,
                         const std::filesystem::path& overridePath,
                         const EnvLookup& env = ProcessEnvironment());

    // Empty settings: every getter answers its default.
    Settings();
    // From a JSON object (SettingsError for anything else); handy in tests of other kits.
    explicit Settings(const nlohmann::json& root);

    bool Has(std::string_view key) const;
    // A missing key answers the default; a value of another type throws SettingsError.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue) const;  // integers read too
    bool GetBool(std::string_view key, bool defaultValue) const;
    // Any value (arrays, objects); null when missing.
    nlohmann::json GetJson(std::string_view key) const;
    // Texts of an array; the default when missing, SettingsError when not an array of texts.
    std::vector<std::string> GetStringList(std::string_view key,
                                           std::vector<std::string> defaultValue = {}) const;

    // Dotted keys of every value that is not an object, sorted.
    std::vector<std::string> Keys() const;
    // One "key = value" line per key for logs and diagnostics, secrets as "***".
    std::string Describe() const;
    // Names of the environment variables that took effect at Load().
    const std::vector<std::string>& environmentOverrides() const noexcept { return envOverrides_; }

    static bool IsSecretKey(std::string_view key);
    static std::string EnvironmentName(std::string_view key);

  private:
    const nlohmann::json* Find(std::string_view key) const;

    std::shared_ptr<const nlohmann::json> root_;
    std::vector<std::string> envOverrides_;
};

}  // namespace eng
