// The app watcher on the game's road: pauses recorded in "rst" while the trusted clock is
// synced, the rest check paying the offline coins with its dialog, and the idle routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include "app/go_app_watcher.h"
#include "app/go_tutorial_manager.h"
#include "app/save_dictionary.h"
#include "battle/harness/battle_harness.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/tutorial_step.h"
#include "dialogs/dlg_rest_bonus.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "platform/codec/format.h"
#include "platform/runtime/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/fixed_step_runner.h"
#include "platform/runtime/runtime.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using nlohmann::json;

// A player on story map 2 (GoldMin 450) without upgrades: the defaults pay 45 coins a minute
// over five.
json PlayerSave(int map) {
    // Callers vary only the map; 2 has a master row and 9 has none.
    return {{"nick", "Rester"}, {"cur_map", map}, {"last_map", map}, {"last_stage", 1}};
}

// Runs the watcher inside a harness session with a clock the tests can move. The session is null
// until Fresh is called, and Watcher and App depend on the runtime it makes, so each test starts
// with Fresh.
class WatcherRoadTest : public ::testing::Test {
  protected:
    WatcherRoadTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        // A random suffix keeps test processes that run side by side out of each other's saves.
        paths.scratch =
            std::filesystem::temp_directory_path() / ("brevik-watch-road-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~WatcherRoadTest() override {
        // The session goes before its files are deleted. The error code form of remove_all keeps a
        // failed cleanup from throwing out of the destructor.
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
    // The order matters: the old session ends before the new one starts, the player save is on
    // disk before InitManagers reads it, and the clock is marked synced before any pause can
    // happen.
    void Fresh(int map = 2) {
        session.reset();
        BattleScenario scenario;
        scenario.frameLimit = 10;
        session = std::make_unique<BattleHarnessSession>(scenario, paths);
        GameContext::MasterDatabase().Open();
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, PlayerSave(map).dump());
        store.Save();
        GameContext::InitManagers();
        GameContext::DialogManager().Init();
        GameContext::ServerTime().SetSynced(true);
        GoAppWatcher::Current();  // as the boot makes it
    }
    GoAppWatcher& Watcher() { return GoAppWatcher::Current(); }
    eng::Application& App() { return eng::Runtime::Current()->application(); }
    // Moves the clock between pause and resume without running a frame, as time spent outside the
    // app.
    void Away(double seconds) {
        App().SetPaused(true);
        session->clock().Advance(seconds);
        App().SetPaused(false);
    }
    // Read from the stored file, with three outcomes: nullopt when no pause was ever recorded, 1
    // for a record waiting to be paid, 0 once a check has used it up.
    static std::optional<int> Ready() {
        SaveDictionary store(GoAppWatcher::kRestStoreName);
        store.Load();
        return store.GetOrNull<int>("REST_READY");
    }
    static std::int64_t Coins() { return GameContext::UserDataManager().GetCoin(); }

    HarnessPaths paths;
    std::unique_ptr<BattleHarnessSession> session;
};

