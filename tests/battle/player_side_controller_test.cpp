// The opponent's side of PVP and dungeon battles: tower strength, difficulty, the computer's
// summon order, emergency summons and the snapshot it is built from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/battle_sides_fixture.h"
#include "battle/soul_system.h"
#include "data/master_database.h"
#include "player/pvp_difficulty_state.h"
#include "pvp/pvp_opponent_snapshot.h"

namespace Brevik::testing {
namespace {

using GameDefine::BattleMode;
using GameDefine::PlayerUpgradeKind;
using GameDefine::PvpDifficulty;

// Sets a PlayerSideController built from a Setup against a one-knight local side. The battle owns
// both sides once SetSides has run, so local and opponent are borrowed pointers that go stale at
// the next Make.
class OpponentSide : public SidesTest {
  protected:
    // Each default is a working battle, so a case names just what it varies. The order holds
    // monster indexes, while the team holds ids.
    struct Setup {
        std::vector<std::string> team = {"mon_slime", "mon_wolf", "mon_goblin"};
        std::vector<int> order;
        PvpDifficulty difficulty = PvpDifficulty::NORMAL;
        std::vector<ItemAmount> upgrades;
        float soulRate = 1.0f;
        BattleMode mode = BattleMode::PVP;
    };
    void Make(const Setup& s) {
        // A test may call Make several times; the old battle goes at once, before its progress is
        // replaced below and a new battle is made.
        if (battle) eng::Object::DestroyImmediate(battle->gameObject());
        NewBattle(s.mode);
        progress = Stage(1, 1);
        // Set before the opponent is built, so its constructor already sees this rate.
        progress->SetSoulRate(s.soulRate);
        auto p = std::make_unique<FixtureSide>(*battle, eng::Vector3(-500, 0, 0),
                                               std::vector<std::string>{"mon_knight"}, false);
        auto e = std::make_unique<PlayerSideController>(
            *battle, *progress, eng::Vector3(500, 0, 0), Entries(s.team),
            std::vector<PlayerEquipItem>{}, s.upgrades,
            std::vector<std::shared_ptr<const TreasureProgress>>{}, s.order, s.difficulty,
            std::vector<TileRecord>{});
        // Taken before the moves below, which leave both unique_ptrs null.
        local = p.get();
        opponent = e.get();
        battle->SetSides(std::move(p), std::move(e));
        battle->BeginBattle();
    }
    // An empty place in the list becomes -99, so it shows up as a mismatch in the comparison
    // instead of crashing the test.
    std::vector<int> Indexes(const std::vector<std::shared_ptr<MonsterSaveEntry>>& list) const {
        std::vector<int> out;
        for (const auto& e : list) out.push_back(e ? e->GetOwnedMonster()->GetMonsterIndex() : -99);
        return out;
    }

