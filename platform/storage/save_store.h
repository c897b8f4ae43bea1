#pragma once
// A named save store: a dictionary of text keys to JSON values, kept in memory and written
// whole to "<folder>/<name>.json" on Save().
//
// File format: one JSON object, key -> the value's JSON ({"lastRun": 638412345678901234,
// "lang": "en", "flags": [1, 2]}). 64-bit integers stay exact (decimal digits).
//
// Load() tells a missing file (Missing, entries kept) from a loaded one. A file that is
// there but cannot be read or is not a JSON object is moved aside to
// "<file>.corrupt-<timestamp>" (kept, never deleted), the store is emptied and
// CorruptStoreError names both files; a later Save() writes a fresh file and never touches
// the kept one. If the file cannot even be moved, Load() throws StorageError and Save()
// refuses to write over it. Typed reads of a value of another type answer the default.
// Names: letters, digits, '_' and '-' only, so a name never leaves the folder.
// Loading removes temporaries that interrupted saves left beside the file. Values nest at most
// 255 levels (the file's object adds one: see codec::kMaxJsonDepth); a float read of a
// number beyond float's range answers the default.
// Values are held as their JSON text: a loaded value's text is exactly the file's (digits
// past double precision kept), and a save writes each text as it is, checked once on the way
// in (CheckValue / SetChecked let a caller check a text once and hand it on).
// Thread-safe; one instance per name (see SaveStores), or two instances overwrite each other.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/storage/storage_error.h"
#include "platform/storage/storage_options.h"

namespace eng::storage {

enum class LoadResult { Loaded, Missing };

// The store's file was unreadable; it now lies at keptAside().
class CorruptStoreError : public StorageError {
  public:
    CorruptStoreError(std::string message, std::filesystem::path path,
                      std::filesystem::path keptAside)
        : StorageError(std::move(message), std::move(path)), keptAside_(std::move(keptAside)) {}
    const std::filesystem::path& keptAside() const noexcept { return keptAside_; }

  private:
    std::filesystem::path keptAside_;
};

class SaveStore {
  public:
    // A value's JSON text that passed the store's checks (JSON, nesting, UTF-8 of key and
    // text, numbers in range); only CheckValue makes one.
    class CheckedValue {
      public:
        const std::string& text() const noexcept { return text_; }

      private:
        friend class SaveStore;
        explicit CheckedValue(std::string text) : text_(std::move(text)) {}
        std::string text_;
    };
    // std::invalid_argument with the reason (never the text) when the key or text fails.
    static CheckedValue CheckValue(std::string_view key, std::string jsonText);

    static constexpr std::size_t kMaxNameLength = 64;
    static bool IsValidName(std::string_view name) noexcept;
    // Throws std::invalid_argument with the reason when the name is not valid.
    static void ValidateName(std::string_view name);

    // Nothing is read until Load().
    SaveStore(std::filesystem::path folder, std::string name, StorageOptions options = {});
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    const std::string& name() const noexcept { return name_; }
    const std::filesystem::path& path() const noexcept { return path_; }

    // Whether the file is there; StorageError when that cannot be told.
    bool Exists() const;
    LoadResult Load();
    // Writes every entry atomically (creating the folder); StorageError on failure, the
    // entries stay in memory.
    void Save();

    bool Contains(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // The value's JSON text, nullopt when absent.
    std::optional<std::string> GetRaw(std::string_view key) const;

    // The value as T, nullopt when absent or not a T (an integer out of T's range, a text
    // for a number...). T: bool, integers, floating point, std::string, nlohmann::json, or
    // any type with nlohmann from_json.
    template <class T>
    std::optional<T> TryGet(std::string_view key) const;
    template <class T>
    T Get(std::string_view key, T defaultValue) const {
        auto value = TryGet<T>(key);
        return value ? std::move(*value) : std::move(defaultValue);
    }
    std::string Get(std::string_view key, const char* defaultValue) const {
        return Get<std::string>(key, std::string(defaultValue));
    }

    // Replaces or adds, in memory. T: anything nlohmann can convert to JSON. Throws
    // std::invalid_argument for a number that is not finite or text that is not UTF-8.
    template <class T>
    void Set(std::string_view key, const T& value) {
        if constexpr (std::is_floating_point_v<T>) RequireFinite(key, static_cast<double>(value));
        Put(key, nlohmann::json(value));
    }
    void Set(std::string_view key, const char* value) { Put(key, nlohmann::json(value)); }
    // Stores a value given as JSON text; std::invalid_argument when it is not JSON.
    void SetRaw(std::string_view key, std::string_view jsonText);
    // Stores a text checked already, without checking it again.
    void SetChecked(std::string_view key, CheckedValue value);
    // The value's text as a checked one, nullopt when absent.
    std::optional<CheckedValue> GetChecked(std::string_view key) const;
    // Whether the key was there.
    bool Delete(std::string_view key);
    void Clear();

  private:
    std::optional<nlohmann::json> Find(std::string_view key) const;
    void Put(std::string_view key, nlohmann::json value);
    void WarnWrongType(std::string_view key) const;
    static void RequireFinite(std::string_view key, double value);

    template <class T>
    static std::optional<T> Decode(const nlohmann::json& j);

    std::string name_;
    std::filesystem::path path_;
    StorageOptions options_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> entries_;
    bool blocked_ = false;
};

template <class T>
std::optional<T> SaveStore::Decode(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
        return std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return std::nullopt;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max()))
                return std::nullopt;
            return static_cast<T>(v);
        }
        const auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) return std::nullopt;
        return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return std::nullopt;
        const double v = j.get<double>();
        // Converting a double out of T's range is undefined: such a value is of another type.
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
        return std::nullopt;
    } else {
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

template <class T>
std::optional<T> SaveStore::TryGet(std::string_view key) const {
    const auto j = Find(key);
    if (!j) return std::nullopt;
    auto value = Decode<T>(*j);
    if (!value) WarnWrongType(key);
    return value;
}

}  // namespace eng::storage
