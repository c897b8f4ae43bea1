// The battle screen's small parts over a fixture battle: the tile button's count, the soul
// button, the boss bar, the PVP board.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/tile_spawner.h"
#include "battle/battle_soul_gauge.h"
#include "battle/soul_system.h"
#include "battle_view/battle_main_canvas.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "battle_view/battle_soul_button.h"
#include "battle_view/boss_battle_hp_bar.h"
#include "battle_view/pnl_board_pvp.h"
#include "battle_view/go_tile_spawn_button.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace Brevik::testing {
namespace {

// Adds nothing to LaneTest, which supplies MakeBattle, Spawn, the two sides and the run. It gives
// the plain tests here and the parameterised PvpRowRoadTest one common base.
class ScreenPartsTest : public LaneTest {};

TEST_F(ScreenPartsTest, TheTileButtonShowsTheStockAndYellowAtTheLimit) {
    TileSpawnerSettings settings;
    settings.maxCount = 10;
    TileSpawner spawner(settings, nullptr, Util::DateTime());
    auto* object = eng::GameObject::Create("btn_tile");
    auto* button = object->AddComponent<GoTileSpawnButton>();
    button->Init(&spawner, nullptr, nullptr);
    // The starting stock is read back from the spawner, so the test does not fix it. It must lie
    // below 10, though, because the expected text carries no colour tag.
    EXPECT_EQ(button->CountText(), std::to_string(spawner.GetCount()) + "/10");
    // Adding the full limit reaches 10 from whatever stock the spawner began with. The new text
    // must appear without a second Init, and the colour tag wraps the count but not the "/10".
    spawner.AddCharges(10);
    EXPECT_EQ(button->CountText(), "<color=#ffff00ff>10</color>/10");
    button->Init(nullptr, nullptr, nullptr);  // detached before the spawner goes
}

// The soul button over a side's own soul system.
class SoulGauge final : public BattleSoulGauge {
  public:
    explicit SoulGauge(SoulSystem* soul) : soul_(soul) {}
    float GetSouls() const override { return soul_->GetSouls(); }
    int GetMaxSouls() const override { return soul_->GetMaxSouls(); }
    bool IsMaxLevel() const override { return soul_->IsMaxLevel(); }
    bool CanLevelUp() const override { return soul_->CanLevelUp(); }
    bool LevelUp() override { return soul_->LevelUp(); }
    SoulSystem* GetSoulSystem() const override { return soul_; }

  private:
    // Borrowed from the battle's player and never deleted here, so the soul system has to outlive
    // the gauge.
    SoulSystem* soul_;
};

TEST_F(ScreenPartsTest, TheSoulButtonsThreeStatesAndItsLevelTexts) {
    GameContext::LocalizeManager().Open();
    MakeBattle(1, {}, {}, false);
    BattleMainCanvas::RegisterType();
    auto* object = eng::GameObject::CreateUI("soulButton");
    object->AddComponent<eng::ui::Button>();
    for (const char* name : {"costText", "lvText"})
        eng::GameObject::CreateUI(name, object->transform())->AddComponent<eng::ui::Text>();
    eng::GameObject::CreateUI("icon", object->transform())->AddComponent<eng::ui::Image>();
    auto* button = object->AddComponent<BattleSoulButton>();
    SoulGauge gauge(player->GetSoulSystem());
    button->SetData(&gauge);
    EXPECT_EQ(button->CostText(), std::to_string(player->GetSoulSystem()->GetLevelUpCost()));
    struct Case {
        const char* what;
        void (BattleSoulButton::*call)();
        bool interactable, pulsing, grey;
    };
    // Off and Max both block the button and stop the pulse; the grey look alone tells them apart.
    // The last row calls On again to show that neither state sticks.
    const Case cases[] = {
        {"on", &BattleSoulButton::On, true, true, false},
        {"off", &BattleSoulButton::Off, false, false, true},
        {"max", &BattleSoulButton::Max, false, false, false},
        {"on again", &BattleSoulButton::On, true, true, false},
    };
    // One button runs through all the rows, so each call starts from the state the row before it
    // left and the order of the table matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (button->*c.call)();
        EXPECT_EQ(object->GetComponent<eng::ui::Button>()->interactable(), c.interactable);
        EXPECT_EQ(button->IsPulsing(), c.pulsing);
        EXPECT_EQ(button->IsGreyedOut(), c.grey);
    }
    // A level bought rewrites the cost and the level.
    SoulSystem* soul = player->GetSoulSystem();
    // Exactly the price is put in, so the purchase below can be paid for at whatever cost the
    // fixture's level has.
    soul->SetSouls(static_cast<float>(soul->GetLevelUpCost()));
    const std::string levelBefore = button->LevelText();
    // The level is bought on the soul system itself, not by pressing the button. The texts must
    // therefore follow the change without a new SetData.
    ASSERT_TRUE(soul->LevelUp());
    EXPECT_EQ(button->CostText(), std::to_string(soul->GetLevelUpCost()));
    EXPECT_NE(button->LevelText(), levelBefore);
}

