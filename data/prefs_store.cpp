/*
 * Stores and reads preferences through Prefs(), which picks the store's own prefs_ when set and
 * the run's shared instance otherwise. Setters end in Write(), which saves at once and turns a
 * storage failure into a logged error and false. Getters return the caller's default when there is
 * no storage to ask.
 */
#include "data/prefs_store.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/storage_error.h"

namespace Brevik {

namespace {

// The stored preferences of one run: one instance per file, shared by every store.
struct DevicePrefsService {
    explicit DevicePrefsService(eng::Runtime& runtime) {
        const auto& folder = runtime.application().persistentDataPath();
        // Without a data folder prefs stays null, which the callers treat as having no storage.
        if (!folder.empty()) prefs = std::make_unique<eng::storage::PlayerPrefs>(folder);
    }
    std::unique_ptr<eng::storage::PlayerPrefs> prefs;
};

auto PrefsLog() {
    return eng::log::Get("Prefs");
}

}  // namespace

eng::storage::PlayerPrefs* PrefsStore::DevicePrefs() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // No running runtime is an ordinary case here, answered with null instead of an exception.
    if (runtime == nullptr) return nullptr;
    return runtime->Service<DevicePrefsService>().prefs.get();
}

eng::storage::PlayerPrefs* PrefsStore::Prefs() const {
    return prefs_ ? prefs_ : DevicePrefs();
}

// Runs the given setter and the save in one try block, so true means that both finished without an
// exception. Storage errors and invalid arguments are logged with the key; other exceptions pass
// to the caller.
template <class Set>
bool PrefsStore::Write(std::string_view key, Set&& set) {
    eng::storage::PlayerPrefs* prefs = Prefs();
    if (prefs == nullptr) {
        PrefsLog()->error("preference '{}' not stored: this run has no persistent data path", key);
        return false;
    }
    try {
        set(*prefs);
        // Each single write saves, so setting ten values saves ten times.
        prefs->Save();
        return true;
    } catch (const eng::storage::StorageError& e) {
        PrefsLog()->error("preference '{}' not written to disk: {}", key, e.what());
    } catch (const std::invalid_argument& e) {
        PrefsLog()->error("preference '{}' not stored: {}", key, e.what());
    }
    return false;
}

bool PrefsStore::SetBool(std::string_view key, bool value) {
    // A bool is kept as the integer 1 or 0 and shares its key with SetInt and GetInt.
    return SetInt(key, value ? 1 : 0);
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return Write(key, [&](eng::storage::PlayerPrefs& p) { p.SetInt(key, value); });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return Write(key, [&](eng::storage::PlayerPrefs& p) { p.SetFloat(key, value); });
}

bool PrefsStore::SetLong(std::string_view key, std::int64_t value) {
    return Write(key, [&](eng::storage::PlayerPrefs& p) { p.SetLong(key, value); });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, [&](eng::storage::PlayerPrefs& p) { p.SetString(key, value); });
}

bool PrefsStore::GetBool(std::string_view key) const {
    // Only a stored 1 is true; a missing key reads as 0 and a stored 2 is false as well.
    return GetInt(key, 0) == 1;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* prefs = Prefs();
    return prefs ? prefs->GetInt(key, defaultValue) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* prefs = Prefs();
    return prefs ? prefs->GetFloat(key, defaultValue) : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* prefs = Prefs();
    return prefs ? prefs->GetString(key, defaultValue) : std::string(defaultValue);
}

std::int64_t PrefsStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    const auto* prefs = Prefs();
    return prefs ? prefs->GetLong(key, defaultValue) : defaultValue;
}

bool PrefsStore::HasKey(std::string_view key) const {
    const auto* prefs = Prefs();
    // Without storage no key exists, so the answer is false, in line with the getters' defaults.
    return prefs != nullptr && prefs->HasKey(key);
}

}  // namespace Brevik
