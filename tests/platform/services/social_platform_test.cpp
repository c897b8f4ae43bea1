/*
 * Checks the local social platform: activation, sign-in, scores, achievements and the screens it
 * was asked to show. The tests act through the SocialPlatform interface, as a game would, and use
 * the local class to script failures and to look at what was recorded. The helpers make one
 * request, Tick once and return the answer. The usual order is Activate, then sign in, then
 * report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/services/services_fixture.h"

namespace eng::services::test {
namespace {

class SocialPlatformTest : public ServicesTest {
  protected:
    SocialPlatform& social() { return services().social(); }
    LocalSocialPlatform& local() { return services().localSocial(); }

    // The call-back writes to a local variable, so the answer must come within the one Tick. An
    // empty result means no answer at all, which differs from an answer of false; the other
    // helpers work the same way.
    std::optional<bool> SignIn() {
        std::optional<bool> result;
        social().Authenticate([&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "answered inside the call";
        Tick();
        return result;
    }
    std::optional<bool> Report(std::string id, std::int64_t score) {
        std::optional<bool> result;
        social().ReportScore(std::move(id), score, [&](bool ok) { result = ok; });
        Tick();
        return result;
    }
    std::optional<bool> Progress(std::string id, double percent) {
        std::optional<bool> result;
        social().ReportProgress(std::move(id), percent, [&](bool ok) { result = ok; });
        Tick();
        return result;
    }
    // Gives success, rank and score, in that order.
    std::optional<std::tuple<bool, int, std::int64_t>> LoadOwn(std::string id) {
        std::optional<std::tuple<bool, int, std::int64_t>> result;
        social().LoadLocalPlayerScore(std::move(id), [&](bool ok, int rank, std::int64_t v) {
            result = std::make_tuple(ok, rank, v);
        });
        Tick();
        return result;
    }
};

TEST_F(SocialPlatformTest, SignInGivesThePlayersIdAndName) {
    local().script().userId = "g-1234";
    local().script().userName = "Mira";
    social().Activate(true);
    EXPECT_TRUE(social().userId().empty());
    EXPECT_EQ(SignIn(), true);
    EXPECT_TRUE(social().isAuthenticated());
    EXPECT_EQ(social().userId(), "g-1234");
    EXPECT_EQ(social().userName(), "Mira");
    EXPECT_TRUE(local().debugLogging());

    social().SignOut();
    EXPECT_FALSE(social().isAuthenticated());
    EXPECT_TRUE(social().userName().empty());
}

TEST_F(SocialPlatformTest, AScriptedSignInFailureAnswersFalseAndLeavesNoPlayer) {
    local().script().signInSucceeds = false;
    social().Activate();
    EXPECT_EQ(SignIn(), false);
    EXPECT_FALSE(social().isAuthenticated());
    EXPECT_TRUE(social().userId().empty());
    // A valid id and score are refused as well, since the failed sign-in left no player to report
    // for.
    EXPECT_EQ(Report("board", 10), false) << "reports need a signed-in player";
}

TEST_F(SocialPlatformTest, SignInBeforeActivationFailsAndActivationHappensOnce) {
    EXPECT_EQ(SignIn(), false);
    social().Activate(true);
    // The second call changes nothing: the count stays at 1 and debug logging stays on, although
    // false was passed.
    social().Activate(false);
    EXPECT_EQ(local().activationCount(), 1);
    EXPECT_TRUE(local().debugLogging());
    EXPECT_EQ(SignIn(), true);
}

TEST_F(SocialPlatformTest, LeaderboardsKeepTheBestScoreAndRankTheLocalPlayer) {
    social().Activate();
    ASSERT_EQ(SignIn(), true);
    local().AddScore("best_stage", "rival-1", 500);
    local().AddScore("best_stage", "rival-2", 90);

    EXPECT_EQ(Report("best_stage", 120), true);
    EXPECT_EQ(Report("best_stage", 80), true);  // lower: the best stays
    // The best score is 120, under the 500 of one rival and over the 90 of the other, so the rank
    // is 2. The later 80 is accepted but does not lower it.
    EXPECT_EQ(LoadOwn("best_stage"), std::make_tuple(true, 2, std::int64_t{120}));
    // A board without a score of the player is still a successful load, with rank 0 and score 0. A
    // failed load gives the same zeros, so only the flag tells them apart.
    EXPECT_EQ(LoadOwn("other_board"), std::make_tuple(true, 0, std::int64_t{0}));

    local().script().scoreLoadsFail = true;
    EXPECT_EQ(LoadOwn("best_stage"), std::make_tuple(false, 0, std::int64_t{0}));

    // Both reports are listed, including the one that did not change the best score.
    EXPECT_EQ(local().scoreReports(), (std::vector<LocalSocialPlatform::ScoreReport>{
                                          {"best_stage", 120}, {"best_stage", 80}}));
}

TEST_F(SocialPlatformTest, BadReportsAnswerFalseAndChangeNothing) {
    social().Activate();
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Report("", 10), false);
    EXPECT_EQ(Progress("", 50), false);
    EXPECT_EQ(Progress("ach", 101), false);
    EXPECT_EQ(Progress("ach", -1), false);
    // NaN compares false with any number, so a plain test for below 0 or above 100 would let it
    // through.
    EXPECT_EQ(Progress("ach", std::numeric_limits<double>::quiet_NaN()), false);
    EXPECT_FALSE(local().achievementProgress("ach").has_value());

    EXPECT_EQ(Progress("ach", 60), true);
    // The lower value is answered with true, but the stored progress stays at 60.
    EXPECT_EQ(Progress("ach", 30), true);
    EXPECT_EQ(local().achievementProgress("ach"), 60.0) << "progress never goes back";

    local().script().reportsFail = true;
    EXPECT_EQ(Report("board", 5), false);
}

TEST_F(SocialPlatformTest, ScreensAreRecorded) {
    // No activation or sign-in comes first; the calls are recorded anyway, in order. Without an
    // argument the board id is recorded as empty.
    social().ShowLeaderboardUI();
    social().ShowLeaderboardUI("best_stage");
    social().ShowAchievementsUI();
    using S = LocalSocialPlatform::Screen;
    EXPECT_EQ(local().screensShown(),
              (std::vector<S>{
                  {S::Leaderboards, ""}, {S::Leaderboards, "best_stage"}, {S::Achievements, ""}}));
}

}  // namespace
}  // namespace eng::services::test
