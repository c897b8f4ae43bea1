/*
 * Loads the run's settings at the first request and hands out the same object afterwards. Use()
 * fills that same cache, so a later settings() call does not read the file.
 */
#include "data/game_settings.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/runtime/runtime.h"

namespace Brevik {

GameSettings::GameSettings(eng::Runtime& runtime) : runtime_(runtime) {}

GameSettings& GameSettings::Current() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (!runtime) throw std::logic_error("game settings need a running eng::Runtime");
    return runtime->Service<GameSettings>();
}

const eng::Settings& GameSettings::settings() {
    if (!loaded_) {
        const auto& resources = runtime_.application().resourcesPath();
        if (!resources.empty()) {
            auto file = resources.parent_path() / "settings.json";
            std::error_code ec;
            if (std::filesystem::exists(file, ec)) settings_ = eng::Settings::Load(file, {});
        }
        // Reached only when the load did not throw: a broken file is tried again at the next call,
        // while a missing one is remembered as empty settings.
        loaded_ = true;
    }
    return settings_;
}

void GameSettings::Use(eng::Settings settings) {
    settings_ = std::move(settings);
    loaded_ = true;
}

}  // namespace Brevik
