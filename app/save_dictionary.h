#pragma once
// SaveDictionary: a named store of JSON texts by key on the device (the key stores "core",
// "etc", "ts", "pp", "dg"...). Each owner makes its own instance with a fixed name, loads
// it once, reads and writes typed values by key and saves explicitly; Set changes memory
// only. The stores of a run live in "<persistent data path>/<name>.json" (one
// eng::storage::SaveStore per name, shared by the instances of that name).
// Failures: Load of an unreadable file throws eng::storage::CorruptStoreError (the file is
// kept aside, the entries are kept; owners log it and go on empty), Save throws
// eng::storage::StorageError (the entries stay in memory). A stored text that is not the
// asked type reads as absent: logged once per key, the text kept as it was.
// A run without a persistent data path has no stores: std::logic_error. Frame-loop only.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/codec/json_record.h"
#include "platform/storage/save_store.h"

namespace Brevik {

class SaveDictionary {
  public:
    explicit SaveDictionary(std::string name);

    const std::string& GetName() const { return name_; }
    // Whether the device holds the store.
    bool Exists() const;
    // When the store exists, replaces the entries with the stored ones and answers true;
    // otherwise keeps the entries and answers false.
    bool Load();
    // Writes every entry, replacing the stored dictionary.
    void Save();
    // The stores of that name written in this run (0 without a Runtime).
    static std::size_t WriteCount(std::string_view name);
    // The write faults of this run's key stores (none armed unless a test arms one).
    static eng::storage::StorageFaults& WriteFaults();

    bool ContainsKey(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // The key's JSON text, nullopt when absent.
    std::optional<std::string> GetRaw(std::string_view key) const;
    // std::invalid_argument when the text is not JSON, nests deeper than a store value may or
    // is not UTF-8 (the store's checks, done once here).
    void SetRaw(std::string_view key, std::string_view jsonText);
    bool Remove(std::string_view key);

    // Stores the value's JSON text (ints, 64-bit integers, texts, lists, described records).
    template <class T>
    void Set(std::string_view key, const T& value) {
        Put(key, eng::codec::DumpJson(value));
    }
    // Present: the stored value, true. Absent: the default, and whether one was given.
    template <class T>
    bool TryGet(std::string_view key, T& value,
                std::optional<T> defaultValue = std::nullopt) const {
        if (auto read = Read<T>(key)) {
            value = std::move(*read);
            return true;
        }
        if (!defaultValue) return false;
        value = std::move(*defaultValue);
        return true;
    }
    // An int or 64-bit integer; 0 when absent.
    template <class T>
    requires std::is_integral_v<T> T Get(std::string_view key)
    const { return Read<T>(key).value_or(T{0}); }
    // A text or record; nullopt when absent.
    template <class T>
    std::optional<T> GetOrNull(std::string_view key) const {
        return Read<T>(key);
    }
    // Present: a new list read from the stored text, true. Absent: the default list and
    // whether it holds anything.
    template <class T>
    bool TryGetList(std::string_view key, std::vector<T>& list,
                    std::vector<T> defaultList = {}) const {
        if (auto read = Read<std::vector<T>>(key)) {
            list = std::move(*read);
            return true;
        }
        list = std::move(defaultList);
        return !list.empty();
    }

  private:
    eng::storage::SaveStore& Store() const;
    // Each text is checked once, here; the store takes it as it is.
    void Put(std::string_view key, std::string jsonText);
    // The key's value, nullopt when absent or not of the type (logged once per key).
    template <class T>
    std::optional<T> Read(std::string_view key) const {
        auto text = GetRaw(key);
        if (!text) return std::nullopt;
        try {
            return eng::codec::ParseJson<T>(*text);
        } catch (const std::exception&) {
            NotOfType(key);
            return std::nullopt;
        }
    }
    void NotOfType(std::string_view key) const;

    std::string name_;
    std::map<std::string, eng::storage::SaveStore::CheckedValue, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> loggedKeys_;
};

}  // namespace Brevik
