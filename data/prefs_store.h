#pragma once
// Typed key/value preferences on the device (new-item badges, first-visit flags, sound
// settings, tile-spawner state, daily shop counters), over the platform's stored
// preferences. A bool is stored as the int 1 (true) or 0 (false). Every setter writes
// through to disk at once and answers whether that write succeeded; on a failed write
// the value is still held for this run and goes to disk with the next successful write.
// Getters never fail: a missing key answers the default. Frame-loop only.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::storage {
class PlayerPrefs;
}

namespace Brevik {

class IPrefsStore {
  public:
    virtual ~IPrefsStore() = default;

    virtual bool SetBool(std::string_view key, bool value) = 0;
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetLong(std::string_view key, std::int64_t value) = 0;
    // True only when the key holds the int 1.
    virtual bool GetBool(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
};

class PrefsStore final : public IPrefsStore {
  public:
    // Over the current Runtime's stored preferences (found at each call, so the store may
    // be made before the run's data path is known). A run without a persistent data path
    // has none: setters answer false, getters their defaults.
    PrefsStore() = default;
    // Over the given preferences, which must outlive the store.
    explicit PrefsStore(eng::storage::PlayerPrefs& prefs) : prefs_(&prefs) {}

    // The current Runtime's stored preferences, made on first use under its persistent
    // data path; null when there is no Runtime or no such path.
    static eng::storage::PlayerPrefs* DevicePrefs();

    bool SetBool(std::string_view key, bool value) override;
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetLong(std::string_view key, std::int64_t value) override;
    bool GetBool(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;

  private:
    eng::storage::PlayerPrefs* Prefs() const;
    template <class Set>
    bool Write(std::string_view key, Set&& set);

    eng::storage::PlayerPrefs* prefs_ = nullptr;
};

}  // namespace Brevik
