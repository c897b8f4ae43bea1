// Two sides on the sample content fight on a lane until a tower falls.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace Brevik::testing {
namespace {

// Values copied out of one battle before Play destroys it, so that runs can be compared after
// their objects are gone.
struct LaneResult {
    bool ended = false;
    float endTime = 0;
    int playerTowerCalls = 0;
    int enemyTowerCalls = 0;
    int spawnsAtEnd = 0;
    int spawnsLater = 0;
    std::uint64_t hash = 0;
};

class BattleLane : public LaneTest {
  protected:
    LaneResult Play(int seed) {
        MakeBattle(seed, {"mon_goblin", "mon_archer", "mon_slime"},
                   {"mon_wolf", "mon_mage", "mon_knight"}, true);
        // Uneven towers so the lane decides within the scenario.
        player->GetLeaderMonster()->SetEffectMode(2500);
        enemy->GetLeaderMonster()->SetEffectMode(1200);
        LaneResult r;
        const float step = 1.0f / 60.0f;
        // At most 36000 steps of 1/60 s, ten minutes in all, so a stalemate leaves ended false
        // instead of looping forever.
        for (int frame = 0; frame < 60 * 600 && !battle->isGameEnd(); ++frame) battle->Step(step);
        r.ended = battle->isGameEnd();
        r.endTime = battle->gameTime();
        r.spawnsAtEnd = player->GetMonsterManager()->GetSpawnCount() +
                        enemy->GetMonsterManager()->GetSpawnCount();
        // The end time and the first spawn count are read before these five extra seconds, the
        // tower calls and the hash after them, so late effects show up in the result.
        Run(5.0f);
        r.spawnsLater = player->GetMonsterManager()->GetSpawnCount() +
                        enemy->GetMonsterManager()->GetSpawnCount();
        r.playerTowerCalls = player->towerDestroyedCalls;
        r.enemyTowerCalls = enemy->towerDestroyedCalls;
        r.hash = battle->StateHash();
        eng::Object::DestroyImmediate(battle->gameObject());
        return r;
    }
};

TEST_F(BattleLane, ATowerFallsOnceAndTheStateRepeatsWithTheSeed) {
    const LaneResult first = Play(1234);
    ASSERT_TRUE(first.ended) << "no tower fell within 10 minutes";
    EXPECT_GT(first.spawnsAtEnd, 4);
    // A sum of 1 means one side lost its tower and heard of it once; 2 would be a repeated call or
    // both towers.
    EXPECT_EQ(first.playerTowerCalls + first.enemyTowerCalls, 1);
    EXPECT_EQ(first.spawnsLater, first.spawnsAtEnd) << "a monster spawned after the end";

    const LaneResult again = Play(1234);
    EXPECT_EQ(again.hash, first.hash);
    // Exact equality is meant: the same seed and the same fixed steps leave no room for rounding
    // differences.
    EXPECT_EQ(again.endTime, first.endTime);

    const LaneResult other = Play(98765);
    EXPECT_NE(other.hash, first.hash);
}

}  // namespace
}  // namespace Brevik::testing
