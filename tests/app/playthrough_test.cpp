// The built-in play-through, in-process through the executable's own run on a manual clock
// with a fixed battle seed and the test HTTP server as the data-file endpoint: a new player
// from the boot through the first tutorial into stage 1-1, the next stage through the
// loading scene, home and quit; then, on the same folder a day later, a returning player
// with the login and rest bonuses and the start-next shortcut. Played twice, the story and
// the saves come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/game_run.h"
#include "app/main/sc_main.h"
#include "app/save_dictionary.h"
#include "app/script/auto_play.h"
#include "foundation/sound/sound_player.h"
#include "hub_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Played {
    int exitCode = -1;
    bool returning = false;
    std::vector<std::string> story;   // the scene, battle, tutorial and save lines, in order
    std::vector<std::string> scenes;  // each scene as it became active
    int mainVisits = 0;
    int mainVisitsWithMusic = 0;  // bgm_main playing once the entry was over
    std::string Text() const {
        std::string all;
        for (const auto& l : story) all += l + "\n";
        return all;
    }
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : story)
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        return found;
    }
};

const auto kDay1 = std::chrono::sys_days{std::chrono::year{2024} / 3 / 4} + 9h;

Played Play(const fs::path& folder, const testing::DataFileServer& server,
            std::chrono::system_clock::time_point start) {
    Played played;
    played.returning = Script::HasSave(folder);
    App::GameRunOptions options;
    options.dataDir = folder;
    options.streamingAssets = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
    options.resources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    options.fast = true;
    options.battleSeed = 7;
    options.clock = std::make_shared<eng::ManualClock>(start);
    options.script.emplace(
        Script::ParseScript(Script::AutoPlayScript(played.returning), "auto"), "auto");
    const nlohmann::json settings = server.Settings();
    options.beforeBoot = [&settings](eng::Runtime&) {
        GameSettings::Current().Use(eng::Settings(settings));
    };
    eng::Ref<Scene::ScMain> counted;
    bool musicSeen = false;
    long frames = 0;
    options.afterFrame = [&](eng::Runtime&) {
        // The backend and the data-file server answer from their own threads.
        if (++frames % 4 == 0 && !testing::HubGame::Booted())
            std::this_thread::sleep_for(1ms);
        Scene::ScMain* main = Scene::ScMain::Current();
        if (main != nullptr && main != counted.get() && main->EntryDone()) {
            counted = eng::Ref<Scene::ScMain>(main);
            ++played.mainVisits;
            musicSeen = false;
        }
        if (main != nullptr && main == counted.get() && !musicSeen) {
            auto* bgm = GameContext::SoundPlayer().GetBgmSource();
            if (bgm && bgm->isPlaying() && bgm->clip() && bgm->clip()->name() == "bgm_main") {
                musicSeen = true;
                ++played.mainVisitsWithMusic;
            }
        }
    };
    eng::log::TestSink sink;
    played.exitCode = App::RunGame(std::move(options));
    for (const auto& r : sink.Records()) {
        const std::string& m = r.message;
        const bool story = m.rfind("scene: ", 0) == 0 || m.rfind("battle: ", 0) == 0 ||
                           m.rfind("tutorial: ", 0) == 0 || m.rfind("main: entry rule", 0) == 0 ||
                           m.rfind("saved the player's data", 0) == 0;
        // A save's size carries the run's own times and ids: the story keeps that it saved.
        // Saves in a row are one line: how many a burst of changes takes follows the
        // backend thread's timing (the title saves once or three times).
        const bool save = m.rfind("saved the player's data", 0) == 0;
        if (story && save && !played.story.empty() &&
            played.story.back() == "saved the player's data")
            continue;
        if (story) played.story.push_back(save ? std::string("saved the player's data") : m);
        if (m.rfind("scene: ", 0) == 0) played.scenes.push_back(m.substr(7));
    }
    return played;
}

