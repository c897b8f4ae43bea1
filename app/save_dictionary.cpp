/*
 * Keeps checked JSON texts in memory and moves them to and from named stores held by one service
 * object of the current Runtime. An instance owns only its name, its entries and the set of keys
 * already warned about; the store is looked up again on each call that needs it. New texts enter
 * through Put, Load swaps in a whole new map, and Save writes the whole map back. Changes made
 * since the last Save are therefore lost when a Load succeeds.
 */
#include "app/save_dictionary.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_stores.h"

namespace Brevik {

namespace {

// The key stores of one run, in its persistent data folder.
class KeyStoreFolder {
  public:
    // The stores keep a pointer to faults. That member is declared before stores_, so it is built
    // first and destroyed last; swapping the two declarations would break this.
    explicit KeyStoreFolder(eng::Runtime& runtime)
        : stores_(Folder(runtime), eng::storage::StorageOptions{.faults = &faults}) {}
    eng::storage::SaveStore& Get(std::string_view name) { return stores_.Get(name); }
    std::map<std::string, std::size_t, std::less<>> writes;
    // None armed unless a test arms one.
    eng::storage::StorageFaults faults;

  private:
    static std::filesystem::path Folder(eng::Runtime& runtime) {
        const auto& folder = runtime.application().persistentDataPath();
        if (folder.empty())
            throw std::logic_error("the run has no persistent data path for its key stores");
        return folder;
    }
    eng::storage::SaveStores stores_;
};

}  // namespace

// The check reads the member, because the parameter has already been moved from.
SaveDictionary::SaveDictionary(std::string name) : name_(std::move(name)) {
    eng::storage::SaveStore::ValidateName(name_);
}

eng::storage::SaveStore& SaveDictionary::Store() const {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime)
        throw std::logic_error("the key store '" + name_ + "' needs a running eng::Runtime");
    return runtime->Service<KeyStoreFolder>().Get(name_);
}

bool SaveDictionary::Exists() const {
    return Store().Exists();
}

bool SaveDictionary::Load() {
    auto& store = Store();
    if (!store.Exists()) return false;
    // Missing is still possible after Exists said yes, and it too keeps the current entries.
    if (store.Load() == eng::storage::LoadResult::Missing) return false;
    // Filled apart and moved in at the end, so an exception on the way leaves entries_ untouched.
    // Keys without a checked value are left out.
    std::map<std::string, eng::storage::SaveStore::CheckedValue, std::less<>> loaded;
    for (const auto& key : store.Keys())
        if (auto text = store.GetChecked(key)) loaded.emplace(key, std::move(*text));
    entries_ = std::move(loaded);
    return true;
}

void SaveDictionary::Save() {
    auto& store = Store();
    // Without the clear, removed keys would stay in the store: with "a" and "b" stored,
    // Remove("a") and then Save must leave only "b".
    store.Clear();
    for (const auto& [key, text] : entries_) store.SetChecked(key, text);
    store.Save();
    // Reached only when the write did not throw, so failed saves are not counted. The Runtime is
    // not null here, since Store() would have thrown.
    ++eng::Runtime::Current()->Service<KeyStoreFolder>().writes[name_];
}

eng::storage::StorageFaults& SaveDictionary::WriteFaults() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("the key stores need a running eng::Runtime");
    return runtime->Service<KeyStoreFolder>().faults;
}

std::size_t SaveDictionary::WriteCount(std::string_view name) {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) return 0;
    const auto& writes = runtime->Service<KeyStoreFolder>().writes;
    auto it = writes.find(name);
    return it == writes.end() ? 0 : it->second;
}

bool SaveDictionary::ContainsKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::vector<std::string> SaveDictionary::Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

std::optional<std::string> SaveDictionary::GetRaw(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second.text();
}

// The text is checked before the map is touched, so a refused text leaves the key's old value in
// place. The error is thrown again with the store's name in front.
void SaveDictionary::Put(std::string_view key, std::string jsonText) {
    try {
        entries_.insert_or_assign(std::string(key),
                                  eng::storage::SaveStore::CheckValue(key, std::move(jsonText)));
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("the key store '" + name_ + "': " + e.what());
    }
}

void SaveDictionary::SetRaw(std::string_view key, std::string_view jsonText) {
    Put(key, std::string(jsonText));
}

// The set belongs to this instance and is never cleared, so a key stays silent after its first
// warning even if it is removed, set or loaded again.
void SaveDictionary::NotOfType(std::string_view key) const {
    // The text itself stays out of the log (a store may hold ids and tokens).
    if (!loggedKeys_.emplace(key).second) return;
    eng::log::Get("SaveDictionary")
        ->warn(
            "key store '{}': the value of '{}' is not of the asked type; read as absent, "
            "kept as it is",
            name_, key);
}

bool SaveDictionary::Remove(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

}  // namespace Brevik
