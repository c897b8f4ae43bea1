// The progress operations a battle result uses, on the sample content.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "data/game_context.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

// Works on the manager held by GameContext instead of one of its own. Init runs in the
// constructor, after the base class is built and before the test body.
class UserDataResultsTest : public SampleDataTest {
  protected:
    UserDataResultsTest() { user().Init(); }
    UserDataManager& user() { return GameContext::UserDataManager(); }
    UserData& data() { return user().GetUserData(); }
};

// The map is compared before the stage: 3-4 is behind 3-5, and so is 2-9 despite its higher stage
// number.
TEST_F(UserDataResultsTest, TheLastStageOnlyMovesForward) {
    data().SetLastStage(3, 5);
    user().UpdateLastStage(3, 5);
    user().UpdateLastStage(3, 4);
    user().UpdateLastStage(2, 9);
    EXPECT_EQ(data().GetLastMap(), 3);
    EXPECT_EQ(data().GetLastStage(), 5);
    user().UpdateLastStage(4, 1);
    EXPECT_EQ(data().GetLastMap(), 4);
    EXPECT_EQ(data().GetLastStage(), 1);
}

// Only the furthest map opens the next one. Clearing map 2 again changes nothing, while map 3
// leads to stage 1 of map 4.
TEST_F(UserDataResultsTest, UnlockingTheNextMapNeedsTheFrontierMap) {
    data().SetLastStage(3, 7);
    EXPECT_FALSE(user().UnlockNextMap(2));
    EXPECT_EQ(data().GetLastMap(), 3);
    EXPECT_TRUE(user().UnlockNextMap(3));
    EXPECT_EQ(data().GetLastMap(), 4);
    EXPECT_EQ(data().GetLastStage(), 1);
    EXPECT_EQ(data().GetCurrentMap(), 4);
}

TEST_F(UserDataResultsTest, ALevelUpRefillsThePlayTickets) {
    // Sample levels: 2 at 200 experience, 3 at 600.
    ASSERT_EQ(user().GetUserLevel(), 1);
    const int full = user().GetStamina();
    ASSERT_TRUE(user().UseStamina(3));
    EXPECT_FALSE(user().AddExp(150));
    EXPECT_EQ(user().GetStamina(), full - 3);
    // 150 + 60 = 210 passes the 200 needed for level 2.
    EXPECT_TRUE(user().AddExp(60));
    EXPECT_EQ(user().GetUserLevel(), 2);
    EXPECT_GE(user().GetStamina(), full);
}

}  // namespace
}  // namespace Brevik::testing