    // The opponent is built from a reference to this object, so the fixture holds it for as long
    // as the battle runs.
    std::shared_ptr<StageGroupProgress> progress;
    FixtureSide* local = nullptr;
    PlayerSideController* opponent = nullptr;
};

TEST_F(OpponentSide, TowerHpIsTheUpgradeValueTimesTheRateAndTheDifficultyHp) {
    // TOWER_HP 2000 at level 1, 3000 at level 6; PVP_TOWER_HP_RATE 1.5; NORMAL Hp 1, LEGEND 2.
    struct Case {
        PvpDifficulty difficulty;
        int towerLevel;
        int hp;
    } cases[] = {{PvpDifficulty::NORMAL, 1, 3000},
                 {PvpDifficulty::LEGEND, 1, 6000},
                 {PvpDifficulty::NORMAL, 6, 4500}};
    for (const auto& c : cases) {
        Setup s;
        s.difficulty = c.difficulty;
        // Level 1 is the level of an upgrade without a record, so that case passes none.
        if (c.towerLevel > 1) s.upgrades.emplace_back(PlayerUpgradeKind::TOWER_HP, c.towerLevel);
        Make(s);
        // Traced: 2000 * 1.5 * 1 = 3000, 2000 * 1.5 * 2 = 6000 and 3000 * 1.5 * 1 = 4500.
        EXPECT_EQ(opponent->GetLeaderMonster()->MaxHP(), c.hp) << c.towerLevel;
    }
}

TEST_F(OpponentSide, ADifficultyWithoutARowStillFillsTheGauge) {
    Setup s;
    s.difficulty = static_cast<PvpDifficulty>(42);  // a profile may carry anything
    s.soulRate = 5.0f;                              // nothing affordable within the second
    Make(s);
    EXPECT_FLOAT_EQ(opponent->GetAttackRate(), 1.0f);
    EXPECT_FLOAT_EQ(opponent->GetHpRate(), 1.0f);
    // The fallback for a missing row has to be 1 and not 0: a summon speed of 0 would leave the
    // gauge empty for the whole battle.
    EXPECT_FLOAT_EQ(opponent->GetDifficultyState().GetSummonSpeed(), 1.0f);
    Run(1.0f);
    EXPECT_GT(opponent->GetSoulSystem()->GetSouls(), 0.0f);
    EXPECT_NEAR(opponent->GetSoulSystem()->GetSouls(), local->GetSoulSystem()->GetSouls(), 0.5f)
        << "speed 1, as the local gauge";
}

TEST_F(OpponentSide, DungeonReadsItsOwnSpeedAndLeavesTheSharedStateAlone) {
    Setup s;
    s.difficulty = PvpDifficulty::EASY;  // speed 0.8, dungeon speed 0.7
    s.mode = BattleMode::DUNGEON;
    Make(s);
    EXPECT_FLOAT_EQ(opponent->GetDifficultyState().GetSummonSpeed(), 0.7f);
    // The master row is shared by all battles. Writing the dungeon's 0.7 into it would slow later
    // PVP battles too, which the second Make checks from the other end.
    EXPECT_FLOAT_EQ(db().GetPvpDifficulty(PvpDifficulty::EASY)->GetSummonSpeed(), 0.8f);
    s.mode = BattleMode::PVP;
    Make(s);
    EXPECT_FLOAT_EQ(opponent->GetDifficultyState().GetSummonSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(opponent->GetAttackRate(), 0.8f);
}

TEST_F(OpponentSide, OrderPlacesWithoutAPayableMonsterAreDropped) {
    // Soul rate 5: slime 50, wolf 60, goblin 75, dragon 225 > Grade8 180 at SOUL_MAX 1.
    Setup s;
    s.soulRate = 5.0f;
    s.team = {"mon_goblin", "mon_dragon", "mon_slime", "mon_wolf"};
    // One place too dear to pay for, one index that no team member has, and one good place.
    s.order = {IndexOf("mon_dragon"), 4242, IndexOf("mon_wolf")};
    Make(s);
    // Eligible monsters stand by rising cost, 50, 60, 75, whatever their order in the team; the
    // dragon's 225 is more than the gauge can ever hold here.
    EXPECT_EQ(Indexes(opponent->GetEligible()),
              (std::vector<int>{IndexOf("mon_slime"), IndexOf("mon_wolf"), IndexOf("mon_goblin")}));
    // The surviving place comes first, then the eligible monsters it did not name, again by cost:
    // wolf, then slime and goblin.
    EXPECT_EQ(Indexes(opponent->GetSummonOrderList()),
              (std::vector<int>{IndexOf("mon_wolf"), IndexOf("mon_slime"), IndexOf("mon_goblin")}));
    auto& spawns = Record(*opponent);
    // 3600 frames of 1/60 s make a minute of battle, in which the extra soul per frame adds 60
    // souls a second.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        opponent->GetSoulSystem()->AddSouls(1);  // a quicker gauge, the same order
        battle->Step(1.0f / 60.0f);
    }
    ASSERT_GE(spawns.size(), 3u) << "the summoner moves through its order";
    EXPECT_EQ(spawns[0].monsterIndex, IndexOf("mon_wolf"));
    for (const auto& r : spawns) EXPECT_NE(r.monsterIndex, IndexOf("mon_dragon"));
}

TEST_F(OpponentSide, NoPayableMonsterEndsTheSummoner) {
    Setup s;
    s.soulRate = 5.0f;
    s.team = {"mon_dragon"};
    s.order = {IndexOf("mon_dragon")};
    Make(s);
    // The order names a monster that is not eligible and the team has no other to fill in, so the
    // list ends up empty and the summoner has nothing to wait for.
    EXPECT_TRUE(opponent->GetSummonOrderList().empty());
    EXPECT_FALSE(opponent->IsSummonerRunning());
    EXPECT_FALSE(opponent->CanStillSummon());
    Run(30.0f);
    EXPECT_EQ(opponent->GetMonsterManager()->GetSpawnCount(), 0);
}

TEST_F(OpponentSide, LevelsTheGaugeUpWhenTheNextCostIsOutOfReach) {
    // Soul rate 5: the goblin costs 75, above the first grade's 40.
    Setup s;
    s.soulRate = 5.0f;
    s.team = {"mon_goblin"};
    Make(s);
    auto& spawns = Record(*opponent);
    Run(90.0f);
    // A cost of 75 never fits a gauge of 40, so a spawn at all means that the opponent spent souls
    // on levels first.
    EXPECT_GE(opponent->GetSoulSystem()->GetLevel(), 3);
    EXPECT_FALSE(spawns.empty());
    EXPECT_TRUE(opponent->CanStillSummon());
}

TEST_F(OpponentSide, AtMostThreeEmergencySummonsWhenTheLocalFrontIsAtTheGate) {
    Setup s;
    s.team = {"mon_knight", "mon_slime"};
    Make(s);
    // Emptied so that no summon is paid for from souls already in hand before the recorder is
    // attached.
    opponent->GetSoulSystem()->SetSouls(0.0f);
    GoMonster* front = Spawn(local, "mon_knight");
    auto& spawns = Record(*opponent);
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Put back and frozen again on each frame, so the front neither walks on nor thaws during
        // the 20 seconds.
        front->SetPosition(eng::Vector3(400, front->GetPosition().y, 0));  // 90 % of the lane
        front->Frozen(1.0f);
        // Refilled on each frame, so that a lack of souls cannot be what stops the count at three.
        opponent->GetSoulSystem()->SetSouls(200.0f);
        battle->Step(1.0f / 60.0f);
        // Whatever comes falls at once: only the tower stays.
        for (const auto& ref : opponent->GetMonsterManager()->Monsters())
            if (ref.get() && !ref->IsTower() && !ref->IsDie()) ref->ForceDie();
    }
    // The front stays at the gate for all 1200 frames, yet the count stops at 3.
    EXPECT_EQ(opponent->GetEmergencySummons(), 3);
    ASSERT_GE(spawns.size(), 3u);
    EXPECT_EQ(spawns[0].monsterIndex, IndexOf("mon_slime")) << "the cheapest ready monster";
}

TEST_F(OpponentSide, TheLocalFrontFarFromTheGateCallsNoEmergency) {
    Setup s;
    Make(s);
    Spawn(local, "mon_knight")->Frozen(30.0f);  // held at its own tower
    Run(20.0f);
    EXPECT_EQ(opponent->GetEmergencySummons(), 0);
    // Ordinary summons went on, so the zero above does not come from an idle opponent.
    EXPECT_GT(opponent->GetMonsterManager()->GetSpawnCount(), 0);
}

TEST_F(OpponentSide, ItsTowerFallingIsTheLocalWin) {
    Make(Setup{});
    opponent->GetLeaderMonster()->ForceDie();
    // Exactly one end is reported, and true stands for the local player's win.
    EXPECT_EQ(ends, std::vector<bool>{true});
    const int spawned = opponent->GetMonsterManager()->GetSpawnCount();
    Run(10.0f);
    EXPECT_EQ(opponent->GetMonsterManager()->GetSpawnCount(), spawned) << "no summon after the end";
}

TEST_F(OpponentSide, BuiltFromASnapshotWithItsUpgradesOrderAndDroppedRecords) {
    // The side is only built and inspected: it is never handed to the battle, and no battle
    // begins.
    NewBattle(BattleMode::PVP);
    progress = Stage(1, 1);
    // Good and bad records are mixed: an unknown monster id, an upgrade that is no object, a level
    // far above the maximum, and order places that are text or negative. Each bad one must cost
    // only itself, not the whole snapshot.
    const nlohmann::json profile = {
        {"nick", "Tova"},
        {"uid", "opp-7"},
        {"total_level", 12},
        {"battle_rate", 40},
        {"heroes", nlohmann::json::array()},
        {"treasure", nlohmann::json::array()},
        {"p_equip", nlohmann::json::array()},
        {"win", 3},
        {"lose", 1},
        {"ver", 1},
        {"pt", 1200},
        {"monsters",
         {{{"uid", 1}, {"id", "mon_slime"}, {"level", 5}, {"ev_count", 0}, {"add_lv", 0}},
          {{"uid", 2}, {"id", "mon_wolf"}, {"level", 5}, {"ev_count", 0}, {"add_lv", 0}},
          {{"uid", 3}, {"id", "no_such_monster"}, {"level", 5}, {"ev_count", 0}, {"add_lv", 0}}}},
        {"upgrade",
         {{{"lv", 6}, {"type", "TOWER_HP"}}, "not a record", {{"lv", 5000}, {"type", "SOUL_MAX"}}}},
        {"summon_order", {IndexOf("mon_wolf"), "x", -3}},
    };
    std::string error;
    auto snapshot = PvpOpponentSnapshot::FromJson(profile, db(), "test", error);
    ASSERT_TRUE(snapshot) << error;
    auto side = PlayerSideController::FromSnapshot(*battle, *progress, eng::Vector3(500, 0, 0),
                                                   *snapshot, PvpDifficulty::NORMAL, {});
    EXPECT_EQ(side->GetMonsterEntries().size(), 2u);
    EXPECT_EQ(side->GetUpgradeLevel(PlayerUpgradeKind::TOWER_HP), 6);
    EXPECT_EQ(side->GetUpgradeLevel(PlayerUpgradeKind::SOUL_SPEED), 1) << "no record: level 1";
    EXPECT_EQ(side->GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX), 10) << "its MaxLevel at most";
    // The text and the -3 are gone from the order; the wolf keeps its place and the slime, which
    // the order does not name, is added behind it.
    EXPECT_EQ(Indexes(side->GetSummonOrderList()),
              (std::vector<int>{IndexOf("mon_wolf"), IndexOf("mon_slime")}));
    EXPECT_TRUE(side->GetTileRecords().empty()) << "PVP keeps no tiles";
}

}  // namespace
}  // namespace Brevik::testing