TEST_F(WatcherRoadTest, ARecordedPausePaysOnceForTheTimeAwayWithItsDialog) {
    struct Case {
        const char* name;
        double seconds;  // negative: the clock moved back
        int coins;
        bool dialog;
    };
    // At 45 coins a minute, five minutes give 225 and two hours 5400. Thirty hours are cut to
    // twelve, 720 minutes, for 32400. One second short of five minutes pays nothing, and neither
    // does a clock moved back.
    const Case cases[] = {
        {"FourFiftyNine", 4 * 60 + 59, 0, false}, {"FiveMinutes", 5 * 60, 225, true},
        {"TwoHours", 2 * 3600, 5400, true},       {"ThirtyHoursPayTwelve", 30 * 3600, 32400, true},
        {"ClockMovedBack", -3600, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Pauses are recorded only after this call.
        Watcher().StartCheckRestBonus();
        App().SetPaused(true);
        // Asserted while still paused, so the record must be written on the way out and not on
        // return.
        ASSERT_EQ(Ready(), 1) << "a synced pause is recorded";
        // Moving back sets the UTC time directly; Advance is used only for going forward.
        if (c.seconds >= 0)
            session->clock().Advance(c.seconds);
        else
            session->clock().SetUtc(session->clock().UtcNow() +
                                    std::chrono::seconds(static_cast<long long>(c.seconds)));
        App().SetPaused(false);
        const std::int64_t before = Coins();
        const auto result = Watcher().ForceCheckRestBonus();
        // True even where nothing is paid: checked says a record was used, not that coins were
        // given.
        EXPECT_TRUE(result.checked);
        EXPECT_EQ(result.coins, c.coins);
        EXPECT_EQ(Coins() - before, c.coins);
        EXPECT_EQ(GameContext::DialogManager().IsOpen("dlg_rest_bonus"), c.dialog);
        if (c.dialog) {
            auto* dialog =
                dynamic_cast<Dialogs::dlg_rest_bonus*>(GameContext::DialogManager().TopDialog());
            ASSERT_NE(dialog, nullptr);
            // For the thirty-hour row this gives twelve, so the dialog's time agrees with the
            // coins it lists.
            const auto shown = std::min<double>(c.seconds, 12 * 3600);
            EXPECT_EQ(dialog->RestTimeText(),
                      GameUtil::FormatDuration(std::chrono::duration_cast<Util::TickDuration>(
                          std::chrono::seconds(static_cast<long long>(shown)))))
                << "the time shown stops at the cap";
            EXPECT_EQ(dialog->TotalText(), eng::codec::Format("{0:N0}", c.coins));
            EXPECT_EQ(dialog->RateText(), "0%");
        }
        EXPECT_EQ(Ready(), 0) << "consumed in every case";
        // The first check left the record at 0, so a second finds nothing to use and the balance
        // stays.
        const auto again = Watcher().ForceCheckRestBonus();
        EXPECT_FALSE(again.checked);
        EXPECT_EQ(Coins() - before, c.coins) << "paid once";
    }
}

// Three ways for time away to go unpaid: the check not yet started, no synced clock at the pause,
// and no synced clock at the check.
TEST_F(WatcherRoadTest, OnlyPausesAfterTheCheckStartedWithASyncedClockAreRecorded) {
    Fresh();
    Away(3600);  // before the main scene started the rest check
    EXPECT_EQ(Ready(), std::nullopt);
    EXPECT_FALSE(Watcher().ForceCheckRestBonus().checked);

    Watcher().StartCheckRestBonus();
    GameContext::ServerTime().SetSynced(false);
    Away(3600);
    EXPECT_EQ(Ready(), std::nullopt) << "no trusted time: nothing recorded";

    // A record left while the clock is still unsynced at the next check is dropped.
    GameContext::ServerTime().SetSynced(true);
    // Here the pause itself is recorded, since sync is lost only afterwards.
    App().SetPaused(true);
    GameContext::ServerTime().SetSynced(false);
    session->clock().Advance(3600);
    App().SetPaused(false);
    const std::int64_t before = Coins();
    EXPECT_FALSE(Watcher().ForceCheckRestBonus().checked);
    // The record is used up although nothing was checked. Syncing again therefore cannot bring it
    // back, as the next check shows.
    EXPECT_EQ(Ready(), 0);
    GameContext::ServerTime().SetSynced(true);
    EXPECT_FALSE(Watcher().ForceCheckRestBonus().checked);
    EXPECT_EQ(Coins(), before);
}

// A new pause replaces the earlier record instead of adding to it.
TEST_F(WatcherRoadTest, ASecondPauseAndAnAdvertisementsPauseCountFromTheLastPause) {
    Fresh();
    Watcher().StartCheckRestBonus();
    Away(3600);
    // This hour and the one before it must not count. From the first pause it would be 130 minutes
    // and 5850 coins, against 450 for the last ten minutes.
    session->clock().Advance(3600);  // playing, unchecked
    // The advertisement stops the re-sync; its pause is recorded all the same.
    Watcher().NtpAutoStop();
    Away(10 * 60);
    Watcher().NtpAutoResume();
    EXPECT_EQ(Ready(), 1);
    const auto result = Watcher().ForceCheckRestBonus();
    EXPECT_EQ(result.coins, 450) << "ten minutes from the later pause";
    EXPECT_NEAR(result.elapsedSeconds, 600, 1);
}

TEST_F(WatcherRoadTest, NoMapRowPaysNothingAndATutorialOpensNoDialog) {
    // Without a master row there is no rate to pay by, yet the check still runs and uses up the
    // record.
    Fresh(9);  // no story map 9
    Watcher().StartCheckRestBonus();
    Away(3600);
    const std::int64_t before = Coins();
    const auto none = Watcher().ForceCheckRestBonus();
    EXPECT_TRUE(none.checked);
    EXPECT_EQ(none.coins, 0);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Ready(), 0) << "consumed all the same";

    Fresh();
    Watcher().StartCheckRestBonus();
    // A group with a step that waits: a group without steps leaves the mode off.
    GameContext::Tutorial().GetTutorialManager()->TutorialStart(
        1, {TutorialStep(GameDefine::TutorialStepKind::DELAY, "100", std::nullopt)}, [](bool) {});
    // If the mode were off, the missing dialog below would prove nothing.
    ASSERT_TRUE(GameContext::Tutorial().IsTutorialMode());
    Away(3600);
    const auto paid = Watcher().ForceCheckRestBonus();
    // The hour is paid in full, 60 times 45; a tutorial holds back only the dialog.
    EXPECT_EQ(paid.coins, 2700);
    EXPECT_FALSE(paid.dialogOpened);
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_rest_bonus"));
}