// The player's save as a fresh run reads it back.
UserData::DTO ReadSave(const fs::path& folder) {
    eng::RuntimeOptions options;
    options.persistentDataPath = folder;
    options.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(options);
    SaveDictionary store(UserDataManager::kStoreName);
    EXPECT_TRUE(store.Load());
    const auto raw = store.GetRaw(UserDataManager::kPlayerDataKey);
    EXPECT_TRUE(raw.has_value());
    return raw ? UserData::FormFromText(*raw) : UserData::DTO{};
}

// Scenes without repeats in a row.
std::vector<std::string> Squeezed(std::vector<std::string> scenes) {
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    return scenes;
}

struct TwoRuns {
    Played first, second;
    UserData::DTO afterFirst, afterSecond;
};

TwoRuns PlayBoth() {
    testing::PersistentFolder folder("brevik-play");
    testing::DataFileServer server;
    TwoRuns runs;
    runs.first = Play(folder.root(), server, kDay1);
    runs.afterFirst = ReadSave(folder.root());
    runs.second = Play(folder.root(), server, kDay1 + 24h);
    runs.afterSecond = ReadSave(folder.root());
    return runs;
}

TEST(AppPlaythrough, ANewPlayerThenAReturningOneTellTheSameStoryTwice) {
    const TwoRuns runs = PlayBoth();
    const Played& a = runs.first;
    ASSERT_FALSE(a.returning);
    ASSERT_EQ(a.exitCode, 0) << a.Text();
    EXPECT_EQ(Squeezed(a.scenes),
              (std::vector<std::string>{"ScEntry", "ScTitle", "ScMain", "ScBattle", "ScMain",
                                        "ScBattle", "ScMain"}))
        << a.Text();
    EXPECT_EQ(a.Lines("main: entry rule: tutorial group 1").size(), 1u) << a.Text();
    EXPECT_EQ(a.Lines("battle: result").size(), 2u) << a.Text();
    EXPECT_EQ(a.Lines("battle: result WIN").size(), 2u) << a.Text();
    EXPECT_EQ(a.mainVisits, 3);
    EXPECT_EQ(a.mainVisitsWithMusic, a.mainVisits) << "bgm_main on each return";
    const UserData::DTO& s1 = runs.afterFirst;
    EXPECT_NE(std::find(s1.tuto.begin(), s1.tuto.end(), 1), s1.tuto.end()) << "tutorial 1 done";
    EXPECT_GT(s1.exp, 0);
    EXPECT_TRUE(s1.last_map > 1 || s1.last_stage >= 2) << "progress past stage 1-1";

    const Played& b = runs.second;
    ASSERT_TRUE(b.returning);
    ASSERT_EQ(b.exitCode, 0) << b.Text();
    EXPECT_TRUE(b.Lines("main: entry rule: tutorial group 1").empty()) << b.Text();
    EXPECT_EQ(Squeezed(b.scenes),
              (std::vector<std::string>{"ScEntry", "ScTitle", "ScMain", "ScBattle", "ScLoading",
                                        "ScBattle", "ScMain"}))
        << b.Text();
    EXPECT_EQ(b.Lines("battle: result WIN").size(), 2u) << b.Text();
    const UserData::DTO& s2 = runs.afterSecond;
    EXPECT_GT(s2.coin.value, s1.coin.value) << "the rest bonus and the battle paid";
    EXPECT_GE(s2.exp, s1.exp);

    // Again, on a new folder: the same story and the same saves.
    const TwoRuns again = PlayBoth();
    EXPECT_EQ(again.first.story, a.story);
    EXPECT_EQ(again.second.story, b.story);
    EXPECT_EQ(again.afterFirst.coin, s1.coin);
    EXPECT_EQ(again.afterSecond.coin, s2.coin);
    EXPECT_EQ(again.afterSecond.exp, s2.exp);
    EXPECT_EQ(again.afterSecond.last_stage, s2.last_stage);
    EXPECT_EQ(again.afterSecond.treasures, s2.treasures);
}

}  // namespace
}  // namespace Brevik
