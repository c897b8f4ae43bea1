// The main scene on a booted game: what comes first on entry, the battle start and its
// tickets, board swaps, the back key and the update prompt, the rest scene.
#include "app/main/sc_main.h"

#include <gtest/gtest.h>

#include "app/main/common_menu.h"
#include "app/main/stage_list_carousel.h"
#include "hub_fixture.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;

class ScMainTest : public ::testing::Test {
  protected:
    Brevik::testing::PersistentFolder folder{"brevik-main"};
};

TEST_F(ScMainTest, ANewPlayerGetsTheFirstTutorialAndTheStageList) {
    HubGame game(folder.root());
    ASSERT_TRUE(HubGame::Booted());
    ScMain* main = game.EnterMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->LastEntryRule(), ScMain::EntryRule::First);
    EXPECT_TRUE(GameContext::Tutorial().IsTutorialMode(1));
    ASSERT_NE(main->CurretnBoard(), nullptr);
    EXPECT_EQ(main->CurretnBoard()->gameObject()->name(), "StageListCarousel");
    EXPECT_NE(HubGame::Find("1_1"), nullptr);
}

}  // namespace
}  // namespace Brevik::Scene
