#include "platform/storage/save_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::storage {

using nlohmann::json;

namespace {

bool IsNameChar(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The name as it can be shown in a message: printable ASCII kept, the rest escaped.
std::string Printable(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 80)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        }
    }
    if (text.size() > 80) out += "...";
    return out;
}

}  // namespace

bool SaveStore::IsValidName(std::string_view name) noexcept {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char c : name) {
        if (!IsNameChar(c)) return false;
    }
    return true;
}

void SaveStore::ValidateName(std::string_view name) {
    if (IsValidName(name)) return;
    std::string reason = name.empty() ? "it is empty"
                         : name.size() > kMaxNameLength
                             ? "it is longer than " + std::to_string(kMaxNameLength) + " characters"
                             : "use letters, digits, '_' and '-' only";
    throw std::invalid_argument("save store name \"" + Printable(name) +
                                "\" is not allowed: " + reason);
}

SaveStore::SaveStore(std::filesystem::path folder, std::string name, StorageOptions options)
    : name_((ValidateName(name), std::move(name))),
      path_(std::move(folder) / (name_ + ".json")),
      options_(std::move(options)) {}

bool SaveStore::Exists() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw StorageError("cannot check", path_, std::error_code(errno, std::generic_category()));
}

LoadResult SaveStore::Load() {
    std::lock_guard lock(mutex_);
    std::string problem;
    try {
        RemoveStaleTemporaries(path_);
        const auto text = ReadFile(path_);
        if (!text) return LoadResult::Missing;
        try {
            json root = codec::ParseJsonChecked(*text);
            if (root.is_object()) {
                entries_ = std::move(root);
                blocked_ = false;
                return LoadResult::Loaded;
            }
            problem = "not a JSON object";
        } catch (const codec::JsonTextError& e) {
            // Its message never quotes the content, which may hold anything.
            problem = e.what();
        }
    } catch (const StorageError& e) {
        problem = e.what();
    }

    entries_ = json::object();
    const auto now = options_.utcNow ? options_.utcNow() : std::chrono::system_clock::now();
    std::filesystem::path kept;
    try {
        kept = KeepAside(path_, now);
    } catch (const StorageError& e) {
        blocked_ = true;
        const std::string message = "save store '" + name_ + "': file '" + path_.string() +
                                    "' could not be read (" + problem + ") nor kept aside (" +
                                    e.what() + "); it will not be overwritten";
        log::Get("Storage")->error("{}", message);
        throw StorageError(message, path_);
    }
    blocked_ = false;
    const std::string message = "save store '" + name_ + "': file '" + path_.string() +
                                "' could not be read (" + problem + "); kept aside as '" +
                                kept.string() + "', the store starts empty";
    log::Get("Storage")->error("{}", message);
    throw CorruptStoreError(message, path_, kept);
}

void SaveStore::Save() {
    std::lock_guard lock(mutex_);
    if (blocked_) {
        throw StorageError("save store '" + name_ + "' not saved: '" + path_.string() +
                               "' could not be read nor kept aside, and is not overwritten",
                           path_);
    }
    const std::string text = entries_.dump();
    EnsureFolder(path_.parent_path());
    if (options_.faults)
        WriteFileAtomic(path_, text, *options_.faults);
    else
        WriteFileAtomic(path_, text);
}

bool SaveStore::Contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

std::vector<std::string> SaveStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_.items()) keys.push_back(key);
    return keys;
}

std::optional<std::string> SaveStore::GetRaw(std::string_view key) const {
    auto j = Find(key);
    if (!j) return std::nullopt;
    return j->dump();
}

std::optional<json> SaveStore::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return *it;
}

void SaveStore::Put(std::string_view key, json value) {
    // One level less than the limit: the file adds the store's object around the value.
    if (codec::JsonDepth(value, codec::kMaxJsonDepth - 1) > codec::kMaxJsonDepth - 1) {
        throw std::invalid_argument("save store '" + name_ + "': value for key \"" +
                                    Printable(key) + "\" nests deeper than " +
                                    std::to_string(codec::kMaxJsonDepth - 1) + " levels");
    }
    try {
        // Fails now, not at Save(), on text that is not UTF-8.
        (void)json(key).dump();
        (void)value.dump();
    } catch (const json::type_error&) {
        throw std::invalid_argument("save store '" + name_ + "': key \"" + Printable(key) +
                                    "\" or its value is not valid UTF-8");
    }
    std::lock_guard lock(mutex_);
    entries_[std::string(key)] = std::move(value);
}

void SaveStore::SetRaw(std::string_view key, std::string_view jsonText) {
    json value;
    try {
        value = codec::ParseJsonChecked(jsonText);
    } catch (const codec::JsonTextError& e) {
        throw std::invalid_argument("save store '" + name_ + "': value for key \"" +
                                    Printable(key) + "\" is " + e.what());
    }
    Put(key, std::move(value));
}

bool SaveStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void SaveStore::Clear() {
    std::lock_guard lock(mutex_);
    entries_ = json::object();
}

void SaveStore::WarnWrongType(std::string_view key) const {
    log::Get("Storage")->warn(
        "save store '{}': key '{}' holds a value of another type; using the default", name_,
        Printable(key));
}

void SaveStore::RequireFinite(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("save store: value for key \"" + Printable(key) +
                                    "\" is not a finite number");
    }
}

}  // namespace eng::storage
