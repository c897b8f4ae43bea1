// The local player's side: summons at the cost, the summon log, the special skills, the
// tower, the end of the battle and the lane rule.
#include <gtest/gtest.h>

#include "battle/battle_sides_fixture.h"
#include "battle/game_formula.h"
#include "battle/soul_system.h"
#include "battle_view/go_tornado.h"
#include "battle_view/special_skill_manager.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "player/upgrade_value_source.h"

namespace Brevik::testing {
namespace {

using GameDefine::BattleMode;
using GameDefine::PlayerSkillKind;
using GameDefine::PlayerUpgradeKind;

// Runs a real player side against a fixture side. The battle takes over both sides in Make, so
// local and other are plain pointers that must not be used once a test has destroyed the battle's
// object; tests that loop call Make again first.
class PlayerSide : public SidesTest {
  protected:
    // Builds and starts a fresh battle on stage 1-1. With the default team the goblin is slot 0
    // and the archer slot 1, which makes 2 the first slot outside the team.
    void Make(std::vector<std::string> team = {"mon_goblin", "mon_archer"}) {
        NewBattle(BattleMode::NORMAL);
        progress = Stage(1, 1);
        auto p = Player(*progress, std::move(team));
        auto e = std::make_unique<FixtureSide>(*battle, eng::Vector3(500, 0, 0),
                                               std::vector<std::string>{"mon_wolf"}, false);
        // Taken before SetSides, because p and e are empty once they have been moved from.
        local = p.get();
        other = e.get();
        battle->SetSides(std::move(p), std::move(e));
        battle->BeginBattle();
    }
    SoulSystem& Souls() { return *local->GetSoulSystem(); }

