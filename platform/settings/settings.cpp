/*
 * Turns layered JSON into one immutable tree and answers typed reads from it. Load reads the
 * defaults, merges the override file into them, lets environment variables replace single values,
 * and only then freezes the result behind a shared pointer. That order matters: each layer is
 * checked against the type the earlier layers left, so the defaults act as the schema. Every
 * getter walks the tree through Find and treats a missing key and a wrong type differently. Error
 * messages are built from key, file, variable and type names, not from values.
 */
#include "platform/settings/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng {

using nlohmann::json;

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Splits at each dot and keeps empty parts: "a.b" gives "a" and "b", "a." gives "a" and "", and an
// empty key gives one empty part. The views point into the caller's key, which must outlive them.
std::vector<std::string_view> Segments(std::string_view key) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = key.find('.', start);
        parts.push_back(key.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

std::string Join(const std::string& prefix, const std::string& name) {
    return prefix.empty() ? name : prefix + "." + name;
}

// Integers are tested before numbers because is_number() is true for both.
const char* TypeName(const json& j) {
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_boolean()) return "a bool";
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    return "null";
}

// Whether an override value may stand where the default has `def`.
bool SameKind(const json& def, const json& value) {
    // A null default states no type, so anything may replace it.
    if (def.is_null()) return true;
    // An integer default takes 7 but not 7.5 or 7.0, while a default of 1.5 takes 7. Numbers are
    // settled before type() is compared because the library stores 5 and -5 under different types.
    if (def.is_number_integer()) return value.is_number_integer();
    if (def.is_number()) return value.is_number();
    return def.type() == value.type();
}

// Only absence can be forgiven, and only when the file is not required. An unreadable, oversized
// or malformed file throws either way, so a broken override is not mistaken for a missing one.
std::optional<json> ReadJsonFile(const std::filesystem::path& path, bool required) {
    std::optional<std::string> text;
    try {
        text = storage::ReadFile(path, codec::kMaxJsonBytes);
    } catch (const storage::StorageError& e) {
        throw SettingsError(std::string("cannot read settings: ") + e.what());
    }
    if (!text) {
        if (required) throw SettingsError("settings file '" + path.string() + "' does not exist");
        return std::nullopt;
    }
    json root;
    try {
        root = codec::ParseJsonChecked(*text);
    } catch (const codec::JsonTextError& e) {
        // Its message never quotes the text, which may be a password.
        throw SettingsError("settings file '" + path.string() + "': " + e.what());
    }
    if (!root.is_object())
        throw SettingsError("settings file '" + path.string() + "' does not hold a JSON object");
    return root;
}

// Changes base in place: {"a":{"x":1,"y":2}} merged with {"a":{"y":5}} keeps x at 1 and sets y to
// 5. Arrays are replaced whole. A throw can leave base half merged, which is harmless in Load
// because the tree is then dropped.
void Merge(json& base, const json& over, const std::string& prefix,
           const std::filesystem::path& file) {
    for (const auto& [name, value] : over.items()) {
        const std::string key = Join(prefix, name);
        const auto it = base.find(name);
        if (it == base.end()) {
            // A name the defaults lack is taken as it is, with no type to check against. It then
            // counts as defined, so an environment variable can override it too.
            base[name] = value;
        } else if (it->is_object() && value.is_object()) {
            Merge(*it, value, key, file);
        } else if (!SameKind(*it, value)) {
            throw SettingsError("settings file '" + file.string() + "': '" + key + "' must be " +
                                TypeName(*it) + " like its default, not " + TypeName(value));
        } else {
            *it = value;
        }
    }
}

// Writes out only when the text is one of the known words; otherwise, and for empty text, out
// keeps its value and the answer is false.
bool ParseBool(std::string_view text, bool& out) {
    const auto lower = Lower(text);
    if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return out = true, true;
    if (lower == "false" || lower == "0" || lower == "no" || lower == "off")
        return out = false, true;
    return false;
}

