/*
 * Checks that a BattleControlPanel builds one summon button per team monster and keeps the soul
 * text and the soul button in step with the gauge. One fake object is passed to Init twice, as the
 * gauge and as the summoner, and its public fields serve both as input and as the record of what
 * the panel did. Display state is read after a frame, while clicks are invoked directly on the
 * Button components.
 */
#include "battle/battle_control_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/battle_soul_gauge.h"
#include "battle_view/battle_soul_button.h"
#include "battle_view/go_summon_button.h"
#include "platform/core/core.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"
#include "player/owned_monster.h"
#include "player/player_fixture.h"

namespace Brevik {
namespace {

class Gauge final : public BattleSoulGauge, public BattleSlotSummoner {
  public:
    float GetSouls() const override { return souls; }
    int GetMaxSouls() const override { return max; }
    bool IsMaxLevel() const override { return level >= 8; }
    bool CanLevelUp() const override { return !IsMaxLevel() && souls >= cost; }
    // Asks CanLevelUp again before paying. With 25 souls and cost 20 it leaves 5 souls, level 2
    // and a maximum of 40; a refusal changes nothing.
    bool LevelUp() override {
        if (!CanLevelUp()) return false;
        souls -= static_cast<float>(cost);
        ++level;
        max += 10;
        return true;
    }
    // The index is recorded before the answer, so a refused click on slot 1 still appears in the
    // list.
    bool SummonSlot(int index) override {
        summoned.push_back(index);
        return index != 1;  // slot 1 is cooling down
    }
    float souls = 0.0f;
    int max = 30;
    int level = 1;
    int cost = 20;
    std::vector<int> summoned;
};

class BattleControlPanelTest : public testing::PlayerDataTest {
  protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        auto* go = eng::GameObject::Create("battleControlPanel");
        eng::GameObject::Create("grid", go->transform())->AddComponent<eng::ui::GridLayoutGroup>();
        auto* sb = eng::GameObject::Create("soulButton", go->transform());
        sb->AddComponent<eng::ui::Button>();
        sb->AddComponent<BattleSoulButton>();
        eng::GameObject::Create("mySoulText", go->transform())->AddComponent<eng::ui::Text>();
        // Added after its children, so the grid, the soul button and the text are already there
        // when the panel first looks for them.
        panel = go->AddComponent<BattleControlPanel>();
        panel->SetLevelUpSound([this] { ++sounds; });
    }
    std::vector<std::shared_ptr<OwnedMonster>> Team(int n) {
        std::vector<std::shared_ptr<OwnedMonster>> team;
        for (int i = 0; i < n; ++i)
            team.push_back(std::make_shared<OwnedMonster>("m_def", 1, 0, 0));
        return team;
    }
    void Frame() { run.runtime().Tick(1.0f / 60.0f); }

    Gauge gauge;
    BattleControlPanel* panel = nullptr;
    int sounds = 0;
};

TEST(BattleControlPanelCells, FollowTheTeamSize) {
    struct Case {
        int team;
        float cell;
    };
    // Teams of up to six keep 220, seven gives 200, and from eight on the size stays at 175.
    for (const Case c :
         {Case{1, 220.0f}, Case{6, 220.0f}, Case{7, 200.0f}, Case{8, 175.0f}, Case{10, 175.0f}}) {
        EXPECT_FLOAT_EQ(BattleControlPanel::CellSizeFor(c.team), c.cell) << c.team;
    }
}

TEST_F(BattleControlPanelTest, OneButtonPerMonsterInTheGridWithItsSlot) {
    const auto team = Team(7);
    panel->Init(gauge, &gauge, team);
    EXPECT_EQ(panel->grid()->cellSize().x, 200.0f);
    EXPECT_EQ(panel->grid()->cellSize().y, 200.0f);
    ASSERT_EQ(panel->buttons().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        GoSummonButton* b = panel->buttons()[i];
        EXPECT_EQ(b->slotIndex(), i);
        EXPECT_EQ(b->monster(), team[i]);
        EXPECT_EQ(b->transform()->parent(), panel->grid()->transform());
    }
    int merges = 0;
    // Slots 1 and 2 both get a sound and both are clicked. The gauge refuses slot 1, so a sound
    // played on the click itself would be counted twice.
    panel->buttons()[1]->SetSummonSound([&] { ++merges; });
    panel->buttons()[2]->SetSummonSound([&] { ++merges; });
    panel->buttons()[2]->GetComponent<eng::ui::Button>()->onClick().Invoke();
    panel->buttons()[1]->GetComponent<eng::ui::Button>()->onClick().Invoke();
    EXPECT_EQ(gauge.summoned, (std::vector<int>{2, 1}));
    EXPECT_EQ(merges, 1);  // only the slot that summoned
}

TEST_F(BattleControlPanelTest, SoulCountAndButtonStateEveryFrame) {
    panel->Init(gauge, &gauge, Team(1));
    // The text drops the fraction: 12.9 souls read as 12. The button is off because 12.9 is below
    // the cost of 20.
    gauge.souls = 12.9f;
    Frame();
    Frame();
    EXPECT_EQ(panel->mySoulText()->text(), "12/30");
    EXPECT_EQ(panel->soulButton()->state(), BattleSoulButton::State::Off);
    // Exactly the cost is enough, since the gauge compares with >=.
    gauge.souls = 20.0f;
    Frame();
    EXPECT_EQ(panel->soulButton()->state(), BattleSoulButton::State::On);
    // The 20 souls stay, so Max here comes from the level and not from a lack of souls.
    gauge.level = 8;
    Frame();
    EXPECT_EQ(panel->soulButton()->state(), BattleSoulButton::State::Max);
}

TEST_F(BattleControlPanelTest, ASoulClickLevelsUpOnlyWhenAffordable) {
    panel->Init(gauge, &gauge, Team(8));
    EXPECT_EQ(panel->grid()->cellSize().x, 175.0f);
    // Half a soul short. No frame runs before the click, so the refusal has to come from the
    // gauge's present value and not from a state drawn earlier.
    gauge.souls = 19.5f;
    panel->soulButton()->GetComponent<eng::ui::Button>()->onClick().Invoke();
    EXPECT_EQ(gauge.level, 1);
    EXPECT_FLOAT_EQ(gauge.souls, 19.5f);
    EXPECT_EQ(sounds, 0);
    gauge.souls = 25.0f;
    panel->soulButton()->GetComponent<eng::ui::Button>()->onClick().Invoke();
    EXPECT_EQ(gauge.level, 2);
    EXPECT_FLOAT_EQ(gauge.souls, 5.0f);
    EXPECT_EQ(sounds, 1);
}

}  // namespace
}  // namespace Brevik
