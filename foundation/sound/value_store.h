#pragma once
// ValueStore: the stored-preferences operations over an in-memory map, for settings that
// need no device storage. A value keeps the type it was set with (bool, int, float, long,
// text) and is converted when read: numbers round to the nearest integer (halves to
// even), texts parse as numbers or as "true"/"false", numbers read as text in their
// shortest form, and a bool reads as 1 or 0, or "True"/"False". A value that does not
// convert (text that is no number, a number out of range) reads as the default. Setters
// always succeed. Frame-loop only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "data/prefs_store.h"

namespace Brevik::Core {

class ValueStore final : public IPrefsStore {
  public:
    using Value = std::variant<bool, int, float, std::int64_t, std::string>;

    bool IsAvailable() const { return true; }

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
    const Value* Find(std::string_view key) const;
    bool Set(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace Brevik::Core
