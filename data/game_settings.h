#pragma once
// The game's settings of one run (eng::Settings), a per-Runtime service. By default they
// come from "settings.json" beside the packed resources (<resourcesPath>/../settings.json)
// with BREVIK_* environment overrides; a run without that file has empty settings.
// Use() replaces them (the executable, tools and tests).
#include "platform/settings/settings.h"

namespace eng {
class Runtime;
}

namespace Brevik {

class GameSettings {
  public:
    explicit GameSettings(eng::Runtime& runtime);

    // The settings of the current Runtime; std::logic_error when none is running.
    static GameSettings& Current();

    // Loaded on first use; eng::SettingsError for a broken settings file.
    const eng::Settings& settings();
    void Use(eng::Settings settings);

  private:
    eng::Runtime& runtime_;
    bool loaded_ = false;
    eng::Settings settings_;
};

}  // namespace Brevik
