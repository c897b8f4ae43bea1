/*
 * Checks the automatic summoning in battle against a scripted side. The controller reads team,
 * souls and costs through the AutoBattleSide interface, and the side logs each summon and
 * level-up, so a test compares one list of numbers with the expected order of actions. A typical
 * test fills the team, calls Init, switches the controller on, sets the souls by hand and advances
 * in steps of 0.2 s. The controller takes at most one action in each step, which is what makes the
 * logs exact.
 */
#include "battle/battle_auto_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/core.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/owned_monster.h"
#include "player/player_fixture.h"

namespace Brevik {
namespace {

// A side whose gauge fills only when the test says so; levels raise the maximum by a table.
class ScriptedSide final : public AutoBattleSide {
  public:
    const std::vector<std::shared_ptr<OwnedMonster>>& GetTeam() const override { return team; }
    // The index stays valid because CanLevelUp refuses once the last entry of the table is
    // reached.
    int GetMaxSouls() const override { return maxByLevel[level]; }
    // A refused payment leaves the souls untouched, so the caller can simply try again later.
    bool TrySpend(int cost) override {
        if (souls < cost) return false;
        souls -= cost;
        return true;
    }
    bool CanLevelUp() const override {
        // With the default table {6, 10} one level-up is possible, and it needs 4 souls.
        return level + 1 < static_cast<int>(maxByLevel.size()) && souls >= levelCost;
    }
    bool LevelUp() override {
        if (!CanLevelUp()) return false;
        souls -= levelCost;
        ++level;
        log.push_back(-1);
        return true;
    }
    // Measured against the last entry of the table, not the current level: with {6, 10} a cost of
    // 8 passes even while the maximum is 6, but 12 does not.
    bool IsCostWithinSoulMax(int cost) const override { return cost <= maxByLevel.back(); }
    // Takes no souls itself; the payment has to come through TrySpend.
    void SpawnMonster(const std::shared_ptr<OwnedMonster>& monster) override {
        log.push_back(monster->GetCost());
        if (cooldownOnSpawn) monster->ResetSummonTimer();
    }
    bool IsBattleOver() const override { return over; }

    std::vector<std::shared_ptr<OwnedMonster>> team;
    std::vector<int> maxByLevel{6, 10};
    int level = 0;
    // Not capped by GetMaxSouls. Tests set 8 at a maximum of 6, for instance, so that two summons
    // can be paid in a row.
    int souls = 0;
    int levelCost = 4;
    bool over = false;
    bool cooldownOnSpawn = false;
    std::vector<int> log;  // costs summoned, -1 per level-up
};

class BattleAutoControllerTest : public testing::PlayerDataTest {
  protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // The controller is handed no pointers to its widgets, so it has to find them among the
        // children of its own object. They are in place before it is added.
        auto* go = eng::GameObject::Create("battleAuto");
        auto* b = eng::GameObject::Create("button", go->transform());
        button = b->AddComponent<eng::ui::Button>();
        on = eng::GameObject::Create("on", go->transform());
        onOffText =
            eng::GameObject::Create("onOffText", go->transform())->AddComponent<eng::ui::Text>();
        title = eng::GameObject::Create("title", go->transform())->AddComponent<eng::ui::Text>();
        control = go->AddComponent<BattleAutoController>();
    }

    std::shared_ptr<OwnedMonster> Monster(const char* id, int cost, float coolTime = 1.0f) {
        auto m = std::make_shared<OwnedMonster>(id, 1, 0, 0);
        // SetSummonCost takes the cool time first, the reverse of this helper's order.
        m->SetSummonCost(coolTime, cost);
        return m;
    }
    // Steps of 0.2 s game time.
    void Steps(int n) {
        // Twelve ticks of 1/60 s make one step.
        for (int i = 0; i < n * 12; ++i) run.runtime().Tick(1.0f / 60.0f);
    }