TEST_F(WatcherRoadTest, ADamagedRestStoreIsKeptAsideAndTheNextPauseRecordsAgain) {
    Fresh();
    Watcher().StartCheckRestBonus();
    // Has to match the file SaveDictionary uses for the store, or the damage would land in a file
    // nobody reads.
    const auto file =
        App().persistentDataPath() / (std::string(GoAppWatcher::kRestStoreName) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Cut off after the key, so it cannot be parsed as JSON.
        out << "{\"REST_READY\": ";
    }
    // An unreadable store counts as having no record, and the check returns normally.
    EXPECT_FALSE(Watcher().ForceCheckRestBonus().checked);
    // The new pause must write a readable record again, worth the usual 2700 for an hour.
    Away(3600);
    EXPECT_EQ(Ready(), 1);
    EXPECT_EQ(Watcher().ForceCheckRestBonus().coins, 2700);
}

// Capped is called without a dialog or a runtime, so this test needs no fixture.
TEST(RestBonusDialog, TheTimeShownStopsAtTheCap) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // Brings hours and minutes to the one tick type that Capped takes and returns.
    const auto T = [](auto d) { return std::chrono::duration_cast<Util::TickDuration>(d); };
    struct Case {
        const char* name;
        Util::TickDuration away;
        int capHours;
        Util::TickDuration shown;
    };
    // The result stays between zero and the cap. 49 hours pass whole under a cap of 72, so twelve
    // is not built in. A negative time and a cap of 0 both give zero.
    const Case cases[] = {
        {"ThirtyHoursCapTwelve", T(hours(30)), 12, T(hours(12))},
        {"UnderTheCap", T(hours(2) + minutes(5)), 12, T(hours(2) + minutes(5))},
        {"TwoDaysOneHourCapSeventyTwo", T(hours(49)), 72, T(hours(49))},
        {"Negative", T(-hours(1)), 12, Util::TickDuration::zero()},
        {"NoCap", T(hours(1)), 0, Util::TickDuration::zero()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dialogs::dlg_rest_bonus::Capped(c.away, c.capHours), c.shown) << c.name;
}

}  // namespace
}  // namespace Brevik
