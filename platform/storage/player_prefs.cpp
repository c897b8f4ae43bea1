/*
 * Holds typed values in a map and turns that map into a JSON file and back. The constructor calls
 * Load, which either fills the map completely or leaves it empty after trying to move an unusable
 * file aside. Getters go through Find and setters through Put, both under mutex_, and a change
 * marks the map dirty. Save does nothing on a clean map, and clears the mark only after the file
 * has been written. When the unusable file could not be moved, blocked_ makes Save throw instead
 * of replacing it.
 */
#include "platform/storage/player_prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::storage {

namespace {

// Save writes both constants and Load compares them exactly, so a change to either makes existing
// files count as unreadable and get moved aside.
constexpr std::string_view kFormat = "eng.player-prefs";
constexpr int kVersion = 1;

using nlohmann::json;

// JSON has no notation for NaN or infinity, and the library would write null, which Load rejects
// as a malformed entry. Finite values widen to double exactly, so the cast back on load restores
// the same float.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);
}

// The inverse of FloatToJson; nullopt marks a malformed entry. A number such as 1e39 is above the
// float maximum of about 3.4e38 and is refused, while a whole number such as 1 is accepted.
std::optional<float> FloatFromJson(const json& j) {
    if (j.is_number()) {
        const double v = j.get<double>();
        // Out of float's range the conversion is undefined: a malformed entry.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(v);
    }
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// The parser stores non-negative integers as unsigned, so 9223372036854775808 arrives as an
// integer that would turn negative when read as int64. The unsigned case is compared before any
// such conversion.
bool IsInt64(const json& j) {
    if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return j.is_number_integer();
}

// A trial dump: the serializer throws type_error on invalid UTF-8. Checking in the setters keeps
// one bad text from making every later Save fail.
void RequireUtf8(std::string_view text, std::string_view what) {
    try {
        (void)json(text).dump();
    } catch (const json::type_error&) {
        throw std::invalid_argument("player prefs: " + std::string(what) + " is not valid UTF-8");
    }
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path folder, StorageOptions options)
    : path_(std::move(folder) / kFileName), options_(std::move(options)) {
    Load();
}

PlayerPrefs::~PlayerPrefs() {
    try {
        // Save can throw, and an exception leaving a destructor ends the program, so both handlers
        // only log. The values not yet written are lost in that case.
        Save();
    } catch (const std::exception& e) {
        log::Get("Storage")->error("player prefs not saved at shutdown: {}", e.what());
    } catch (...) {
        log::Get("Storage")->error("player prefs not saved at shutdown: unknown error");
    }
}

// Runs from the constructor without the lock, as no other thread can hold the object yet. Success
// and a missing file return early; every handled failure sets `problem` and falls through to the
// keep-aside step.
void PlayerPrefs::Load() {
    std::string problem;
    try {
        RemoveStaleTemporaries(path_);
        const auto text = ReadFile(path_, codec::kMaxJsonBytes);
        if (!text) return;
        try {
            const json root = codec::ParseJsonChecked(*text);
            // The order matters: value() throws on a non-object, and [] on a const object is
            // undefined for a missing key, so each contains() comes before its lookup. A version
            // written as 1.0 is not an integer and is refused.
            if (!root.is_object() || root.value("format", "") != kFormat ||
                !root.contains("version") || !root["version"].is_number_integer() ||
                root["version"].get<std::int64_t>() != kVersion || !root.contains("entries") ||
                !root["entries"].is_object()) {
                throw std::runtime_error("not a version 1 preferences file");
            }
            // Filled separately and moved into values_ at the end, so one malformed entry rejects
            // the whole file and never leaves half of it loaded.
            decltype(values_) loaded;
            for (const auto& [key, entry] : root["entries"].items()) {
                if (!entry.is_object() || entry.size() != 1)
                    throw std::runtime_error("malformed entry");
                const auto first = entry.begin();
                const std::string& type = first.key();
                const json& v = first.value();
                // The int64 check precedes the int32 range check, so neither conversion can wrap.
                // {"int":2147483648} is one above the int32 maximum, matches no branch and ends as
                // malformed.
                if (type == "int" && v.is_number_integer() && IsInt64(v) &&
                    v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                    v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
                    loaded.emplace(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
                } else if (type == "long" && v.is_number_integer() && IsInt64(v)) {
                    loaded.emplace(key, v.get<std::int64_t>());
                } else if (type == "string" && v.is_string()) {
                    loaded.emplace(key, v.get<std::string>());
                } else if (auto f = FloatFromJson(v); type == "float" && f) {
                    loaded.emplace(key, *f);
                } else {
                    throw std::runtime_error("malformed entry");
                }
            }
            values_ = std::move(loaded);
            return;
        } catch (const codec::JsonTextError& e) {
            problem = e.what();
        } catch (const std::exception& e) {
            // Our own messages and nlohmann's type errors; neither quotes the content.
            problem = e.what();
        }
    } catch (const StorageError& e) {
        problem = e.what();
    }

    const auto now = options_.utcNow ? options_.utcNow() : std::chrono::system_clock::now();
    try {
        const auto kept = KeepAside(path_, now);
        loadError_ = "player prefs file '" + path_.string() + "' could not be read (" + problem +
                     "); kept aside as '" + kept.string() + "', starting empty";
    } catch (const StorageError& e) {
        // Not reset afterwards: for the rest of this object's life, a Save with changes throws.
        blocked_ = true;
        loadError_ = "player prefs file '" + path_.string() + "' could not be read (" + problem +
                     ") nor kept aside (" + e.what() + "); it will not be overwritten";
    }
    log::Get("Storage")->error("{}", *loadError_);
}

template <class T>
std::optional<T> PlayerPrefs::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Types must match exactly, without conversion: after SetInt("a", 5), GetFloat("a", 1) answers
    // 1. The value is copied out while the lock is held.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

void PlayerPrefs::Put(std::string_view key, Value value) {
    RequireUtf8(key, "a key");
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Find<std::int32_t>(key).value_or(defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    return Find<float>(key).value_or(defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Find<std::string>(key);
    return value ? std::move(*value) : std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(value, "the value of a text key");
    Put(key, std::string(value));
}

std::int64_t PlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) const {
    return Find<std::int64_t>(key).value_or(defaultValue);
}
void PlayerPrefs::SetLong(std::string_view key, std::int64_t value) {
    Put(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Deleting a missing key leaves dirty_ alone, so it causes no needless write.
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void PlayerPrefs::Save() {
    // Held through the file write, so no setter can change the map between building the text and
    // clearing dirty_.
    std::lock_guard lock(mutex_);
    if (!dirty_) return;
    if (blocked_) {
        throw StorageError("player prefs not saved: '" + path_.string() +
                               "' could not be read nor kept aside, and is not overwritten",
                           path_);
    }
    // Starts as an object because an empty map must be written as {}; a default json is null,
    // which Load would refuse.
    json entries = json::object();
    for (const auto& [key, value] : values_) {
        // Each alternative gets the tag that Load matches on. The last branch takes whatever is
        // not int32, float or text, so a new alternative in Value needs its own branch here and in
        // Load.
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>)
                    entries[key] = {{"int", v}};
                else if constexpr (std::is_same_v<T, float>)
                    entries[key] = {{"float", FloatToJson(v)}};
                else if constexpr (std::is_same_v<T, std::string>)
                    entries[key] = {{"string", v}};
                else
                    entries[key] = {{"long", v}};
            },
            value);
    }
    const json root = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(entries)}};
    EnsureFolder(path_.parent_path());
    if (options_.faults)
        WriteFileAtomic(path_, root.dump(), *options_.faults);
    else
        WriteFileAtomic(path_, root.dump());
    // Reached only when the write did not throw; after a failure the map stays dirty and the next
    // Save tries again.
    dirty_ = false;
}

std::optional<std::string> PlayerPrefs::loadError() const {
    std::lock_guard lock(mutex_);
    return loadError_;
}

}  // namespace eng::storage
