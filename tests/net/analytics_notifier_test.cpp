// Analytics events as the local backend records them; local notifications; the
// leaderboard service's answers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "cloud_fixture.h"
#include "foundation/util/game_clock.h"
#include "net/analytics_logger.h"
#include "net/leaderboard_service.h"
#include "net/local_notifier.h"
#include "platform/services/services.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using AnalyticsTest = CloudRun;

// "t" for a text value, "i" for an integer.
std::string Shape(const eng::cloud::AnalyticsEvent& e) {
    // Flattens an event to one line that can be compared as text: the name, then each parameter in
    // the order it was sent, as in "PvpBattle Result=t:Win". A changed order therefore fails a
    // comparison as much as a changed value does.
    std::string out = e.name;
    for (const auto& p : e.parameters) {
        out += " " + p.name + "=";
        // Text is tried first. For a value that is neither text nor an integer, std::get in the
        // other branch throws std::bad_variant_access, so an unexpected type cannot slip through.
        if (const auto* text = std::get_if<std::string>(&p.value))
            out += "t:" + *text;
        else
            out += "i:" + std::to_string(std::get<std::int64_t>(p.value));
    }
    return out;
}

TEST_F(AnalyticsTest, EachOperationSendsItsEvent) {
    // The boss case below expects "6_mon_golem", which is put together from master data: the Boss
    // row of map 6 names boss_tower, and that monster's resource name is mon_golem. Checking the
    // chain first makes a change in the data fail here and not as a puzzling event mismatch.
    const auto boss = GameContext::MasterDatabase().GetMap(6, GameDefine::MapKind::Boss);
    ASSERT_TRUE(boss);
    ASSERT_EQ(boss->EnemyTower, "boss_tower");
    const auto* tower = GameContext::MasterDatabase().MonstersById.Find("boss_tower");
    ASSERT_TRUE(tower);
    ASSERT_EQ((*tower)->ResourceName, "mon_golem");
    struct Case {
        std::function<void()> send;
        std::string event;  // empty: nothing sent
    };
    // StageProgress carries the map number in the parameter's name and the stage in its value. An
    // unknown item id is handled in two ways: LogPlayerEquip still sends an event with "unknown_"
    // before the id, while the two shop calls send nothing. The four On calls at the end must
    // leave the record empty.
    const std::vector<Case> cases = {
        {[] { AnalyticsLogger::LogStageProgress(3, 7); }, "StageProgress Map 3=t:Stage 7"},
        {[] { AnalyticsLogger::LogBossBattle(6, true); },
         "BossBattle Map=t:6_mon_golem Result=t:Win"},
        {[] { AnalyticsLogger::LogBossBattle(9, false); }, ""},  // no Boss row for map 9
        {[] { AnalyticsLogger::LogDefenceBattle(2, false); },
         "DefenceBattle Map=t:Map 2 Result=t:Lose"},
        {[] { AnalyticsLogger::LogPvpBattle(true); }, "PvpBattle Result=t:Win"},
        {[] { AnalyticsLogger::LogPlayerUpgrade(GameDefine::PlayerUpgradeKind::SOUL_MAX); },
         "PlayerUpgrade Type=t:SOUL_MAX"},
        {[] { AnalyticsLogger::LogPlayerEquip(777777); }, "PlayerEquip ItemName=t:unknown_777777"},
        {[] { AnalyticsLogger::LogPvpSelectDifficulty(GameDefine::PvpDifficulty::HARD); },
         "PvpSelectDifficulty Difficulty=t:HARD"},
        {[] { AnalyticsLogger::LogUseCoupon(false); }, "UseCoupon Result=t:FAIL"},
        {[] { AnalyticsLogger::LogGameCenterLoad(true); }, "GameCenterLoad Result=t:LOAD"},
        {[] { AnalyticsLogger::LogShowAds("ADS_RUBY"); }, "ShowAds AdsType=t:ADS_RUBY"},
        {[] { AnalyticsLogger::LogMedalShopBuy(GameDefine::ItemKind{}, 777777); }, ""},
        {[] { AnalyticsLogger::LogStoneShopBuy(GameDefine::ItemKind{}, 777777); }, ""},
        {[] { AnalyticsLogger::LogDataCloud("SAVE"); }, "DataCloud Action=t:SAVE"},
        {[] { AnalyticsLogger::LogDataContinue("GENERATE_CODE"); },
         "DataContinue Action=t:GENERATE_CODE"},
        {[] { AnalyticsLogger::OnRestSceneEnter(); }, ""},
        {[] { AnalyticsLogger::OnBattleEnd(true); }, ""},
        {[] { AnalyticsLogger::OnNavigate("INVENTORY"); }, ""},
        {[] { AnalyticsLogger::OnSpendGem("Recovery"); }, ""},
    };
    for (const auto& c : cases) {
        // Clearing before each case means that whatever is recorded afterwards was sent by that
        // case.
        backend->ClearRecordedEvents();
        c.send();
        // The run is advanced before the record is read, also for cases that expect nothing, so an
        // event that arrives a little late is still noticed.
        Run(2);
        const auto events = backend->RecordedEvents();
        if (c.event.empty()) {
            EXPECT_TRUE(events.empty()) << (events.empty() ? "" : Shape(events.front()));
            continue;
        }
        // This has to be an assertion that stops the test, because front() below needs an element.
        ASSERT_EQ(events.size(), 1u) << c.event;
        EXPECT_EQ(Shape(events.front()), c.event);
    }
}