// The environment text read as the type `current` has; nullopt when it does not fit.
std::optional<json> FromEnvironment(const json& current, const std::string& text) {
    // Text is taken verbatim, without JSON quotes, and empty text is a valid value here.
    if (current.is_string()) return json(text);
    if (current.is_boolean()) {
        bool value = false;
        if (ParseBool(text, value)) return json(value);
        return std::nullopt;
    }
    if (current.is_number_integer()) {
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be consumed: "12px" stops at the p and is refused. A number beyond
        // 64 bits is refused through ec.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
            return json(value);
        return std::nullopt;
    }
    if (current.is_number()) {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // strtod also reads "inf" and "nan" and turns "1e999" into infinity; JSON has no form for
        // these, so isfinite refuses them.
        if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(value))
            return json(value);
        return std::nullopt;
    }
    // Arrays as JSON; a null default takes JSON when it parses, else the text.
    try {
        // With a null default, "5" becomes the number 5 and "abc", which does not parse, becomes a
        // text. With an array default, text that parses to something else, such as {"a":1}, is
        // refused.
        json value = codec::ParseJsonChecked(text);
        if (current.is_array() && !value.is_array()) return std::nullopt;
        return value;
    } catch (const codec::JsonTextError&) {
        if (current.is_null()) return json(text);
        return std::nullopt;
    }
}

// Visits the keys already in the tree and asks the environment for each one, so a variable that
// matches no key goes unnoticed. Objects are descended into and cannot be replaced as a whole.
void ApplyEnvironment(json& node, const std::string& prefix, const Settings::EnvLookup& env,
                      std::vector<std::string>& applied) {
    for (auto& [name, value] : node.items()) {
        const std::string key = Join(prefix, name);
        if (value.is_object()) {
            ApplyEnvironment(value, key, env, applied);
            continue;
        }
        const std::string variable = Settings::EnvironmentName(key);
        const auto text = env(variable);
        if (!text) continue;
        auto parsed = FromEnvironment(value, *text);
        if (!parsed) {
            throw SettingsError("environment variable " + variable + " is not " + TypeName(value) +
                                " as setting '" + key + "' needs");
        }
        // Environment text can hold arbitrary bytes, and the library checks a string's encoding
        // only when it is written out. This trial dump finds bad bytes while the variable's name
        // is still known.
        try {
            (void)parsed->dump();
        } catch (const json::type_error&) {
            throw SettingsError("environment variable " + variable + " is not valid UTF-8");
        }
        value = std::move(*parsed);
        applied.push_back(variable);
    }
}

// Collects the leaves under their full dotted keys. An empty object adds nothing. The pointers
// refer into node, so they are valid only while it lives unchanged.
void Flatten(const json& node, const std::string& prefix,
             std::vector<std::pair<std::string, const json*>>& out) {
    for (const auto& [name, value] : node.items()) {
        const std::string key = Join(prefix, name);
        if (value.is_object())
            Flatten(value, key, out);
        else
            out.emplace_back(key, &value);
    }
}

// A copy with every member whose name marks a secret masked, at any depth (arrays of
// objects included). Depth is bounded by the JSON limit, so recursing is safe.
json MaskSecrets(const json& value) {
    if (value.is_object()) {
        json out = json::object();
        for (const auto& [name, member] : value.items())
            out[name] = Settings::IsSecretKey(name) ? json("***") : MaskSecrets(member);
        return out;
    }
    if (value.is_array()) {
        json out = json::array();
        for (const auto& item : value) out.push_back(MaskSecrets(item));
        return out;
    }
    return value;
}

// Being noreturn, it lets the getters read the value right after their type check without an else
// branch.
[[noreturn]] void WrongType(std::string_view key, const char* wanted, const json& value) {
    throw SettingsError("setting '" + std::string(key) + "' is " + TypeName(value) + ", not " +
                        wanted);
}

}  // namespace

// The value is copied at once because later changes to the environment may invalidate getenv's
// pointer. A variable set to nothing answers "", not nullopt, so it still counts as an override.
Settings::EnvLookup Settings::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

// All layers work on a local tree, so a failure in any of them throws before a Settings exists. An
// empty env function skips the environment layer. The log line lists variable names only, since
// their values may be secrets.
Settings Settings::Load(const std::filesystem::path& defaultsPath,
                        const std::filesystem::path& overridePath, const EnvLookup& env) {
    json root = *ReadJsonFile(defaultsPath, true);
    const auto overrides = ReadJsonFile(overridePath, false);
    if (overrides) Merge(root, *overrides, "", overridePath);
    std::vector<std::string> applied;
    if (env) ApplyEnvironment(root, "", env, applied);

    // The constructor measures the depth of the combined tree: an environment value within the
    // limit by itself may exceed it once it sits under a nested key.
    Settings settings(root);
    settings.envOverrides_ = std::move(applied);
    std::string names;
    for (const auto& name : settings.envOverrides_) names += (names.empty() ? "" : ", ") + name;
    log::Get("Settings")
        ->info("settings from '{}', override file '{}' {}, environment: {}", defaultsPath.string(),
               overridePath.string(), overrides ? "applied" : "absent",
               names.empty() ? "none" : names);
    return settings;
}

