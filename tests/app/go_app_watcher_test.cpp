// The app watcher: the application's pause reports as two streams, the start's resume,
// and the master data's check against the boot's checksum record.
#include "app/go_app_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "data/master_database_fixture.h"
#include "platform/crypto/hash.h"
#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace Brevik {
namespace {

namespace fs = std::filesystem;

// Runs the watcher inside a real runtime whose data path is a new scratch folder and whose clock
// moves with the ticks the tests give. The fixture subscribes to the pause and resume streams
// before a test body starts, so the two counters hold what has been reported since then. Tests
// drive the watcher from outside: Init stands for the start, SetPaused for the system's report,
// Tick for time passing and the touch queue for the player. The coin table at the end needs none
// of this, because RestCoins takes its whole input as arguments.
class GoAppWatcherTest : public ::testing::Test {
  protected:
    GoAppWatcherTest() {
        std::random_device rd;
        root_ = testing::ScratchRoot() /
                ("brevik-watch-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        eng::RuntimeOptions options;
        options.persistentDataPath = root_;
        options.clock = std::make_shared<eng::ManualClock>();
        runtime_ = std::make_unique<eng::Runtime>(options);
        // The runtime has to exist before Current() is used here, and the subscription comes
        // before any Init, so that the resume which Init runs is counted too.
        pauses_ =
            GoAppWatcher::Current().OnAppPause().Subscribe([this](eng::rx::Unit) { ++paused_; });
        resumes_ =
            GoAppWatcher::Current().OnAppResume().Subscribe([this](eng::rx::Unit) { ++resumed_; });
    }
    // The callbacks capture this, so they are disposed while the counters and the runtime still
    // live. The folder goes last, once the runtime no longer uses it, and the error_code overload
    // keeps a failed removal from throwing out of a destructor.
    ~GoAppWatcherTest() override {
        pauses_.Dispose();
        resumes_.Dispose();
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    eng::rx::Subscription pauses_, resumes_;
    int paused_ = 0, resumed_ = 0;
};

TEST_F(GoAppWatcherTest, TheApplicationsPauseReportsBecomeTwoStreams) {
    auto& app = runtime_->application();
    app.SetPaused(true);
    EXPECT_EQ(paused_, 1);
    EXPECT_EQ(resumed_, 0);
    app.SetPaused(false);
    EXPECT_EQ(paused_, 1);
    EXPECT_EQ(resumed_, 1);
    app.SetPaused(true);
    app.SetPaused(true);  // no change, no report
    EXPECT_EQ(paused_, 2);
}

TEST_F(GoAppWatcherTest, InitRunsTheResumePathOnceAndKeepsTheFirstRecord) {
    auto& watcher = GoAppWatcher::Current();
    watcher.Init(std::nullopt);
    EXPECT_EQ(resumed_, 1) << "no resume is reported at start: the watcher runs its own";
    // No data file exists in this test's folder. Had this record replaced the empty one, CheckDB
    // below would have something to compare and would return false, as the Missing case of the
    // next test does.
    watcher.Init(std::string(32, 'A'));
    EXPECT_EQ(resumed_, 1) << "a second Init does nothing";
    EXPECT_TRUE(watcher.CheckDB()) << "no record: nothing to check";
}

TEST_F(GoAppWatcherTest, CheckDBComparesTheDataFileWithTheRecord) {
    const fs::path file = root_ / "FennData" / "masterdb.db";
    const std::string bytes = "the master data";
    const std::string digest = eng::crypto::Md5Hex(std::string_view(bytes));
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        bool matches;
    };
    const Case cases[] = {
        {"Matching", bytes, true},
        {"Changed", std::string("another file"), false},
        {"Missing", std::nullopt, false},
    };
    fs::create_directories(file.parent_path());
    // One Init serves all three cases, since a later one would be ignored. CheckDB therefore has
    // to read the file afresh at each call.
    GoAppWatcher::Current().Init(digest);
    for (const auto& c : cases) {
        std::error_code ec;
        // Without this the Missing case would find the file that Changed wrote. On the first round
        // there is nothing to remove, which ec absorbs.
        fs::remove(file, ec);
        if (c.content) testing::WriteBytes(file, *c.content);
        EXPECT_EQ(GoAppWatcher::Current().CheckDB(), c.matches) << c.name;
    }
}

TEST_F(GoAppWatcherTest, RestModeComesOnceAfterTheIdleLimitAndAgainAfterATouch) {
    auto& watcher = GoAppWatcher::Current();
    int rests = 0, touches = 0;
    auto restSub = watcher.OnRestMode().Subscribe([&](eng::rx::Unit) { ++rests; });
    auto touchSub = watcher.OnTouch().Subscribe([&](eng::rx::Unit) { ++touches; });
    watcher.Init(std::nullopt);  // the start's resume starts the idle routine
    // Two ticks of 0.5 s make one second, so seconds(301) is 602 ticks. Half a second is exact in
    // binary, so the sums carry no rounding error to the limit.
    const auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 2); ++i) runtime_->Tick(0.5f);
    };
    seconds(1);  // the routine's first second only waits
    seconds(300);
    EXPECT_EQ(rests, 0) << "300 s is not past the limit";
    seconds(1);
    EXPECT_EQ(rests, 1);
    EXPECT_TRUE(watcher.IsRestMode());
    seconds(600);
    EXPECT_EQ(rests, 1) << "once per idle spell";

    auto& queue = eng::input::Input::Current().queue();
    queue.PushTouch(0, eng::input::TouchPhase::Began, {10, 10});
    runtime_->Tick(0.5f);
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(watcher.IsRestMode());
    // The finger is lifted so that it does not stay down through the idle time that follows.
    queue.PushTouch(0, eng::input::TouchPhase::Ended, {10, 10});
    seconds(301);
    EXPECT_EQ(rests, 2) << "again after a touch";

    // A pause stops the routine: no time counts in the background.
    runtime_->application().SetPaused(true);
    // A pause also ends a rest already reached, not just the counting towards one.
    EXPECT_FALSE(watcher.IsRestMode());
    seconds(600);
    EXPECT_EQ(rests, 2);
    runtime_->application().SetPaused(false);
    // The resume starts the routine anew, so its waiting first second is due again before the 301
    // idle ones.
    seconds(1 + 301);
    EXPECT_EQ(rests, 3);
    restSub.Dispose();
    touchSub.Dispose();
}