TEST_F(AnalyticsTest, PlayerEquipCompleteCarriesIntegers) {
    // User data is initialised first and the record cleared after it, so events from the
    // initialisation cannot be counted as the one under test.
    GameContext::UserDataManager().Init();
    backend->ClearRecordedEvents();
    AnalyticsLogger::LogPlayerEquipComplete();
    const auto events = backend->RecordedEvents();
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events.front().parameters;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].name, "User");
    EXPECT_EQ(std::get<std::string>(p[0].value), uid());
    // Parameters are checked by position: index 0 is the user id as text and the other four must
    // be integers. Their amounts are left open, so this test pins types and not balances.
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(p[i].value)) << p[i].name;
    EXPECT_EQ(p[4].name, "Coin");
}

using NotifierTest = CloudRun;

TEST_F(NotifierTest, ANotificationFiresOnTheDeviceClock) {
    // Both names must denote one type, so code written against either accepts the same notifier.
    static_assert(std::is_same_v<LocalNotificationService, ILocalNotifier>);
    // The trusted clock runs a day ahead; notifications keep to the device's.
    Util::GameClock::SetSource(
        [this] { return Util::FromSystem(runtime().clock().UtcNow() + std::chrono::hours(24)); });
    LocalNotifier notifier;
    notifier.Init();
    // Init alone does not set the flag; the first Schedule does, as the check after it shows.
    EXPECT_FALSE(notifier.IsInitialized());
    notifier.Schedule("Full", "Stamina is full", 600);
    EXPECT_TRUE(notifier.IsInitialized());
    auto& device = eng::services::Services::Current().notifications();
    auto scheduled = device.ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    const auto& n = scheduled.front();
    EXPECT_EQ(n.title, "Full");
    EXPECT_EQ(n.text, "Stamina is full");
    EXPECT_EQ(n.smallIcon, "icon_0");
    EXPECT_EQ(n.largeIcon, "icon_1");
    EXPECT_EQ(n.badgeNumber, 1);
    EXPECT_TRUE(n.autoCancel);
    EXPECT_EQ(n.channelId, "default");
    // Had the game clock been used, this time would be 24 hours later. The exact comparison needs
    // the runtime's clock to stand still between Schedule and this line.
    EXPECT_EQ(n.fireTimeUtc, runtime().clock().UtcNow() + std::chrono::seconds(600));
    notifier.Schedule("Again", "later", 60);
    EXPECT_EQ(device.ScheduledNotifications().size(), 2u) << "earlier ones stay unless cancelled";
    notifier.CancelAll();
    EXPECT_TRUE(device.ScheduledNotifications().empty());
    // The base class accepts the same call but hands nothing to the device, so it can stand in
    // where notifications are not wanted.
    LocalNotifierBase quiet;
    quiet.Schedule("x", "y", 1);
    EXPECT_TRUE(device.ScheduledNotifications().empty());
    // The time source captures this fixture, so it is replaced by an empty function before the
    // fixture goes away.
    Util::GameClock::SetSource({});
}