// Holds an empty object rather than a null pointer, so Find can dereference root_ without a check.
Settings::Settings() : root_(std::make_shared<const json>(json::object())) {}

// Copies the tree into a shared const one, so copies of a Settings share it and none can change
// it. The depth check bounds the recursion of Flatten and MaskSecrets.
Settings::Settings(const json& root) {
    if (!root.is_object()) throw SettingsError("settings must be a JSON object");
    if (codec::JsonDepth(root) > codec::kMaxJsonDepth)
        throw SettingsError("settings nest deeper than " + std::to_string(codec::kMaxJsonDepth) +
                            " levels");
    root_ = std::make_shared<const json>(root);
}

// Goes down one object per segment and answers nullptr when a segment is missing or the path runs
// into a value that is not an object. The result may itself be an object or null, and it belongs
// to root_.
const json* Settings::Find(std::string_view key) const {
    const json* node = root_.get();
    for (const auto segment : Segments(key)) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(segment);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
    const json* value = Find(key);
    if (!value) return std::string(defaultValue);
    if (!value->is_string()) WrongType(key, "a text", *value);
    return value->get<std::string>();
}

std::int64_t Settings::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    // The library keeps non-negative numbers from a file as unsigned, so 9223372036854775808
    // passes the integer test; without the second condition the conversion would turn it negative.
    if (!value->is_number_integer() ||
        (value->is_number_unsigned() &&
         value->get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        WrongType(key, "a 64-bit integer", *value);
    }
    return value->get<std::int64_t>();
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    // GetLong does the type check, and the key is known to exist, so its default is not used. With
    // a 32-bit int, 3000000000 passes there and fails the range check here.
    const std::int64_t wide = GetLong(key, defaultValue);
    if (!std::in_range<int>(wide))
        throw SettingsError("setting '" + std::string(key) + "' is out of the int range");
    return static_cast<int>(wide);
}

double Settings::GetDouble(std::string_view key, double defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_number()) WrongType(key, "a number", *value);
    return value->get<double>();
}

bool Settings::GetBool(std::string_view key, bool defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_boolean()) WrongType(key, "a bool", *value);
    return value->get<bool>();
}

// A missing key and a stored null look the same here; Has() tells them apart.
json Settings::GetJson(std::string_view key) const {
    const json* value = Find(key);
    return value ? *value : json();
}

std::vector<std::string> Settings::GetStringList(std::string_view key,
                                                 std::vector<std::string> defaultValue) const {
    const json* value = Find(key);
    if (!value) return defaultValue;
    if (!value->is_array()) WrongType(key, "an array of texts", *value);
    std::vector<std::string> list;
    // One item that is not a text fails the whole list. An empty array gives an empty list, not
    // the default.
    for (const auto& item : *value) {
        if (!item.is_string()) WrongType(key, "an array of texts", *value);
        list.push_back(item.get<std::string>());
    }
    return list;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::pair<std::string, const json*>> leaves;
    Flatten(*root_, "", leaves);
    std::vector<std::string> keys;
    for (auto& [key, value] : leaves) keys.push_back(std::move(key));
    // The tree's own order is not enough: {"a":{"b":1},"a-b":2} is walked as "a.b", "a-b", but '-'
    // sorts before '.'.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string Settings::Describe() const {
    std::vector<std::pair<std::string, const json*>> leaves;
    Flatten(*root_, "", leaves);
    std::sort(leaves.begin(), leaves.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [key, value] : leaves) {
        if (!text.empty()) text += '\n';
        text += key;
        text += " = ";
        // The full key is tested first, which covers secrets named by a parent segment. Other
        // values still go through MaskSecrets, because an array may hold objects with secret
        // members. The dump stays on one line and replaces invalid UTF-8 instead of throwing.
        text += IsSecretKey(key)
                    ? std::string("***")
                    : MaskSecrets(*value).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return text;
}

bool Settings::IsSecretKey(std::string_view key) {
    // Any segment, not only the last: everything under "secrets" or "apiKeys" is secret too.
    for (const auto segment : Segments(key)) {
        const auto lower = Lower(segment);
        // The words match anywhere in a segment, so "keyboard.layout" is masked as well: the test
        // prefers hiding too much.
        for (const char* word : {"password", "secret", "key", "token"}) {
            if (lower.find(word) != std::string::npos) return true;
        }
        if (lower.size() >= 2 && lower.ends_with("iv"))
            return true;  // an initialisation vector: key material
    }
    return false;
}

// Only dots and letter case change; other characters, such as '-', stay as they are.
std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "BREVIK_";
    for (const char c : key)
        name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace eng