TEST_F(ScreenPartsTest, TheBossBarFollowsTheBossHpShare) {
    MakeBattle(1, {}, {}, false);
    BattleMainCanvas::RegisterType();
    GoMonster* boss = Spawn(enemy, "mon_golem");
    auto* object = eng::GameObject::CreateUI("bosshpBar");
    eng::GameObject::CreateUI("slider", object->transform())->AddComponent<eng::ui::Slider>();
    auto* bar = object->AddComponent<BossBattleHpBar>();
    bar->SetData(boss);
    EXPECT_FLOAT_EQ(bar->SliderValue(), 1.0f);
    // The monster may lose more or less than half its HP once the hit is worked out. The check
    // below therefore compares the bar with HpRate and only asks that it has left 1.0.
    boss->Damaged(GameDefine::AttackRangeType::MELEE, GameDefine::DamageType::PHYSICAL,
                  boss->MaxHP() / 2, false);
    // No frames are run in this test, so the bar moves when its Update is called by hand.
    bar->Update();
    EXPECT_NEAR(bar->SliderValue(), boss->HpRate(), 1e-6);
    EXPECT_LT(bar->SliderValue(), 1.0f);
    boss->ForceDie();
    // Update still runs after the boss has died, and has to bring the bar to exactly 0 instead of
    // leaving the last share.
    bar->Update();
    EXPECT_FLOAT_EQ(bar->SliderValue(), 0.0f);
}

// Each road in a fixture of its own: a scene holds one battle at a time.
struct RowRoad {
    // Used as the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* what;
    // A plain function pointer: the lambdas in the table convert to it only as long as they
    // capture nothing.
    void (*remove)(GoMonster&);
};
class PvpRowRoadTest : public ScreenPartsTest, public ::testing::WithParamInterface<RowRoad> {};

TEST_P(PvpRowRoadTest, APvpRowLeavesWithItsMonsterByAnyRoad) {
    BattleMainCanvas::RegisterType();
    MakeBattle(1, {}, {}, false);
    GoMonster* m = Spawn(enemy, "mon_golem");
    auto* row = eng::GameObject::CreateUI("row");
    eng::GameObject::CreateUI("hpbar", row->transform())->AddComponent<eng::ui::Slider>();
    auto* item = row->AddComponent<pnl_board_pvp_item>();
    item->SetData(false, m);
    // The handle turns false once the row is destroyed, which a raw pointer could not show. It is
    // taken while the row is still alive.
    eng::Ref<eng::GameObject> rowRef(row);
    item->Update();
    // A frame with the monster alive is the control: without it, a row that vanished at once for
    // some other reason would pass the last check.
    run.runtime().Tick(1.0f / 60.0f);
    ASSERT_TRUE(rowRef) << "a live monster keeps its row";
    GetParam().remove(*m);
    // The row need not go within the removing call itself; it has to be gone by the end of the
    // second frame.
    run.runtime().Tick(1.0f / 60.0f);
    run.runtime().Tick(1.0f / 60.0f);
    EXPECT_FALSE(rowRef);
}

// The last argument names each instance after its road, so a failure reads as Roads/PvpRowRoadTest
// with the suffix TurnedIntoGold, for example, instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Roads, PvpRowRoadTest,
    ::testing::Values(RowRoad{"HitTo0", [](GoMonster& m) { m.ForceDie(); }},
                      RowRoad{"TurnedIntoGold", [](GoMonster& m) { m.ConvertGold(); }},
                      RowRoad{"Destroyed", [](GoMonster& m) { eng::Object::Destroy(m.gameObject()); }}),
    [](const ::testing::TestParamInfo<RowRoad>& info) { return std::string(info.param.what); });

TEST_F(ScreenPartsTest, ThePvpBoardShowsTheOpponentsNameAsPlainText) {
    MakeBattle(1, {}, {}, false);
    BattleMainCanvas::RegisterType();
    auto* object = eng::GameObject::CreateUI("board_pvp");
    for (const char* name : {"battle_time", "static_player", "static_enemy", "txt_enemy"})
        eng::GameObject::CreateUI(name, object->transform())->AddComponent<eng::ui::Text>();
    for (const char* name : {"player_root", "enemy_root"})
        eng::GameObject::CreateUI(name, object->transform());
    auto* board = object->AddComponent<pnl_board_pvp>();
    board->SetData(player, enemy);
    ASSERT_NE(board->EnemyName(), nullptr);
    // With rich text off, markup typed into a player's name is shown as written and cannot restyle
    // the board.
    EXPECT_FALSE(board->EnemyName()->supportRichText());
    // The monsters spawn after SetData, so the board has to add their rows by itself, one under
    // the root of each side.
    Spawn(player, "mon_golem");
    Spawn(enemy, "mon_golem");
    EXPECT_EQ(board->PlayerRoot()->childCount(), 1);
    EXPECT_EQ(board->EnemyRoot()->childCount(), 1);
}

}  // namespace
}  // namespace Brevik::testing