    // The side is built from *progress, so the fixture holds the shared pointer beyond the end of
    // Make.
    std::shared_ptr<StageGroupProgress> progress;
    BattlePlayerSide* local = nullptr;
    FixtureSide* other = nullptr;
};

TEST_F(PlayerSide, SummonsWhenTheGaugeHoldsAtLeastTheCost) {
    Make();
    const int cost = local->GetTeam()[0]->GetCost();
    ASSERT_GT(cost, 0);
    // The gauge must hold the cost or more: exactly the cost leaves 0, half a soul less is refused
    // with the gauge untouched, and three more leaves 3.
    struct Case {
        float souls;
        bool summons;
        float left;
    } cases[] = {
        {static_cast<float>(cost), true, 0.0f},
        {static_cast<float>(cost) - 0.5f, false, static_cast<float>(cost) - 0.5f},
        {static_cast<float>(cost) + 3.0f, true, 3.0f},
    };
    for (const auto& c : cases) {
        local->GetTeam()[0]->AddSummonTime(1000.0f);  // ready again
        Souls().SetSouls(c.souls);
        // The spawn count runs on from case to case, so the check below uses the difference.
        const int before = local->GetMonsterManager()->GetSpawnCount();
        EXPECT_EQ(local->SummonSlot(0), c.summons) << c.souls;
        EXPECT_FLOAT_EQ(Souls().GetSouls(), c.left) << c.souls;
        EXPECT_EQ(local->GetMonsterManager()->GetSpawnCount() - before, c.summons ? 1 : 0);
    }
}

TEST_F(PlayerSide, RefusesWhileCoolingDownAfterTheEndAndOutsideTheTeam) {
    Make();
    // Enough for both team monsters, so the refusals below come from the cool time, the slot or
    // the end of the battle, not from the price.
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    const float left = Souls().GetSouls();
    EXPECT_FALSE(local->SummonSlot(0)) << "its cool time has just begun";
    // The team has slots 0 and 1, so these two calls probe one step past either end.
    EXPECT_FALSE(local->SummonSlot(2));
    EXPECT_FALSE(local->SummonSlot(-1));
    EXPECT_FLOAT_EQ(Souls().GetSouls(), left) << "a refusal pays nothing";
    battle->GameOver();
    // Slot 1 has not been summoned yet and so has no cool time running; what refuses it here is
    // the end of the battle.
    EXPECT_FALSE(local->SummonSlot(1));
    EXPECT_FLOAT_EQ(Souls().GetSouls(), left);
    // Lifts the level above 1, so that StopBattle has a level as well as a gauge to put back.
    ASSERT_TRUE(Souls().LevelUp());
    local->StopBattle();
    EXPECT_FLOAT_EQ(Souls().GetSouls(), 0.0f) << "stopped: the gauge is back to 0 at level 1";
    EXPECT_EQ(Souls().GetLevel(), 1);
}

TEST_F(PlayerSide, CoolTimesRunInGameTimeFromReady) {
    Make();
    auto& goblin = *local->GetTeam()[0];
    EXPECT_FALSE(goblin.IsSummonCoolingDown()) << "a team monster starts ready";
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    const float cool = goblin.GetSummonCooldown();
    // The run below stops 0.1 s before the end of the cool time, so the cool time has to be
    // clearly longer than that.
    ASSERT_GT(cool, 0.2f);
    // The two runs bracket the end: a cool time of 5 s would be checked at 4.9 s and again at 5.1
    // s.
    Run(cool - 0.1f);
    EXPECT_TRUE(goblin.IsSummonCoolingDown());
    Run(0.2f);
    EXPECT_FALSE(goblin.IsSummonCoolingDown());
}

TEST_F(PlayerSide, SummonLogShowsALevelUpAsMinusOneBetweenTheIndexes) {
    Make();
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    ASSERT_TRUE(Souls().LevelUp());
    ASSERT_TRUE(local->SummonSlot(1));
    // The log holds the numbers IndexOf gives for the monsters, in the order of the summons, with
    // the level-up at the place where it happened.
    EXPECT_EQ(local->GetSummonLog(),
              (std::vector<int>{IndexOf("mon_goblin"), -1, IndexOf("mon_archer")}));
}

TEST_F(PlayerSide, FrozenHoldsEveryEnemyAndItsTowerForTheUpgradeSeconds) {
    // FROZEN_TIME at level 1 is 3 s, at level 2 3.5 s; a stun runs on under the freeze.
    for (int level : {1, 2}) {
        // The user outlives each battle, so a single level-up before the second round is enough to
        // reach level 2.
        if (level == 2) user.LevelUpUpgrade(PlayerUpgradeKind::FROZEN_TIME);
        Make();
        GoMonster* a = Spawn(other, "mon_wolf");
        GoMonster* b = Spawn(other, "mon_slime");
        // Twenty seconds outlast either freeze, so a is still stunned while the freeze is on it.
        a->Stun(20.0f);
        // Puts a summoned monster on the own side, so the check that own monsters stay free covers
        // more than the tower.
        Souls().SetSouls(1000.0f);
        ASSERT_TRUE(local->SummonSlot(0));
        local->DoAction(PlayerSkillKind::FROZEN);
        const float seconds = user.GetPlayerUpgradeValue(PlayerUpgradeKind::FROZEN_TIME);
        EXPECT_FLOAT_EQ(seconds, level == 1 ? 3.0f : 3.5f);
        // The leader monster is the enemy's tower, which the freeze has to reach along with the
        // two spawned monsters.
        for (GoMonster* m : {a, b, other->GetLeaderMonster()}) EXPECT_TRUE(m->IsFrozen());
        EXPECT_TRUE(a->IsStun());
        for (const auto& ref : local->GetMonsterManager()->Monsters())
            EXPECT_FALSE(ref->IsFrozen()) << "own monsters are not frozen";
        // Brackets the thaw: still frozen at 2.9 s and free at 3.1 s for level 1, 3.4 s and 3.6 s
        // for level 2.
        Run(seconds - 0.1f);
        EXPECT_TRUE(b->IsFrozen());
        Run(0.2f);
        EXPECT_FALSE(b->IsFrozen());
        // The old battle goes before the next round's Make builds another, and the pointer is
        // cleared so that nothing reaches the destroyed object.
        eng::Object::DestroyImmediate(battle->gameObject());
        battle = nullptr;
    }
}

TEST_F(PlayerSide, FrozenAtZeroSecondsStillReachesEveryEnemy) {
    // Upgrade values of the sample content, but FROZEN_TIME 0.
    struct ZeroFreeze final : IUpgradeValueSource {
        float GetPlayerUpgradeValue(PlayerUpgradeKind kind, int level) const override {
            // Replaces this one kind and hands the others to the game formula, so the tower and
            // the rest of the battle keep their usual values.
            if (kind == PlayerUpgradeKind::FROZEN_TIME) return 0.0f;
            return GameContext::GameFormula().GetPlayerUpgradeValue(kind, level);
        }
    } source;
    user.SetUpgradeValueSource(&source);
    Make();
    GoMonster* a = Spawn(other, "mon_wolf");
    GoMonster* b = Spawn(other, "mon_slime");
    // The stun is there before the freeze, so the test can tell whether a freeze of no length
    // cancels it.
    for (GoMonster* m : {a, b}) m->Stun(20.0f);
    local->DoAction(PlayerSkillKind::FROZEN);
    Run(0.05f);
    for (GoMonster* m : {a, b}) {
        EXPECT_TRUE(m->IsStun()) << "a freeze leaves a stun running";
        EXPECT_FALSE(m->IsFrozen()) << "a 0 s freeze thaws in the next frame";
        EXPECT_TRUE(m->IsStatusAttacked()) << "the thaw's last half second still holds it";
    }
    eng::Object::DestroyImmediate(battle->gameObject());
    battle = nullptr;
    // source is a local of this test while user belongs to the fixture. The pointer is taken back
    // before source goes out of scope, and after the battle that used it is gone.
    user.SetUpgradeValueSource(nullptr);
}

TEST_F(PlayerSide, RecoveryHealHealsOwnMonstersOnly) {
    Make();
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    GoMonster* own = local->GetMonsterManager()->Monsters().back().get();
    GoMonster* enemy = Spawn(other, "mon_wolf");
    // Both monsters lose about half their health first: at full health a heal could not show, and
    // a dead monster would be no subject for it.
    own->Damaged(GameDefine::AttackRangeType::MELEE, GameDefine::DamageType::DEFAULT,
                 own->MaxHP() / 2, false);
    enemy->Damaged(GameDefine::AttackRangeType::MELEE, GameDefine::DamageType::DEFAULT,
                   enemy->MaxHP() / 2, false);
    // Read after the damage, so the test does not depend on how much of the hit got through.
    const int ownHp = own->CurHp();
    const int enemyHp = enemy->CurHp();
    local->DoAction(PlayerSkillKind::RECOVERY_HEAL);
    EXPECT_GT(own->CurHp(), ownHp);
    EXPECT_EQ(enemy->CurHp(), enemyHp);
}

TEST_F(PlayerSide, TowerHpIsTheUpgradeValueOfTheLevel) {
    // TOWER_HP: 2000 at level 1 (also without a record), 200 more a level.
    for (int level : {1, 3}) {
        // Steps the upgrade up to the wanted level; the user keeps the level between the two
        // battles.
        while (user.GetUpgradeLevel(PlayerUpgradeKind::TOWER_HP) < level)
            user.LevelUpUpgrade(PlayerUpgradeKind::TOWER_HP);
        Make();
        // Level 3 lies two steps above level 1: 2000 + 2 x 200 = 2400.
        EXPECT_EQ(local->GetLeaderMonster()->MaxHP(), level == 1 ? 2000 : 2400);
        EXPECT_TRUE(local->GetLeaderMonster()->IsEffectMode());
        eng::Object::DestroyImmediate(battle->gameObject());
        battle = nullptr;
    }
}

TEST_F(PlayerSide, ItsTowerFallingIsTheDefeatOnce) {
    Make();
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    // The tower's death alone has to end the battle; the test does not call GameOver. The false in
    // ends stands for the defeat.
    local->GetLeaderMonster()->ForceDie();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_TRUE(battle->isGameEnd());
    // Gives the summoned monster time to die after its tower before the list is checked.
    Run(1.0f);
    for (const auto& ref : local->GetMonsterManager()->Monsters()) {
        // Entries may have been emptied by now, and the tower's own death is not the point here.
        if (ref.get() && !ref->IsTower()) {
            EXPECT_TRUE(ref->IsDie());
        }
    }
    // Would be a victory in a running battle; after the defeat it must add no second entry to
    // ends.
    other->GetLeaderMonster()->ForceDie();
    EXPECT_EQ(ends, std::vector<bool>{false}) << "the first ending wins";
}

TEST_F(PlayerSide, CanStillSummonWhileATeamMonsterIsPayable) {
    Make();
    EXPECT_TRUE(local->CanStillSummon()) << "nothing queued, but the gauge refills";
    eng::Object::DestroyImmediate(battle->gameObject());
    battle = nullptr;
    // The explicit empty list replaces the default team of two.
    Make({});
    EXPECT_FALSE(local->CanStillSummon()) << "an empty team never summons";
}

TEST_F(PlayerSide, NextStageKeepsTheGaugeAndTheCoolTimes) {
    Make();
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    ASSERT_TRUE(Souls().LevelUp());
    // Read after the summon and the level-up, so this is the value the stage change has to keep.
    const float souls = Souls().GetSouls();
    local->ResetForNextStage();
    other->ResetForNextStage();
    EXPECT_EQ(Souls().GetLevel(), 2);
    EXPECT_FLOAT_EQ(Souls().GetSouls(), souls);
    // The count includes the tower, which is why it has to be spawned again before the next
    // BeginBattle.
    EXPECT_EQ(local->GetMonsterManager()->GetMonsterCount(), 0);
    EXPECT_TRUE(local->GetTeam()[0]->IsSummonCoolingDown());
    local->SpawnTower(false);
    local->BeginBattle();
    // No time has passed since the summon, so the whole cool time is run, plus 0.1 s.
    Run(local->GetTeam()[0]->GetSummonCooldown() + 0.1f);
    EXPECT_FALSE(local->GetTeam()[0]->IsSummonCoolingDown()) << "the tick runs again";
    EXPECT_EQ(local->GetSummonLog(), (std::vector<int>{IndexOf("mon_goblin"), -1}));
    // BeginBattle has now run twice on this side. A level-up handler attached a second time would
    // show here as two new -1 entries instead of one.
    Souls().SetSouls(1000.0f);
    ASSERT_TRUE(Souls().LevelUp());
    EXPECT_EQ(local->GetSummonLog(), (std::vector<int>{IndexOf("mon_goblin"), -1, -1}))
        << "a level-up after the stage change is logged once";
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

// Adds nothing to SidesTest; it gives the lane rule a suite name of its own.
class PvpLane : public SidesTest {};
class SidesTestSkills : public SidesTest {};

TEST_F(SidesTestSkills, TheSkillButtonsReachTheSideAndTheTornadoSweepsTheEnemies) {
    NewBattle(GameDefine::BattleMode::NORMAL);
    auto progress = Stage(1, 1);
    auto* root = eng::GameObject::Create("special_skill_root");
    // The manager finds its buttons by name under this root. With two of them made, the heal skill
    // has no button and stays null.
    for (const char* name : {"btn_frozen", "btn_tornado"})
        eng::GameObject::CreateUI(name, root->transform())->AddComponent<eng::ui::Button>();
    auto p =
        std::make_unique<BattlePlayerSide>(*battle, user, *progress, Team({"mon_goblin"}), nullptr,
                                           eng::Vector3(-500, 0, 0), root->transform(), nullptr);
    auto e = std::make_unique<FixtureSide>(*battle, eng::Vector3(500, 0, 0),
                                           std::vector<std::string>{"mon_wolf"}, false);
    BattlePlayerSide* local = p.get();
    FixtureSide* other = e.get();
    battle->SetSides(std::move(p), std::move(e));
    SpecialSkillManager* skills = local->GetSpecialSkillManager();
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->frozen(), nullptr);
    ASSERT_NE(skills->tornado(), nullptr);
    EXPECT_EQ(skills->heal(), nullptr) << "no button under the root";
    battle->BeginBattle();
    GoMonster* a = Spawn(other, "mon_golem");
    GoMonster* b = Spawn(other, "mon_golem");
    GoMonster* own = Spawn(local, "mon_goblin");
    a->SetPosition({0, 0, 0});  // on the lane, before the side's place
    b->SetPosition({200, 0, 0});
    // Goes in through the manager, as a button press would, so the path from the manager to the
    // side is tested and not just DoAction.
    skills->OnSkillUsed(PlayerSkillKind::FROZEN);
    EXPECT_TRUE(a->IsFrozen() && b->IsFrozen());
    EXPECT_FALSE(own->IsFrozen());
    skills->OnSkillUsed(PlayerSkillKind::TORNADO);
    // The tornado is created in the battle's world, so it is looked up there by its object name.
    eng::Transform* found = battle->WorldRoot()->Find("GoTornado");
    ASSERT_NE(found, nullptr);
    auto* tornado = found->gameObject()->GetComponent<GoTornado>();
    ASSERT_NE(tornado, nullptr);
    // Ticked by hand in steps of 0.05 s. The limit of 400 steps (20 s) turns a tornado that never
    // finishes into a failed phase check instead of an endless loop.
    for (int i = 0; i < 400 && tornado->IsRunning(); ++i) tornado->Tick(0.05f);
    EXPECT_EQ(tornado->phase(), GoTornado::Phase::Done);
    EXPECT_EQ(tornado->AttachCount(), 2) << "each enemy monster once, its own untouched";
    EXPECT_TRUE(a->IsStun() && b->IsStun());
    EXPECT_FALSE(own->IsStun());
    local->StopBattle();
    eng::Object::DestroyImmediate(battle->gameObject());
    battle = nullptr;
    // Destroyed after the battle, because the side was built on this root's transform.
    eng::Object::DestroyImmediate(root);
}

TEST_F(PvpLane, EmptyLanesEndNothingWhileATeamMonsterIsPayable) {
    NewBattle(GameDefine::BattleMode::PVP);
    auto progress = Stage(1, 1);
    auto p = Player(*progress, {"mon_goblin"});
    // A full controller stands on the enemy side here, since the rule asks both sides whether they
    // can still summon.
    auto e = std::make_unique<PlayerSideController>(
        *battle, *progress, eng::Vector3(500, 0, 0), Entries({"mon_wolf"}),
        std::vector<PlayerEquipItem>{}, std::vector<ItemAmount>{},
        std::vector<std::shared_ptr<const TreasureProgress>>{}, std::vector<int>{},
        GameDefine::PvpDifficulty::NORMAL, std::vector<TileRecord>{});
    BattlePlayerSide* local = p.get();
    battle->SetSides(std::move(p), std::move(e));
    battle->BeginBattle();
    local->GetSoulSystem()->SetSouls(100.0f);
    ASSERT_TRUE(local->SummonSlot(0));
    // The last entry is the goblin just summoned; its death leaves the lane without a fighter.
    local->GetMonsterManager()->Monsters().back()->ForceDie();
    EXPECT_FALSE(battle->isGameEnd()) << "both sides will summon again: the lanes go on";
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace Brevik::testing
