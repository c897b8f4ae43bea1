// The battle screen's small parts over a fixture battle: the tip line beside the chat
// line, the tile button's count, the boss bar.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/tile_spawner.h"
#include "battle_view/battle_tip_notice_line.h"
#include "battle_view/boss_battle_hp_bar.h"
#include "battle_view/go_tile_spawn_button.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace Brevik::testing {
namespace {

class ScreenPartsTest : public LaneTest {};

TEST_F(ScreenPartsTest, TheTipLineGivesWayToTheChatLine) {
    auto* object = eng::GameObject::Create("tip_line");
    auto* tip = object->AddComponent<BattleTipNoticeLine>();
    bool chat = true;
    tip->SetTipSource([](int map) { return "Tip of map " + std::to_string(map); });
    tip->SetChatShowing([&chat] { return chat; });
    tip->Show(2, 6.0f);
    EXPECT_FALSE(tip->IsShowing());
    chat = false;
    tip->Show(2, 6.0f);
    EXPECT_TRUE(tip->IsShowing());
    EXPECT_EQ(tip->Text(), "Tip of map 2");
    tip->Tick(5.9f);
    EXPECT_TRUE(tip->IsShowing());
    tip->Tick(0.2f);
    EXPECT_FALSE(tip->IsShowing());
}

TEST_F(ScreenPartsTest, TheTileButtonShowsTheStockAndYellowAtTheLimit) {
    TileSpawnerSettings settings;
    settings.maxCount = 10;
    TileSpawner spawner(settings, nullptr, Util::DateTime());
    auto* object = eng::GameObject::Create("btn_tile");
    auto* button = object->AddComponent<GoTileSpawnButton>();
    button->Init(&spawner, nullptr, nullptr);
    EXPECT_EQ(button->CountText(), std::to_string(spawner.GetCount()) + "/10");
    spawner.AddCharges(10);
    EXPECT_EQ(button->CountText(), "<color=#ffff00ff>10</color>/10");
    button->Init(nullptr, nullptr, nullptr);  // detached before the spawner goes
}

TEST_F(ScreenPartsTest, TheBossBarFollowsItsActor) {
    MakeBattle(1, {}, {}, false);
    GoMonster* boss = Spawn(enemy, "mon_golem");
    auto* bar = eng::GameObject::Create("boss_hp")->AddComponent<BossBattleHpBar>();
    bar->SetData(boss);
    EXPECT_FLOAT_EQ(bar->Rate(), 1.0f);
    boss->ForceDie();
    bar->Update();
    EXPECT_FLOAT_EQ(bar->Rate(), 0.0f);
}

}  // namespace
}  // namespace Brevik::testing
