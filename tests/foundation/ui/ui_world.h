/*
 * Sets up a whole game run for one test and takes it down again. The constructor starts the
 * runtime on a scratch folder, sets the database password, registers the component types, writes
 * and opens the databases and last connects the sound player to the UI. From then on time moves
 * only when a test asks for frames, and the helpers pass input through the same runtime. The
 * destructor takes the parts down before it deletes the folder they used.
 */
#pragma once
// A run over the game's own templates (assets/Resources) with a 1920 x 1080 screen, a
// manual clock, system texts in a scratch localize.db, the sound player on the real
// clips and helpers to tap widgets and press keys as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/asset_cache.h"
#include "app/routine_host.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database_fixture.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_volume_settings.h"
#include "foundation/sound/value_store.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/ui/ugui_dialogs.h"
#include "foundation/ui/ui_sound.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_types.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "platform/ui/pointer_driver.h"

namespace Brevik::testing {

// Fills only the key and the English column, which is enough because the world fixes the language
// to English.
inline nlohmann::json SystemText(const std::string& key, const std::string& english) {
    return {{"Key", key}, {"ENG", english}};
}

class UiWorld {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Written into the URL_STORE_AOS row below, so a test can compare an opened address with this
    // constant.
    static constexpr const char* kStoreUrl = "https://store.example/brevik";

    UiWorld() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folder.
        root_ = ScratchRoot() / ("brevik-ui-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        eng::RuntimeOptions o;
        // A manual clock makes the frames repeatable: a slow machine does not move the game on
        // further than the test asked.
        o.clock = std::make_shared<eng::ManualClock>();
        o.persistentDataPath = root_ / "persistent";
        o.streamingAssetsPath = root_ / "package";
        o.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime = std::make_unique<eng::Runtime>(o);
        // The password must be in the settings before OpenDatabases is called further down.
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", kMasterTestPassword}}}}));
        eng::input::Screen::Current().SetResolution(1920, 1080);
        eng::audio::RegisterTypes();
        Core::Dialog::UGUI::RegisterTypes();
        Util::RoutineHost::RegisterType();
        Util::ButtonLongPress::RegisterType();
        Util::ButtonLongPressHelper::RegisterType();
        const auto data = o.persistentDataPath / LocalDatabaseFile::kDataFolderName;
        // Each id column of the leaderboard row has its own value, so a test can tell from the id
        // which column was chosen.
        WriteDatabase(data / "masterdb.db", {{"CommonValueMaster",
                                              {{{"CommonId", 1},
                                                {"Key", "URL_STORE_AOS"},
                                                {"CommonValue", kStoreUrl},
                                                {"CommonDisp", ""},
                                                {"ETC", ""}}}},
                                             {"Leaderboard",
                                              {{{"Key", "BEST_STAGE"},
                                                {"is_show", 1},
                                                {"dev_and", "lb_dev"},
                                                {"dev_ios", "lb_dev_ios"},
                                                {"ios", "lb_ios"},
                                                {"and", "lb_best_stage"},
                                                {"ios_vip", "lb_ios_vip"},
                                                {"and_vip", "lb_vip"}}}}});
        WriteDatabase(
            data / "localize.db",
            {{"L_System",
              {SystemText("CONFIRM", "Okay"), SystemText("YES", "Sure"), SystemText("NO", "Nope"),
               SystemText("CLOSE", "Shut"), SystemText("DLG_AUTO_CLOSE", "Closes in {0}s"),
               SystemText("ASK_APP_QUIT", "Quit the game?"),
               SystemText("ASK_REVIEW", "Rate Brevik?")}}});
        GameContext::OpenDatabases();
        GameContext::LocalizeManager().SetLanguageSource([] { return GameDefine::Language::Eng; });
        cache = std::make_unique<Core::AssetCache>();
        sound = std::make_unique<Core::SoundPlayer>();
        // The player keeps working with the cache and the volume settings owned by this world, so
        // both have to outlive it.
        sound->Init(cache.get(), nullptr, &volume);
        Core::UiSound::SetPlayer(sound.get());
    }
    // The UI lets go of the sound player before it is destroyed, the player goes before its cache,
    // and the runtime goes last. The databases are closed before their files are removed.
    ~UiWorld() {
        Core::UiSound::SetPlayer(nullptr);
        GameContext::CloseDatabases();
        sound.reset();
        cache.reset();
        runtime.reset();
        std::error_code ec;
        // The overload with an error code does not throw on a file error; an exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(root_, ec);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->Tick(kFrame);
    }
    // Rounds to the nearest whole frame. For 1.5 seconds the division gives about 90; adding one
    // half keeps a result such as 89.9999 from being cut down to 89.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    void Tap(const eng::GameObject& widget) {
        eng::ui::PointerDriver::ForCurrent().Tap(widget);
        eng::ui::DrainInput(*runtime);
    }
    void TapAt(eng::Vector2 point) {
        eng::ui::PointerDriver::ForCurrent().Tap(point);
        eng::ui::DrainInput(*runtime);
    }
    // Escape down one frame, released the next.
    void BackKey() {
        eng::input::Input::Current().queue().PushKeyPress(eng::input::KeyCode::Escape);
        // One frame for the press, one for the release and one more for what the key set off.
        Frames(3);
    }
    int Plays(const std::string& clip) {
        return eng::audio::AudioMixer::Current()->CountPlays(clip);
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime;
    Core::ValueStore store;
    // Refers to the store, which must therefore be declared above it. The source gives 0.5 for
    // every key, so no volume depends on the database.
    Core::SoundVolumeSettings volume{store, [](GameDefine::CommonValueKey) { return 0.5f; }};
    std::unique_ptr<Core::AssetCache> cache;
    std::unique_ptr<Core::SoundPlayer> sound;
};

}  // namespace Brevik::testing