TEST_F(NotifierTest, TheChannelIsASetting) {
    GameSettings::Current().Use(eng::Settings(nlohmann::json{
        {"docdb", {{"password", kMasterTestPassword}}}, {"notifications", {{"channelId", "stamina"}}}}));
    // Init is not called here: Schedule works without it and still picks up the configured
    // channel.
    LocalNotifier notifier;
    notifier.Schedule("t", "x", 1);
    const auto scheduled = eng::services::Services::Current().notifications().ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled.front().channelId, "stamina");
}

// A platform that never answers.
class SilentSocial final : public eng::services::SocialPlatform {
  public:
    void Activate(bool) override { activated = true; }
    bool isActivated() const override { return activated; }
    // The completion is stored without being called, so the test can answer after the service has
    // given up waiting. LoadLocalPlayerScore does the same for scores.
    void Authenticate(eng::services::SignInCompletion done) override { keep.push_back(done); }
    bool isAuthenticated() const override { return false; }
    void SignOut() override {}
    std::string userId() const override { return {}; }
    std::string userName() const override { return {}; }
    void ReportScore(std::string, std::int64_t, eng::services::ReportCompletion) override {}
    void ReportProgress(std::string, double, eng::services::ReportCompletion) override {}
    void LoadLocalPlayerScore(std::string, eng::services::LocalScoreCompletion done) override {
        loads.push_back(done);
    }
    void ShowLeaderboardUI(std::string) override {}
    void ShowAchievementsUI() override {}

    bool activated = false;
    std::vector<eng::services::SignInCompletion> keep;
    std::vector<eng::services::LocalScoreCompletion> loads;
};

using LeaderboardTest = CloudRun;

TEST_F(LeaderboardTest, AnswersComeOnceEvenFromASilentPlatform) {
    auto silent = std::make_unique<SilentSocial>();
    // The raw pointer is taken before ownership moves to the services object, and it is valid as
    // long as that object keeps this platform.
    SilentSocial* platform = silent.get();
    eng::services::Services::Current().SetSocial(std::move(silent));
    LeaderboardService service;
    // The platform does not call back by itself, so this limit is what brings the sign-in and the
    // score loads to an end.
    service.SetAnswerLimit(2);
    int signIns = 0;
    // Starts as true so that the later false proves the callback was called with a failure.
    bool signedIn = true;
    service.SignIn([&](bool ok) {
        ++signIns;
        signedIn = ok;
    });
    EXPECT_TRUE(LeaderboardService::IsInitialized());
    std::vector<std::pair<int, std::int64_t>> scores;
    service.LoadScore("best", [&](int r, std::int64_t v) { scores.push_back({r, v}); });
    // A second request for an id that is still loading joins the first: the platform sees one
    // load, yet both callbacks are kept and each gets an answer.
    service.LoadScore("best", [&](int r, std::int64_t v) { scores.push_back({r, v}); });
    EXPECT_EQ(platform->loads.size(), 1u) << "one load for the id";
    // Runs well past the limit of 2 set above, so the waiting requests have expired when the
    // results are read.
    Run(25);
    EXPECT_EQ(signIns, 1);
    EXPECT_FALSE(signedIn);
    EXPECT_EQ(scores, (std::vector<std::pair<int, std::int64_t>>{{0, 0}, {0, 0}}));
    EXPECT_EQ(service.PendingLoads(), 0);
    platform->keep.front()(true);  // late answers are dropped
    // Had this late success been passed on, the callbacks would have added {3, 70} entries; the
    // count of two shows that they were not called again.
    platform->loads.front()(true, 3, 70);
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(scores.size(), 2u);
}

TEST(LeaderboardRunTest, TheInitialisedFlagBelongsToTheRun) {
    // The loop repeats the run within one process. A flag kept for the whole process would still
    // be set at the start of the second pass and fail the first check there.
    for (int run = 0; run < 2; ++run) {
        eng::RuntimeOptions options;
        options.clock = std::make_shared<eng::ManualClock>();
        eng::Runtime runtime(options);
        EXPECT_FALSE(LeaderboardService::IsInitialized()) << "run " << run;
        LeaderboardService service;
        service.Init();
        EXPECT_TRUE(LeaderboardService::IsInitialized());
    }
}

}  // namespace
}  // namespace Brevik::testing
