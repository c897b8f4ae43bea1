// The game-services adapters over the platform's local game services: score ids from the
// master data, the sign-in box, own scores, and combined score loads.
#include "foundation/util/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/game_context.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_world.h"
#include "net/leaderboard_service.h"
#include "platform/services/local_social_platform.h"
#include "platform/services/services.h"

namespace Brevik::testing {
namespace {

using eng::services::LocalSocialPlatform;
using GameDefine::LeaderboardKind;

// Forwards to the local platform and counts the score loads.
class CountingSocial final : public eng::services::SocialPlatform {
  public:
    // Keeps only a reference, so the local platform has to outlive this wrapper.
    explicit CountingSocial(LocalSocialPlatform& inner) : inner(inner) {}
    void Activate(bool d) override { inner.Activate(d); }
    bool isActivated() const override { return inner.isActivated(); }
    void Authenticate(eng::services::SignInCompletion done) override { inner.Authenticate(done); }
    bool isAuthenticated() const override { return inner.isAuthenticated(); }
    void SignOut() override { inner.SignOut(); }
    std::string userId() const override { return inner.userId(); }
    std::string userName() const override { return inner.userName(); }
    void ReportScore(std::string id, std::int64_t s, eng::services::ReportCompletion d) override {
        inner.ReportScore(id, s, d);
    }
    void ReportProgress(std::string id, double p, eng::services::ReportCompletion d) override {
        inner.ReportProgress(id, p, d);
    }
    void LoadLocalPlayerScore(std::string id, eng::services::LocalScoreCompletion done) override {
        // Counted before forwarding, so a load that later fails is included.
        ++loads;
        inner.LoadLocalPlayerScore(id, done);
    }
    void ShowLeaderboardUI(std::string id) override { inner.ShowLeaderboardUI(id); }
    void ShowAchievementsUI() override { inner.ShowAchievementsUI(); }

    LocalSocialPlatform& inner;
    int loads = 0;
};

class GameServicesTest : public ::testing::Test {
  protected:
    // The local platform is wrapped and the wrapper installed as the current social service, so
    // calls from the code under test pass through the counter. Local() still reaches the inner
    // platform for scripting and inspection. The raw pointer is taken before the move, because
    // ownership then passes to Services; it is valid only while the wrapper stays installed.
    GameServicesTest() {
        GameContext::DialogManager().Init();
        auto counting = std::make_unique<CountingSocial>(Local());
        social = counting.get();
        eng::services::Services::Current().SetSocial(std::move(counting));
    }
    LocalSocialPlatform& Local() { return eng::services::Services::Current().localSocial(); }
    // Sign-in completes over frames, not inside the call, so frames must run before ok is read. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void SignIn(Util::GameServices& s) {
        bool ok = false;
        s.SignIn([&](bool r) { ok = r; });
        world.Frames(3);
        ASSERT_TRUE(ok);
    }
    UiWorld world;
    CountingSocial* social = nullptr;
};

TEST_F(GameServicesTest, ScoresGoToTheMasterDataIdAndAMissingRowToTheEmptyId) {
    // Runs the same steps on both implementations through their common base. Each raw pointer is
    // taken over by owned at the top of its pass.
    for (Util::GameServices* s :
         std::vector<Util::GameServices*>{new Util::SocialService(), new LeaderboardService()}) {
        std::unique_ptr<Util::GameServices> owned(s);
        SignIn(*s);
        s->ReportScore(LeaderboardKind::BEST_STAGE, 42);
        // No master data row exists for 77. The score is still reported, under the empty id, and
        // not dropped.
        s->ReportScore(static_cast<LeaderboardKind>(77), 5);
        world.Frames(3);
    }
    const auto& reports = Local().scoreReports();
    // Two reports from each of two services: indexes 0 and 1 belong to the first, 2 and 3 to the
    // second, so the unknown kind sits at 1 and 3.
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0], (LocalSocialPlatform::ScoreReport{"lb_best_stage", 42}));
    EXPECT_EQ(reports[1].leaderboardId, "");
    EXPECT_EQ(reports[3].leaderboardId, "");
}