TEST(GoAppWatcherRest, CoinsFollowTheTimeAwayInSinglePrecisionHalvesToEven) {
    const GoAppWatcher::RestRules defaults;
    // With these rules a gold of 1 earns half a coin a minute, which puts the three rounding cases
    // exactly on a half.
    const GoAppWatcher::RestRules unit{1, 12, 1, 0.5f};
    struct Case {
        const char* name;
        double seconds;
        int gold;
        float bonus;
        GoAppWatcher::RestRules rules;
        int coins;
    };
    // With the default rules 300 s at 40 gold give 20 coins. Two hours hold 24 such spans, so 480,
    // and a bonus of 50 makes that 720. Thirty hours count as twelve, 144 spans, so 2880. A
    // negative time gives 0, a result too large for int stops at its maximum, and a zero third
    // rule gives 0 instead of a division by zero.
    const Case cases[] = {
        {"TwoHours", 2 * 3600, 40, 0, defaults, 480},
        {"ThirtyHoursClampedToTwelve", 30 * 3600, 40, 0, defaults, 2880},
        {"FiveMinutes", 300, 40, 0, defaults, 20},
        {"WithABonus", 2 * 3600, 40, 50, defaults, 720},
        {"HalfDown", 60, 1, 0, unit, 0},     // 0.5
        {"HalfUp", 180, 1, 0, unit, 2},      // 1.5
        {"HalfToEven", 300, 1, 0, unit, 2},  // 2.5
        {"Backwards", -3600, 40, 0, defaults, 0},
        {"Saturates", 12 * 3600, 2000000000, 0, defaults, 2147483647},
        {"NoRateDivisor", 3600, 40, 0, GoAppWatcher::RestRules{5, 12, 0, 0.5f}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoAppWatcher::RestCoins(c.seconds, c.gold, c.bonus, c.rules), c.coins) << c.name;
}

}  // namespace
}  // namespace Brevik