    ScriptedSide side;
    BattleAutoController* control = nullptr;
    eng::ui::Button* button = nullptr;
    eng::GameObject* on = nullptr;
    eng::ui::Text* onOffText = nullptr;
    eng::ui::Text* title = nullptr;
};

TEST_F(BattleAutoControllerTest, RotationIsGivenIndexesFirstThenTheRestByCost) {
    // Indexes: m_atk 3, m_def 4, m_cheap 5.
    side.team = {Monster("m_atk", 8), Monster("m_def", 5), Monster("m_cheap", 3),
                 Monster("m_def", 3)};
    // Index 4 brings the m_def that costs 5 to the front although cheaper monsters exist. The
    // result has three entries for a team of four, as one of the two that cost 3 does not appear;
    // without a list all four do.
    const std::vector<int> given{4, 9};
    control->Init(side, &given);
    std::vector<int> costs;
    for (const auto& m : control->rotation()) costs.push_back(m->GetCost());
    EXPECT_EQ(costs, (std::vector<int>{5, 3, 8}));  // the first 4, then 3 and 8; 9 matches none
    // A second Init rebuilds the rotation from the team and does not add to the old one.
    control->Init(side, nullptr);
    costs.clear();
    for (const auto& m : control->rotation()) costs.push_back(m->GetCost());
    EXPECT_EQ(costs, (std::vector<int>{3, 3, 5, 8}));
    EXPECT_EQ(title->text(), "AUTO");
    EXPECT_FALSE(control->IsOn());
    EXPECT_EQ(onOffText->text(), "OFF");
}

TEST_F(BattleAutoControllerTest, ThreeFiveEightAtMaximumSix) {
    side.team = {Monster("m_atk", 8), Monster("m_cheap", 3), Monster("m_def", 5)};
    control->Init(side, nullptr);
    button->onClick().Invoke();
    ASSERT_TRUE(control->IsOn());
    EXPECT_EQ(onOffText->text(), "ON");
    // 8 - 3 - 5 leaves 0, so the log also shows that both summons were paid for.
    side.souls = 8;
    Steps(2);  // the 3, then the 5
    EXPECT_EQ(side.log, (std::vector<int>{3, 5}));
    Steps(1);  // the 8 comes up: above the maximum, dropped; no souls to level up
    EXPECT_EQ(side.log, (std::vector<int>{3, 5}));
    // Exactly the price of a level, so the souls are back at 0 and the 8 has to wait for the next
    // step.
    side.souls = 4;
    Steps(1);  // level up to a maximum of 10: the 8 is affordable, it stays the target
    EXPECT_EQ(side.log, (std::vector<int>{3, 5, -1}));
    side.souls = 8;
    Steps(1);
    EXPECT_EQ(side.log, (std::vector<int>{3, 5, -1, 8}));
}

TEST_F(BattleAutoControllerTest, ALevelThatStillCannotPayStepsBackOnePlace) {
    // The 12 keeps the monster of cost 8 in the rotation, since some level can pay for it,
    // although neither 6 nor 7 can.
    side.maxByLevel = {6, 7, 12};
    side.team = {Monster("m_atk", 8), Monster("m_cheap", 3), Monster("m_def", 5)};
    control->Init(side, nullptr);
    control->On();
    side.souls = 8;
    Steps(3);  // 3, 5, then the 8 is dropped
    side.souls = 4;
    Steps(1);  // level up to 7: still below 8, back to the 5
    // The rotation is sorted to 3, 5, 8, so index 1 is the 5.
    EXPECT_EQ(control->rotationIndex(), 1);
    side.souls = 5;
    Steps(1);
    EXPECT_EQ(side.log, (std::vector<int>{3, 5, -1, 5}));
}

TEST_F(BattleAutoControllerTest, ACoolingMonsterIsWaitedForNotSkipped) {
    side.cooldownOnSpawn = true;
    side.team = {Monster("m_cheap", 3, 100.0f)};
    control->Init(side, nullptr);
    control->On();
    // Enough souls for many summons, so the cool time of 100 s alone holds the monster back during
    // these 1 s.
    side.souls = 30;
    Steps(5);
    EXPECT_EQ(side.log, (std::vector<int>{3}));
    side.team[0]->AddSummonTime(100.0f);
    Steps(1);
    EXPECT_EQ(side.log, (std::vector<int>{3, 3}));
}

TEST_F(BattleAutoControllerTest, OffAndOnAgainKeepsThePosition) {
    side.team = {Monster("m_cheap", 3), Monster("m_def", 5), Monster("m_atk", 6)};
    control->Init(side, nullptr);
    control->On();
    side.souls = 3;
    Steps(1);
    control->Toggle();
    EXPECT_FALSE(control->IsOn());
    // Plenty of souls while switched off, so an unchanged log is due to the switch. Going on with
    // the 5 and not the 3 then shows that the place was kept.
    side.souls = 20;
    Steps(3);
    EXPECT_EQ(side.log, (std::vector<int>{3}));
    control->Toggle();
    Steps(1);
    EXPECT_EQ(side.log, (std::vector<int>{3, 5}));
}

TEST_F(BattleAutoControllerTest, AMonsterBeyondTheTopGradeIsLeftOutAndTheRestPlays) {
    // Before: the 12 came up, could never be paid at the top level and stopped the rotation.
    side.maxByLevel = {6, 10};
    side.team = {Monster("m_cheap", 3), Monster("m_atk", 12), Monster("m_def", 5)};
    control->Init(side, nullptr);
    // The 12 exceeds the table's last entry, 10, and is left out by Init.
    ASSERT_EQ(control->rotation().size(), 2u);
    control->On();
    side.souls = 50;
    // Six summons cost 24 of the 50 souls. No -1 appears although a level-up was affordable: both
    // costs are within the first maximum of 6, so none is needed.
    Steps(6);
    EXPECT_EQ(side.log, (std::vector<int>{3, 5, 3, 5, 3, 5}));
}

TEST_F(BattleAutoControllerTest, AnEmptyRotationAndAnEndedBattleDoNothing) {
    control->Init(side, nullptr);  // no team
    control->On();
    side.souls = 50;
    Steps(3);
    EXPECT_TRUE(side.log.empty());
    side.team = {Monster("m_cheap", 3)};
    control->Init(side, nullptr);
    control->On();
    // Set after On, so the running controller must notice the end of the battle by itself.
    side.over = true;
    Steps(3);
    EXPECT_TRUE(side.log.empty());
    side.over = false;
    // Souls are there and the battle goes on again, which leaves Hide as the reason for the empty
    // log.
    control->On();
    control->Hide();
    Steps(3);
    EXPECT_TRUE(side.log.empty());
    EXPECT_FALSE(control->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Brevik