TEST_F(GameServicesTest, EmptyLeaderboardIdOpensNothing) {
    // This local hides the fixture's counting pointer of the same name for the rest of the test.
    Util::SocialService social;
    LeaderboardService leaderboards;
    social.ShowLeaderboard("");
    leaderboards.ShowLeaderboard("");
    EXPECT_TRUE(Local().screensShown().empty());
    social.ShowLeaderboard("lb_best_stage");
    leaderboards.ShowLeaderboard("lb_best_stage");
    // One screen from each service; the earlier calls with an empty id added none.
    EXPECT_EQ(Local().screensShown().size(), 2u);
}

TEST_F(GameServicesTest, RequireSignInAsksOnlyWhenSignedOutAndSignsInOnYes) {
    Util::SocialService s;
    s.Init();
    Local().Activate();
    s.RequireSignIn();
    // The cast yields null if no dialog is open or the top one is of another type, so the ASSERT
    // checks both before the button is used.
    auto* box =
        dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(box, nullptr);
    world.Frames(2);
    world.Tap(*box->button_yes_()->gameObject());
    // Gives the tap time to take effect: by now sign-in must have finished, and the box must be
    // gone for the last check to hold.
    world.Seconds(0.5f);
    EXPECT_TRUE(s.IsSignedIn());
    // Already signed in, so this second request must open nothing.
    s.RequireSignIn();
    world.Frames(1);
    EXPECT_FALSE(GameContext::DialogManager().HasOpenDialog()) << "signed in: no box";
}

TEST_F(GameServicesTest, OwnScoreIsZeroWithoutOne) {
    Util::SocialService s;
    SignIn(s);
    std::vector<std::pair<int, std::int64_t>> got;
    // Requested before any score exists. The scores below are added before a frame runs, yet this
    // answer stays rank 0 and value 0, so it is settled at the request and not at delivery.
    s.LoadMyScore("lb_best_stage", [&](int r, std::int64_t v) { got.emplace_back(r, v); });
    Local().AddScore("lb_best_stage", "someone", 90);
    Local().AddScore("lb_best_stage", s.GetUserId(), 70);
    s.LoadMyScore("lb_best_stage", [&](int r, std::int64_t v) { got.emplace_back(r, v); });
    world.Frames(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<int, std::int64_t>{0, 0}));
    // Rank counts from 1 with the highest score first: 70 stands behind the other player's 90,
    // hence 2.
    EXPECT_EQ(got[1], (std::pair<int, std::int64_t>{2, 70}));
}

TEST_F(GameServicesTest, TwoLoadsForOneIdMakeOneLoadAndBothCallBacks) {
    LeaderboardService s;
    SignIn(s);
    Local().AddScore("lb_best_stage", s.GetUserId(), 33);
    std::vector<std::int64_t> values;
    s.LoadScore("lb_best_stage", [&](int, std::int64_t v) { values.push_back(v); });
    // The first load is still pending, as no frame has run, so this call joins it. One platform
    // load then serves both callbacks, and the pending count has to return to 0.
    s.LoadScore("lb_best_stage", [&](int, std::int64_t v) { values.push_back(v); });
    world.Frames(3);
    EXPECT_EQ(social->loads, 1);
    EXPECT_EQ(values, (std::vector<std::int64_t>{33, 33}));
    EXPECT_EQ(s.PendingLoads(), 0);
    // A failed load still calls back, with rank and value both 0. The last entry was 33 until
    // then, so finding 0 at the end proves that the callback ran.
    Local().script().scoreLoadsFail = true;
    s.LoadScore("lb_best_stage", [&](int r, std::int64_t v) { values.push_back(r + v); });
    world.Frames(3);
    EXPECT_EQ(values.back(), 0);
}

}  // namespace
}  // namespace Brevik::testing
