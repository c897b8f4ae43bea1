#pragma once
// Stored preferences: small typed values (int32, float, text, int64) under text keys,
// kept in one file in the given folder and surviving restarts.
//
// Setters change memory only; Save() writes the whole set atomically when it changed, and
// the destructor saves what is still unsaved (logging, never throwing, on failure). A file
// that cannot be read at construction is kept aside (see KeepAside), reported through
// loadError() and the log, and the preferences start empty; if it cannot even be moved,
// Save() refuses to write over it. A getter answers its default when the key is missing or
// holds another type. Thread-safe.
//
// File "player.prefs.json" (the dot keeps it apart from any save store's file):
//   {"format":"eng.player-prefs","version":1,
//    "entries":{"<key>":{"int":1} | {"float":0.5} | {"string":"x"} | {"long":9007199254740993}}}
// A float that is not finite is written as the text "NaN", "Infinity" or "-Infinity".
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/storage_options.h"

namespace eng::storage {

class PlayerPrefs {
  public:
    static constexpr std::string_view kFileName = "player.prefs.json";

    // Reads the file if there is one; the folder is created on the first Save().
    explicit PlayerPrefs(std::filesystem::path folder, StorageOptions options = {});
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    void SetInt(std::string_view key, std::int32_t value);
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value);
    // Throws std::invalid_argument for text that is not valid UTF-8 (it could not be saved).
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetString(std::string_view key, std::string_view value);
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    void SetLong(std::string_view key, std::int64_t value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes when anything changed since the last save; throws StorageError on failure and
    // keeps the values in memory, still unsaved.
    void Save();

    const std::filesystem::path& path() const noexcept { return path_; }
    // Set when the file found at construction could not be read; says where it was kept.
    std::optional<std::string> loadError() const;

  private:
    using Value = std::variant<std::int32_t, float, std::string, std::int64_t>;

    void Load();
    void Put(std::string_view key, Value value);
    template <class T>
    std::optional<T> Find(std::string_view key) const;

    std::filesystem::path path_;
    StorageOptions options_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    // The unreadable file is still at path_: never write over it.
    bool blocked_ = false;
    std::optional<std::string> loadError_;
};

}  // namespace eng::storage
