// Monster manager, attack loop, souls, summon schedulers, tile spawner and stage progress.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "battle/battle_fixture.h"
#include "battle/missile_manager.h"
#include "battle/monster_attack_loop.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_order_queue.h"
#include "battle/tile_spawner.h"
#include "battle_view/go_missile.h"
#include "battle_view/go_summon_order.h"
#include "data/prefs_store.h"
#include "foundation/util/date_time.h"
#include "player/monster_save_entry.h"

namespace Brevik::testing {
namespace {

using GameDefine::SummonOrigin;

// Automatic summons are off, so besides the towers the lane holds just what a test puts there.
// Both sides still have teams, which the order queues need for their monster indexes.
class BattleParts : public LaneTest {
  protected:
    void SetUp() override { MakeBattle(3, {"mon_goblin", "mon_archer"}, {"mon_wolf"}, false); }
};

TEST_F(BattleParts, DriverCoreAnswersSidesCountsClockAndEndsOnce) {
    EXPECT_EQ(BattleMain::Instance(), battle);
    EXPECT_EQ(battle->GetEnemyController(player), enemy);
    EXPECT_EQ(battle->GetEnemyController(enemy), player);
    EXPECT_EQ(battle->GetEnemyMonsterManager(player->GetMonsterManager()),
              enemy->GetMonsterManager());
    EXPECT_EQ(battle->GetEnemyMonsterManager(enemy->GetMonsterManager()),
              player->GetMonsterManager());
    EXPECT_TRUE(battle->IsPlayer(player));
    EXPECT_FALSE(battle->IsPlayer(enemy->GetMonsterManager()));

    // A name that was not counted reads 0, and 31 counts bring the other name to 1.
    EXPECT_EQ(battle->GetSortOrderByMonster("never_counted"), 0);
    for (int i = 0; i < 31; ++i) battle->AddMonsterForSortOrder("staggered");
    EXPECT_EQ(battle->GetSortOrderByMonster("staggered"), 1);

    std::vector<bool> ends;
    // Collects every call of the hook, so a second ending would show up as a second element and
    // not merely overwrite the first.
    battle->SetEndHook([&](bool cleared) { ends.push_back(cleared); });
    const float start = battle->gameTime();
    battle->Step(0.25f);
    EXPECT_FLOAT_EQ(battle->gameTime() - start, 0.25f);
    battle->GameClear();
    battle->GameOver();
    EXPECT_EQ(ends, std::vector<bool>{true}) << "the first ending wins, once";
    const float ended = battle->gameTime();
    battle->Step(0.25f);
    EXPECT_FLOAT_EQ(battle->gameTime(), ended) << "the clock stops with the end";
    EXPECT_FALSE(battle->IsGameTimeRunning());
}

class BattleClock : public LaneTest {};

TEST_F(BattleClock, HalfAnHourOfFramesReadsHalfAnHour) {
    // A float sum of 1/60 s steps drifts by seconds over a long battle; the clocks do not.
    MakeBattle(3, {}, {}, false);
    constexpr int kFrames = 30 * 60 * 60;
    constexpr float kStep = 1.0f / 60.0f;
    for (int i = 0; i < kFrames; ++i) battle->Step(kStep);
    // Multiplies the float step as it is, so the rounding of 1/60 itself is not counted as drift.
    // Over 108000 frames, about 1800 s, the tolerance of 0.06 s is less than four frames.
    const double exact = static_cast<double>(kStep) * kFrames;
    EXPECT_NEAR(battle->gameTime(), exact, 0.06);
    EXPECT_NEAR(battle->LevelTime(), exact, 0.06);
}

TEST_F(BattleParts, TemplatesAreKeyedByResourceAndScale) {
    auto* manager = player->GetMonsterManager();
    auto goblin = std::make_shared<OwnedMonster>(db(), "mon_goblin", 5, 0, 0);
    // Scale 1.5 gives a key ending in 150 and scale 1.0 one ending in 100. The third spawn has the
    // same resource and scale as the second, so the count stays at two.
    manager->SpawnMonster(goblin, SummonOrigin::BoardStart, 1.5f, false);
    manager->SpawnMonster(goblin, SummonOrigin::BoardStart, 1.0f, false);
    manager->SpawnMonster(goblin, SummonOrigin::BoardStart, 1.0f, false);
    const std::string resource = goblin->GetMaster()->ResourceName;
    EXPECT_TRUE(manager->HasTemplate(resource + "150"));
    EXPECT_TRUE(manager->HasTemplate(resource + "100"));
    EXPECT_EQ(manager->TemplateCount(), 2);
}

TEST_F(BattleParts, TeamPassivesReachNewcomersAndLeaveWithTheirSource) {
    GoMonster* wolf = Spawn(player, "mon_wolf");  // ps_wolf_pack: a team passive
    ASSERT_FALSE(wolf->passive().GetOwnLastingTeamPassives().empty());
    // Another mon_wolf in spite of the variable's name, so each of the two is both a source and a
    // receiver of the pack passive.
    GoMonster* goblin = Spawn(player, "mon_wolf");  // the pack reaches SPEED monsters
    // Counts the passives on m that came from one source and have not ended. Ended ones are
    // filtered out because they may still be in the list.
    const auto received = [&](GoMonster* m, GoMonster* from) {
        int n = 0;
        for (const auto& i : m->passive().Instances())
            if (i->SourceId() == from->GetInstanceID() && !i->IsEnded()) ++n;
        return n;
    };
    EXPECT_GT(received(goblin, wolf), 0)
        << "a newcomer gets the lasting team passives already there";
    EXPECT_GT(received(wolf, goblin), 0) << "and those on the lane get the newcomer's";
    // The wolf's id is read again below, so its object has to outlive its own death for the rest
    // of the test.
    wolf->ForceDie();
    EXPECT_EQ(received(goblin, wolf), 0) << "gone with their source";
}

TEST_F(BattleParts, FrontMonsterAfterADeathAndKillCounts) {
    GoMonster* a = Spawn(player, "mon_goblin");
    GoMonster* b = Spawn(player, "mon_goblin");
    // The player's side advances towards positive x, so a is placed ahead of b.
    a->SetPosition(a->GetPosition() + eng::Vector3(300, 0, 0));
    b->SetPosition(b->GetPosition() + eng::Vector3(200, 0, 0));
    auto* manager = player->GetMonsterManager();
    // A tiny step refreshes the front monster while hardly moving anyone. After the deaths below
    // no step is run, so the front has to change with the death itself.
    battle->Step(0.001f);  // front tracking
    EXPECT_EQ(manager->GetFrontMonster(), a);
    a->ForceDie();
    EXPECT_EQ(manager->GetFrontMonster(), b);
    b->ForceDie();
    EXPECT_EQ(manager->GetFrontMonster(), player->GetLeaderMonster()) << "only the tower left";
    EXPECT_EQ(manager->KillCount(), 0) << "a death on the local side counts nothing";
    int kills = 0;
    battle->SetKillCounter([&] { ++kills; });
    // A kill is counted by the manager of the monster that died, here the enemy's, and the
    // battle's counter hears of it as well.
    Spawn(enemy, "mon_wolf")->ForceDie();
    EXPECT_EQ(enemy->GetMonsterManager()->KillCount(), 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(BattleParts, NothingSpawnsOrEndsTwiceAfterTheEnd) {
    // The death of the enemy tower reaches FixtureSide::OnTowerDestroyed, which calls GameClear.
    // From here on the battle is over, and the rest of the test checks what is refused.
    enemy->GetLeaderMonster()->ForceDie();
    EXPECT_TRUE(battle->isGameEnd());
    EXPECT_EQ(enemy->towerDestroyedCalls, 1);
    EXPECT_EQ(Spawn(player, "mon_goblin"), nullptr);
    // The second tower falls after the end, so its side must not be told; otherwise a won battle
    // would also report a loss.
    player->GetLeaderMonster()->ForceDie();
    EXPECT_EQ(player->towerDestroyedCalls, 0) << "the first ending wins";
}

TEST_F(BattleParts, AttackLoopActsAtOnceStopsWhenStunnedAndWalksPastItsTower) {
    GoMonster* goblin = Spawn(player, "mon_goblin");
    GoMonster* wolf = Spawn(enemy, "mon_wolf");
    // Held still so that the distance set below does not change while the goblin is checked.
    wolf->Stop();
    goblin->SetPosition({0, 0, 0});
    // Measured from the goblin's front and not from its centre, so the goblin has to be placed
    // first.
    wolf->SetPosition({goblin->GetFrontPosition().x + 10.0f + 20.0f, 0, 0});
    // After this short step the goblin knows its target but has not acted yet. The next full frame
    // must bring the first action, without waiting out an interval.
    battle->Step(0.001f);  // front tracking of both sides
    ASSERT_TRUE(goblin->IsInMonsterByAttackRange());
    EXPECT_EQ(goblin->ActionCount(), 0);
    battle->Step(1.0f / 60.0f);
    EXPECT_EQ(goblin->ActionCount(), 1) << "a fresh monster in reach acts in that frame";

    GoMonster* stunned = Spawn(player, "mon_goblin");
    stunned->SetPosition(goblin->GetPosition());
    // The stun lasts 1 s and the step below is 0.1 s, so it cannot run out during the check.
    stunned->Stun(1.0f);
    const float x = stunned->GetPosition().x;
    battle->Step(0.1f);
    EXPECT_EQ(stunned->ActionCount(), 0);
    EXPECT_EQ(stunned->GetPosition().x, x) << "a stunned monster neither walks nor acts";

    GoMonster* behind = Spawn(player, "mon_goblin");
    // Places the goblin 100 units behind the back of its own tower, where it has to walk forward
    // past the tower before it can fight.
    behind->SetPosition(player->GetLeaderMonster()->GetBackPosition() - eng::Vector3(100, 0, 0));
    ASSERT_TRUE(behind->IsTowerBehind());
    const float bx = behind->GetPosition().x;
    battle->Step(0.1f);
    EXPECT_GT(behind->GetPosition().x, bx) << "its own tower ahead: it walks";
}

// Runs a goblin against a standing tower it cannot kill and notes when each action starts
// and whether it was a skill.
struct ActionStart {
    // Battle time at the end of the frame in which the action was seen, so up to one frame late.
    float at;
    // The attack interval read just before the action, which may differ from the interval of the
    // next one.
    float interval;
    bool skill;
};
// Steps until count actions have started or 3600 frames, one minute, have passed. The list can
// therefore be shorter than asked, and the caller checks its size before using it.
std::vector<ActionStart> WatchActions(BattleMain& battle, GoMonster* m, int count) {
    std::vector<ActionStart> starts;
    for (int frame = 0; frame < 60 * 60 && static_cast<int>(starts.size()) < count; ++frame) {
        // Skill flag, interval and count are read before the step, because the step that starts an
        // action may already move on to the next turn.
        const bool skill = m->IsCurrentTurnSkill();
        const float interval = m->AttackSpeed();
        const int before = m->ActionCount();
        battle.Step(1.0f / 60.0f);
        if (m->ActionCount() > before) starts.push_back({battle.LevelTime(), interval, skill});
    }
    return starts;
}

TEST_F(BattleParts, SkillDelayRateShortensTheWaitAfterASkillOnly) {
    // After a normal blow the blow's own time counts towards the interval; after a skill the
    // rate's share of the interval is added on top (rate 1: the next action follows at once).
    for (const float rate : {0.5f, 1.0f}) {
        // Changed in place on the running battle, so the goblin spawned below fights under this
        // rate. The next pass of the loop sets the next rate the same way.
        auto& constants = const_cast<BattleConstants&>(battle->Constants());
        constants.skillDelayReduceRate = rate;
        GoMonster* tower = enemy->GetLeaderMonster();
        // So much HP that the tower cannot fall while the actions are watched; its fall would end
        // the battle and stop the clock.
        tower->SetEffectMode(100000000);
        GoMonster* goblin = Spawn(player, "mon_goblin");
        // Puts the goblin's front, not its centre, 20 units before the tower's front. If the front
        // lies 15 ahead of the centre, the centre goes to 35 before the tower.
        goblin->SetPosition({tower->GetFrontPosition().x - 20.0f - goblin->GetFrontPosition().x +
                                 goblin->GetPosition().x,
                             0, 0});
        battle->Step(0.001f);
        ASSERT_TRUE(goblin->IsInMonsterByAttackRange());
        const auto starts = WatchActions(*battle, goblin, 7);
        ASSERT_EQ(starts.size(), 7u);
        int skills = 0;
        // Seven starts give six gaps; the last start has no successor to measure against.
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            const float gap = starts[i + 1].at - starts[i].at;
            const float interval = starts[i].interval;
            // The blow's own duration, shorter for a faster action and capped at the interval.
            const float length =
                std::min(GoMonster::kActionSeconds / goblin->ActionSpeed(), interval);
            // With an interval of 2 s and a blow of 0.5 s, a normal blow is followed after 2 s.
            // After a skill the wait is 1 s at rate 0.5 and 0.5 s at rate 1, because the next
            // action cannot start before the blow is over.
            const float expected =
                starts[i].skill ? std::max(interval * (1.0f - rate), length) : interval;
            EXPECT_GE(gap, expected - 1e-3f) << "rate " << rate << ", action " << i;
            // The upper bound allows three and a half frames, about 0.058 s, since starts are seen
            // only at the end of a frame.
            EXPECT_LE(gap, expected + 3.5f / 60.0f)
                << "rate " << rate << ", action " << i << (starts[i].skill ? " (skill)" : "");
            if (starts[i].skill) ++skills;
        }
        EXPECT_GT(skills, 0) << "the goblin's skill comes every few actions";
        // Removes this goblin so that the next rate is measured with a fresh one.
        goblin->ForceDie();
    }
}

// An enemy stage side, so the enemy tower stands without the effect mode while the player's tower
// has it. The automatic summons are off and the enemy team is empty, so nothing disturbs the boss
// unless a test does.
class BossTower : public LaneTest {
  protected:
    void SetUp() override {
        MakeBattle(5, {"mon_goblin"}, {}, false, GameDefine::BattleMode::NORMAL, true);
        boss = enemy->GetLeaderMonster();
        own = player->GetLeaderMonster();
        boss->Play();
        own->Play();
        // Kept to compare pointers: a different loop object later means the boss has switched its
        // behaviour.
        routine = boss->Loop();
    }
    GoMonster* boss = nullptr;
    GoMonster* own = nullptr;
    const MonsterAttackLoop* routine = nullptr;
};

TEST_F(BossTower, TurnsIntoAFighterAtTwentySecondsAndAnEffectTowerNever) {
    ASSERT_FALSE(boss->IsEffectMode());
    ASSERT_TRUE(own->IsEffectMode());
    // Half a second short of the limit. The next run takes the battle to 20.5 s.
    Run(19.5f);
    EXPECT_EQ(boss->Loop(), routine) << "no enemy near, game time under 20 s: it stands";
    Run(1.0f);
    EXPECT_NE(boss->Loop(), routine) << "at 20 s the tower turns into a fighting boss";
    EXPECT_TRUE(own->Loop()->IsFinished()) << "the player's tower in effect mode never changes";
}

TEST_F(BossTower, TurnsAsSoonAsAnEnemyComesWithinTwoHundred) {
    Run(2.0f);
    GoMonster* goblin = Spawn(player, "mon_goblin");
    // Stopped so that the distance stays as placed during the half seconds that follow.
    goblin->Stop();
    goblin->SetPosition({boss->GetFrontPosition().x - 250.0f, 0, 0});
    Run(0.5f);
    EXPECT_EQ(boss->Loop(), routine) << "250 units off";
    // The goblin moves from 250 to 150 units before the boss, across the limit of 200.
    goblin->SetPosition({boss->GetFrontPosition().x - 150.0f, 0, 0});
    Run(0.5f);
    EXPECT_NE(boss->Loop(), routine);
    // About 3 s have passed, far from the 20 s rule, so the change can come only from the
    // distance.
    EXPECT_LT(battle->gameTime(), 4.0f);
}

TEST_F(BattleParts, SpawnsShowTheirEffectAndGoldConversionEmptiesTheLane) {
    auto* manager = player->GetMonsterManager();
    Spawn(player, "mon_goblin");
    Spawn(player, "mon_wolf");
    EXPECT_EQ(manager->SpawnEffectCount(), 2);
    GoMonster* left = Spawn(player, "mon_archer");
    int deaths = 0;
    // Subscribed before the conversion, so a death reported for any of the three monsters would be
    // counted.
    auto sub = manager->GetDeathObservable().Subscribe([&](GoMonster*) { ++deaths; });
    EXPECT_EQ(manager->ConvertAllToGold(), 3);
    EXPECT_EQ(manager->GetMonsterCount(), 1) << "only the tower stays";
    EXPECT_EQ(manager->GetFrontMonster(), player->GetLeaderMonster());
    EXPECT_EQ(deaths, 0) << "a gold drop is no death";
    // The archer is read after it has left the lane, so the conversion must not destroy the object
    // at once.
    EXPECT_TRUE(left->IsConvertedToGold());
    EXPECT_FALSE(player->GetLeaderMonster()->IsConvertedToGold());

    enemy->GetLeaderMonster()->ForceDie();
    EXPECT_EQ(Spawn(player, "mon_goblin"), nullptr);
    EXPECT_EQ(manager->SpawnEffectCount(), 3) << "a refused spawn shows no effect";
}

TEST_F(BattleParts, PooledMissilesKeepTheirKindAndClearAllSkipsTheDestroyed) {
    auto& missiles = battle->missile();
    GoMissile* first = missiles.Spawn("arrow", GameDefine::MissileMoveType::Linear, {});
    // Turns false if the component is destroyed, which a plain pointer could not show.
    eng::Ref<GoMissile> firstAlive(first);
    eng::GameObject* object = first->gameObject();
    missiles.Despawn(first);
    EXPECT_EQ(missiles.LiveCount(), 0);
    // One name fired with two kinds: each kind reuses its own objects, no component is
    // destroyed and made again (which would allocate in a steady battle).
    GoMissile* again = missiles.Spawn("arrow", GameDefine::MissileMoveType::Trajectory, {});
    EXPECT_NE(again->gameObject(), object);
    EXPECT_EQ(again->Kind(), GameDefine::MissileMoveType::Trajectory);
    EXPECT_TRUE(firstAlive) << "the pooled straight shot keeps its component";
    missiles.Despawn(again);
    GoMissile* straight = missiles.Spawn("arrow", GameDefine::MissileMoveType::Linear, {});
    EXPECT_EQ(straight, first) << "the pooled straight shot is reused as it was";
    EXPECT_EQ(object->GetComponents<GoMissile>().size(), 1u);
    again = missiles.Spawn("arrow", GameDefine::MissileMoveType::Trajectory, {});
    // Both pooled arrows are in use again, so the next spawn has to make a new object.
    EXPECT_EQ(missiles.PooledCount(), 0);
    // 9 is outside the named kinds and falls back to straight flight instead of failing.
    GoMissile* odd = missiles.Spawn("arrow", static_cast<GameDefine::MissileMoveType>(9), {});
    EXPECT_EQ(odd->Kind(), GameDefine::MissileMoveType::Linear) << "any other kind flies straight";

    // Destroyed without telling the missile manager. Its list still counts three, so ClearAll
    // meets a dead entry and has to step over it while it returns the other two.
    eng::Object::DestroyImmediate(odd->gameObject());
    EXPECT_EQ(missiles.LiveCount(), 3);
    missiles.ClearAll();
    EXPECT_EQ(missiles.LiveCount(), 0);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}

// In PVP the lanes running empty end the battle only when neither side can summon again;
// the lower tower HP rate loses, an equal rate is the local side's loss.
struct EmptyLaneCase {
    const char* name;
    GameDefine::BattleMode mode;
    bool enemyCanSummon;
    bool enemyOrderWaiting;
    // 0 leaves the enemy tower untouched, so both towers have the same HP rate.
    int enemyTowerDamage;
    int playerEnds, enemyEnds;
};

// A case prints as its words (not its bytes, which hold a pointer).
void PrintTo(const EmptyLaneCase& c, std::ostream* os) {
    *os << c.name;
}

class PvpEmptyLane : public LaneTest, public ::testing::WithParamInterface<EmptyLaneCase> {};

TEST_P(PvpEmptyLane, EndsOnlyWhenNeitherSideCanSummon) {
    const auto& c = GetParam();
    MakeBattle(9, {"mon_goblin"}, {"mon_wolf"}, false, c.mode);
    enemy->canSummon = c.enemyCanSummon;
    // The order is only added and the scheduler is not run. A waiting order alone must keep the
    // battle open, although canSummon is false.
    if (c.enemyOrderWaiting) {
        const int index = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetMonsterIndex();
        enemy->GetSummonScheduler()->AddOrder(index, SummonOrigin::BoardStart);
    }
    // Lowers the enemy tower's HP rate below the player's full one, so that the loss goes to the
    // enemy.
    if (c.enemyTowerDamage > 0)
        enemy->GetLeaderMonster()->Damaged(GameDefine::AttackRangeType::MELEE,
                                           GameDefine::DamageType::DEFAULT, c.enemyTowerDamage,
                                           false);
    // The enemy lane holds no monster, so this death empties the last lane and brings on the
    // decision.
    Spawn(player, "mon_goblin")->ForceDie();
    EXPECT_EQ(player->towerDestroyedCalls, c.playerEnds) << c.name;
    EXPECT_EQ(enemy->towerDestroyedCalls, c.enemyEnds) << c.name;
    EXPECT_EQ(battle->isGameEnd(), c.playerEnds + c.enemyEnds > 0) << c.name;
    if (c.playerEnds + c.enemyEnds > 0) {
        // Looks at the side that was told of the loss. Its tower was still alive at that moment,
        // so the HP rate decided and not a fall.
        EXPECT_TRUE((c.playerEnds ? player : enemy)->towerStoodAtEnd)
            << c.name << ": decided with both towers standing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, PvpEmptyLane,
    ::testing::Values(
        EmptyLaneCase{"equal towers: the local loss", GameDefine::BattleMode::PVP, false, false, 0,
                      1, 0},
        EmptyLaneCase{"the opponent's tower lower: its loss", GameDefine::BattleMode::PVP, false,
                      false, 100, 0, 1},
        EmptyLaneCase{"the opponent can still summon", GameDefine::BattleMode::PVP, true, false, 0,
                      0, 0},
        EmptyLaneCase{"an order waits", GameDefine::BattleMode::PVP, false, true, 0, 0, 0},
        EmptyLaneCase{"not PVP", GameDefine::BattleMode::NORMAL, false, false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<EmptyLaneCase>& info) {
        // The case's own words, as a test name (letters and digits only).
        std::string name;
        // Each run of other characters is dropped and makes the next letter a capital: "not PVP"
        // becomes NotPVP and "an order waits" becomes AnOrderWaits. The apostrophe in "opponent's"
        // also splits, giving OpponentS.
        bool upper = true;
        for (const char* c = info.param.name; *c; ++c) {
            // The cast is needed because std::isalnum and std::toupper are undefined for a
            // negative char.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name +=
                    upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        return name;
    });

TEST_F(BattleParts, FlyingOrderArrivesAfterItsFlightOnTheCosmeticStream) {
    auto* bar = eng::GameObject::Create("queue");
    SummonOrderQueue queue(player, bar->transform(), 50.0f);
    const int index = player->GetMonsterEntries()[0]->GetOwnedMonster()->GetMonsterIndex();
    // Copies of both random streams in their present state. Drawing the same number of words from
    // copy and original later shows whether the original was used in between.
    BattleRandom rules = battle->Random();
    BattleRandom cosmetic = battle->CosmeticRandom();
    // The start point makes the order fly to its place, and that path may use random numbers. They
    // must come from the cosmetic stream, or a visual effect would change the course of the
    // battle.
    queue.AddOrderFrom(index, {120, 40, 0}, SummonOrigin::BoardStart);
    EXPECT_EQ(battle->Random().NextWord(), rules.NextWord()) << "the rules stream is untouched";
    EXPECT_NE(battle->CosmeticRandom().NextWord(), cosmetic.NextWord());
    ASSERT_EQ(queue.TokenCount(), 1);
    GoSummonOrder* token = queue.Token(0);
    EXPECT_FALSE(token->IsVisible()) << "hidden while the order flies";
    queue.TickAnimations(0.2f);
    EXPECT_FALSE(token->IsVisible());
    // 0.31 s in total, after which the flight is over; at 0.2 s it was still under way.
    queue.TickAnimations(0.11f);
    EXPECT_TRUE(token->IsVisible());
    EXPECT_EQ(queue.FlyingCount(), 0);
    // Fills the order's summon time far beyond its end, so what still holds it back is the arrival
    // animation.
    token->Order().Tick(100.0f);
    EXPECT_FALSE(token->IsSummonReady()) << "its arrival animation holds readiness";
    // Plays out the arrival, and the token becomes ready without a further tick of its order.
    queue.TickAnimations(GoSummonOrder::kArrivalSeconds);
    EXPECT_TRUE(token->IsSummonReady());
}

TEST_F(BattleParts, TileSpawnerHearsDeathsOfBothSidesUntilItsSaveOnExit) {
    TileSpawnerSettings s;
    s.maxCount = 30;
    s.refillTime = 60.0f;
    // Every roll passes, so the number of bonuses equals the number of deaths heard.
    s.deathBonusChance = 100.0f;
    TileSpawner spawner(s, nullptr, Util::DateTime{});
    int bonuses = 0;
    auto sub = spawner.GetBonusObservable().Subscribe([&](eng::rx::Unit) { ++bonuses; });
    spawner.Begin(*player->GetMonsterManager(), *enemy->GetMonsterManager(), battle->Random());
    // A repeated Begin must not subscribe again, or each death would give two bonuses.
    spawner.Begin(*player->GetMonsterManager(), *enemy->GetMonsterManager(), battle->Random());
    Spawn(player, "mon_goblin")->ForceDie();
    Spawn(enemy, "mon_wolf")->ForceDie();
    EXPECT_EQ(bonuses, 2) << "one bonus per death, subscribed once";
    // Progress is a share of the refill time. Two bonuses of 0.2 s make 0.4 s of the 60 s.
    EXPECT_NEAR(spawner.GetProgress() * 60.0f, 0.4f, 1e-4f);
    // Also ends the listening, so the wolf that dies next adds nothing.
    spawner.SaveOnExit(Util::DateTime{});
    Spawn(enemy, "mon_wolf")->ForceDie();
    EXPECT_EQ(bonuses, 2);
}

TEST_F(BattleParts, SoulGaugeFillsPaysAndLevels) {
    SoulSystem souls(db(), TreasureProgressSummary{}, 1, 1, 1, 0);
    souls.Begin();
    const int max = souls.GetMaxSouls();
    // Ten minutes of frames, to show that the gauge fills and then stops exactly at its maximum.
    for (int i = 0; i < 60 * 600; ++i) souls.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(souls.GetSouls(), static_cast<float>(max));
    // 29.9 does not pay 30: the price is compared with the exact value, not a rounded one. Exactly
    // 30 does pay and leaves 0.
    souls.SetSouls(29.9f);
    EXPECT_FALSE(souls.TrySpend(30));
    souls.SetSouls(30.0f);
    EXPECT_TRUE(souls.TrySpend(30));
    EXPECT_FLOAT_EQ(souls.GetSouls(), 0.0f);
    // Three times the maximum is cut back to the maximum.
    souls.AddSouls(max * 3);
    EXPECT_FLOAT_EQ(souls.GetSouls(), static_cast<float>(souls.GetMaxSouls()));
    while (souls.LevelUp()) souls.AddSouls(100000);
    // The loop above ends because LevelUp refuses at the last level; more souls do not change
    // that.
    EXPECT_EQ(souls.GetLevel(), SoulSystem::kLevels);
    souls.AddSouls(100000);
    EXPECT_FALSE(souls.CanLevelUp());

    // A level the table lacks uses the nearest below (no crash, as a peer's profile may
    // carry any level).
    SoulSystem peer(db(), TreasureProgressSummary{}, 999, 999, 1, 0);
    EXPECT_GT(peer.GetMaxSouls(), 0);
}

TEST_F(BattleParts, VirtualSchedulerTimesAndStacksOrders) {
    // A scheduler of its own, separate from the one inside the enemy side, so the test decides
    // when it ticks.
    VirtualSummonScheduler scheduler(enemy, 50.0f);
    const int index = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetMonsterIndex();
    const float time = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetSummonCooldown();
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    // The same monster with another origin does not join the stack: the first two calls share one
    // order and this one opens a second.
    scheduler.AddOrder(index, SummonOrigin::Hero);
    EXPECT_EQ(scheduler.Orders().size(), 2u);
    EXPECT_EQ(scheduler.GetQueuedCount(), 3);
    // The count stays at 3, so this call adds nothing to the queue in this state.
    scheduler.AddOrderFrom(index, {}, SummonOrigin::BoardStart);
    EXPECT_EQ(scheduler.GetQueuedCount(), 3);
    scheduler.Run();
    std::vector<float> at;
    // Notes the battle time of each spawn, so the scheduler is measured by what reaches the lane
    // and not by its own counters.
    auto sub = enemy->GetMonsterManager()->GetSpawnObservable().Subscribe(
        [&](GoMonster*) { at.push_back(battle->LevelTime()); });
    const float start = battle->LevelTime();
    for (int i = 0; i < 60 * 30; ++i) {
        scheduler.Tick(1.0f / 60.0f);
        battle->Step(1.0f / 60.0f);
    }
    // At least two, because whether the third falls within the 30 s depends on the monster's
    // summon time.
    ASSERT_GE(at.size(), 2u);
    EXPECT_NEAR(at[0] - start, time, 0.05f);
    // The second summon of a stack takes half the time of the first: with a summon time of 10 s
    // they come at 10 and 15 s.
    EXPECT_NEAR(at[1] - start, time * 1.5f, 0.05f);

    // A summon time of 0 (or a share of 0) is due at once, not 0/0.
    SummonOrderSlot zero(1, 0.0f, SummonOrigin::BoardStart, 2, 1.0f, 0.0f);
    EXPECT_GE(zero.GetProgress(), 1.0f);
    EXPECT_GE(zero.GetFillRate(), 1.0f);
}

TEST_F(BattleParts, BoardQueueSpawnsAtTenFifteenTwentyAndKeepsPriorities) {
    auto* bar = eng::GameObject::Create("queue");
    SummonOrderQueue queue(player, bar->transform(), 50.0f);
    // A monster of summon time 10 s.
    auto entry = player->GetMonsterEntries()[0];
    // Changes the summon time alone; the price is passed back as it was.
    entry->GetOwnedMonster()->SetSummonCost(10.0f, entry->GetOwnedMonster()->GetCost());
    const int index = entry->GetOwnedMonster()->GetMonsterIndex();
    for (int i = 0; i < 3; ++i) queue.AddOrder(index, SummonOrigin::BoardStart);
    EXPECT_EQ(queue.TokenCount(), 1);
    EXPECT_EQ(queue.GetQueuedCount(), 3);
    queue.Run();
    std::vector<float> at;
    auto sub = player->GetMonsterManager()->GetSpawnObservable().Subscribe(
        [&](GoMonster*) { at.push_back(battle->LevelTime()); });
    const float start = battle->LevelTime();
    // 25 s, enough for all three. The animations go first in each frame, because a token is not
    // ready before its arrival has played.
    for (int i = 0; i < 60 * 25; ++i) {
        queue.TickAnimations(1.0f / 60.0f);
        queue.Tick(1.0f / 60.0f);
        battle->Step(1.0f / 60.0f);
    }
    ASSERT_EQ(at.size(), 3u);
    // The first summon takes the full 10 s and each later one of the stack 5 s, hence 10, 15 and
    // 20.
    EXPECT_NEAR(at[0] - start, 10.0f, 0.1f);
    EXPECT_NEAR(at[1] - start, 15.0f, 0.1f);
    EXPECT_NEAR(at[2] - start, 20.0f, 0.1f);
    EXPECT_EQ(queue.TokenCount(), 0);

    // Priorities: B then C tapped; B is picked; a second tap closes the gap.
    queue.Pause();
    auto second = player->GetMonsterEntries()[1]->GetOwnedMonster()->GetMonsterIndex();
    queue.AddOrder(index, SummonOrigin::BoardStart);
    queue.AddOrder(second, SummonOrigin::BoardStart);
    // Another origin, so it gets a token of its own instead of joining the first one. The queue
    // now holds three tokens.
    queue.AddOrder(index, SummonOrigin::Hero);
    GoSummonOrder* b = queue.Token(1);
    GoSummonOrder* c = queue.Token(2);
    b->Tap();
    c->Tap();
    // Numbers follow the order of the taps, and 0 means no priority. The untapped first token is
    // passed over although it has waited longest.
    EXPECT_EQ(b->piriorityIndex(), 1);
    EXPECT_EQ(c->piriorityIndex(), 2);
    EXPECT_EQ(queue.PickNextOrder(), b);
    // A second tap withdraws b, and c moves up from 2 to 1 so that the numbers stay without a gap.
    b->Tap();
    EXPECT_EQ(b->piriorityIndex(), 0);
    EXPECT_EQ(c->piriorityIndex(), 1);
    const int queued = queue.GetQueuedCount();
    for (int i = 0; i < 60 * 15; ++i) {
        queue.TickAnimations(1.0f / 60.0f);
        queue.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(queue.GetQueuedCount(), queued) << "paused: no token starts";
}

// A preference store in a map, with every number kept as a 64-bit integer. Strings are not stored:
// setting one reports success and reading one gives the default back.
class MemoryPrefs final : public IPrefsStore {
  public:
    bool SetBool(std::string_view k, bool v) override { return Put(k, v ? 1 : 0); }
    bool SetInt(std::string_view k, int v) override { return Put(k, v); }
    bool SetFloat(std::string_view k, float v) override {
        // Cuts off the fraction, so 0.9 is kept as 0. A test that needs exact floats cannot use
        // this store.
        return Put(k, static_cast<std::int64_t>(v));
    }
    bool SetLong(std::string_view k, std::int64_t v) override { return Put(k, v); }
    bool GetBool(std::string_view k) const override { return Get(k, 0) != 0; }
    int GetInt(std::string_view k, int d) const override { return static_cast<int>(Get(k, d)); }
    float GetFloat(std::string_view k, float d) const override {
        // The default passes through an integer too, so a missing key with default 0.5 reads as 0.
        return static_cast<float>(Get(k, static_cast<std::int64_t>(d)));
    }
    std::string GetString(std::string_view, std::string_view d) const override {
        return std::string(d);
    }
    std::int64_t GetLong(std::string_view k, std::int64_t d) const override { return Get(k, d); }
    bool SetString(std::string_view, std::string_view) override { return true; }
    bool HasKey(std::string_view k) const override { return values.count(std::string(k)) > 0; }
    bool Put(std::string_view k, std::int64_t v) {
        values[std::string(k)] = v;
        return true;
    }
    std::int64_t Get(std::string_view k, std::int64_t d) const {
        auto it = values.find(std::string(k));
        return it == values.end() ? d : it->second;
    }
    std::map<std::string, std::int64_t> values;
};

TEST_F(BattleParts, TileSpawnerOfflineRefillGraceLimitBonusAndMemorySpawners) {
    // Far from the default time, so taking away up to 100000 s leaves a stored time that cannot be
    // mistaken for the cleared value 0.
    const auto now = Util::DateTime{} + std::chrono::hours(24 * 365 * 50);
    const auto ticks = [](Util::DateTime t) { return Util::ToTicks(t); };
    TileSpawnerSettings s;
    s.maxCount = 30;
    s.refillTime = 60.0f;
    struct Case {
        int awaySeconds;
        int count;
        int expected;
    };
    // The first 300 s away earn nothing, then one tile comes per 60 s. For 1200 s that is 900 / 60
    // = 15, so 5 becomes 20. 299 s give nothing, and the long absence and the start at 29 both
    // stop at the limit of 30.
    for (const Case c :
         {Case{1200, 5, 20}, Case{299, 5, 5}, Case{100000, 5, 30}, Case{1200, 29, 30}}) {
        MemoryPrefs prefs;
        prefs.SetInt(TileSpawner::kCountKey, c.count);
        prefs.SetLong(TileSpawner::kTimeKey, ticks(now - std::chrono::seconds(c.awaySeconds)));
        TileSpawner spawner(s, &prefs, now);
        EXPECT_EQ(spawner.GetCount(), c.expected) << c.awaySeconds << " s away from " << c.count;
        // The default of -1 tells a time cleared to 0 from a missing key. Clearing it keeps the
        // same absence from being paid twice.
        EXPECT_EQ(prefs.GetLong(TileSpawner::kTimeKey, -1), 0) << "the stored time is cleared";
    }

    // A computer side's spawner leaves the player's keys alone.
    MemoryPrefs prefs;
    prefs.SetInt(TileSpawner::kCountKey, 7);
    prefs.SetLong(TileSpawner::kTimeKey, ticks(now - std::chrono::seconds(1200)));
    // With no store the spawner begins at its default count and lives in memory, and SaveOnExit
    // has nowhere to write.
    TileSpawner memory(s, nullptr, now);
    memory.Begin();
    memory.Stop();
    memory.SaveOnExit(now);
    EXPECT_EQ(memory.GetCount(), TileSpawner::kDefaultCount);
    EXPECT_EQ(prefs.GetInt(TileSpawner::kCountKey, 0), 7);
    EXPECT_NE(prefs.GetLong(TileSpawner::kTimeKey, 0), 0);

    // A bonus adds 0.2 s of progress; at the limit nothing happens.
    ScriptedRandom random;
    s.deathBonusChance = 50.0f;
    TileSpawner bonus(s, nullptr, now);
    int fired = 0;
    auto sub = bonus.GetBonusObservable().Subscribe([&](eng::rx::Unit) { ++fired; });
    // A roll of 10 against a chance of 50 passes. A second roll would find the script empty,
    // answer 100 and fail.
    random.script = {10.0f};
    bonus.OnMonsterDeath(random);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(bonus.GetProgress() * 60.0f, 0.2f, 1e-4f);

    // A refill time of 0 (missing upgrade row) refills nothing instead of dividing by 0.
    s.refillTime = 0.0f;
    TileSpawner none(s, nullptr, now);
    none.Begin();
    // 60 s in all, which would have given one tile at the earlier refill time.
    for (int i = 0; i < 600; ++i) none.Tick(0.1f, 1.0f, 1.0f);
    EXPECT_EQ(none.GetCount(), TileSpawner::kDefaultCount);
}

TEST_F(BattleParts, StageProgressValuesEventsAndBossSlots) {
    StageGroupProgress stage(db(), 1, 3, GameDefine::MapType::Story);
    EXPECT_EQ(stage.GetClearCoin(0.0f, 0, 0.0f, 0, 0.0f) % 10, 0);
    EXPECT_GE(stage.GetStartEvents().size(), 1u);
    // A number without a stage, in either position, is rejected on construction instead of giving
    // an empty stage.
    EXPECT_THROW(StageGroupProgress(db(), 1, 99, GameDefine::MapType::Story),
                 std::invalid_argument);
    EXPECT_THROW(StageGroupProgress(db(), 77, 1, GameDefine::MapType::Story),
                 std::invalid_argument);

    AutoGenerated::DB::MapMaster map{};
    map.Zako1 = "z1";
    map.LastBoss1st = "last1";
    map.LastBoss2nd = "last2";
    // Difficulty 5 takes the first last boss and 6 the second. The mid boss was left blank in this
    // row and resolves to Zako1.
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 5, GameDefine::EnemySlot::BOSS_LAST), "last1");
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 6, GameDefine::EnemySlot::BOSS_LAST), "last2");
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 6, GameDefine::EnemySlot::BOSS_MID), "z1");

    AutoGenerated::DB::StageEventMaster row{};
    // The two conditions are alternatives. An HP of 0.5 meets the first, limit included; 0.6 with
    // no monsters meets neither; 0.9 fails on HP but holds through the counts 5 and 2.
    row.Condition = "HP_UNDER";
    row.ConditionValue = 50;
    row.Condition2 = "COUNT_OVER";
    row.ConditionValue2 = 3;
    row.ReuseCount = 1;
    StageEventInstance event(db(), nullptr, 1, row, 1);
    struct Case {
        float hp;
        int own, other;
        bool holds;
    };
    for (const Case c : {Case{0.5f, 0, 0, true}, Case{0.6f, 0, 0, false}, Case{0.9f, 5, 2, true}})
        EXPECT_EQ(event.CheckConditions(c.hp, 0, c.own, c.other, 1, 0), c.holds) << c.hp;
    EXPECT_TRUE(event.CanReuse());
    event.MarkUsed();
    EXPECT_FALSE(event.CanReuse()) << "ReuseCount 1: one run";
    // Zero means no limit on the number of runs, not no runs.
    row.ReuseCount = 0;
    StageEventInstance unlimited(db(), nullptr, 1, row, 1);
    for (int i = 0; i < 5; ++i) unlimited.MarkUsed();
    EXPECT_TRUE(unlimited.CanReuse());
    EXPECT_TRUE(unlimited.IsReady()) << "CoolTime 0: always ready";

    // Cool time 5: ready at once, then 5 s after each use; the first ready event is picked.
    row.CoolTime = 5;
    std::vector<StageEventInstance> list;
    list.emplace_back(db(), nullptr, 1, row, 1);
    list.emplace_back(db(), nullptr, 1, row, 1);
    ASSERT_TRUE(list[0].IsReady());
    // The result points into the list, so the list must not grow while it is in use. Picking also
    // marks the event as running.
    EXPECT_EQ(StageGroupProgress::PickEvent(list, 0.4f, 0, 0, 0, 1, 0), &list[0]);
    EXPECT_EQ(StageGroupProgress::PickEvent(list, 0.4f, 0, 0, 0, 1, 0), &list[1])
        << "a running event is not picked again";
    // The first event is no longer running but has started its 5 s cool time, while the second
    // still runs. Neither can be picked, hence the null below.
    list[0].MarkUsed();
    list[0].ClearRunning();
    EXPECT_EQ(StageGroupProgress::PickEvent(list, 0.4f, 0, 0, 0, 1, 0), nullptr);
    // 4.9 s are not enough; the further 0.1 s completes the 5 s.
    list[0].Tick(4.9f);
    EXPECT_FALSE(list[0].IsReady());
    list[0].Tick(0.1f);
    EXPECT_EQ(StageGroupProgress::PickEvent(list, 0.4f, 0, 0, 0, 1, 0), &list[0]);
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

TEST_F(BattleParts, SpeedFactorBoostsTheBoardQueueAndEndsTheBoostAtOne) {
    auto* bar = eng::GameObject::Create("queue");
    SummonOrderQueue queue(player, bar->transform(), 50.0f);
    auto entry = player->GetMonsterEntries()[0];
    entry->GetOwnedMonster()->SetSummonCost(10.0f, entry->GetOwnedMonster()->GetCost());
    queue.AddOrder(entry->GetOwnedMonster()->GetMonsterIndex(), SummonOrigin::BoardStart);
    queue.Run();
    // Set while the queue is running; the frames that follow have to carry it to the token.
    queue.SetSpeedFactor(2.0f);
    std::vector<float> at;
    auto sub = player->GetMonsterManager()->GetSpawnObservable().Subscribe(
        [&](GoMonster*) { at.push_back(battle->LevelTime()); });
    const float start = battle->LevelTime();
    const auto frame = [&] {
        queue.TickAnimations(1.0f / 60.0f);
        queue.Tick(1.0f / 60.0f);
        battle->Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 60; ++i) frame();
    ASSERT_EQ(queue.TokenCount(), 1);
    EXPECT_TRUE(queue.Token(0)->IsBoosted());
    // Clears the boost without waiting for a frame. No time passes before the factor goes back to
    // 2, so the total below is not affected.
    queue.SetSpeedFactor(1.0f);
    EXPECT_FALSE(queue.Token(0)->IsBoosted()) << "back to 1: every boost is off";
    queue.SetSpeedFactor(2.0f);
    for (int i = 0; i < 60 * 6; ++i) frame();
    ASSERT_EQ(at.size(), 1u);
    // One second before the switch and about four after it, each counted twice, fill the 10 s.
    EXPECT_NEAR(at[0] - start, 5.0f, 0.1f) << "10 s of summon time at twice the speed";
}

// Every missile of a frame asks an effect tower for its point, which is kept between
// changes: it still follows the float frame by frame, a hit's shake at once, a new base.
TEST_F(BattleParts, EffectTowerPointFollowsTheFloatTheShakeAndANewBase) {
    GoMonster* tower = enemy->GetLeaderMonster();
    // The large HP keeps the tower standing through the hit and the steps below.
    tower->SetEffectMode(100000000);
    const eng::Vector3 start = tower->GetCenterPosition();
    EXPECT_EQ(tower->GetPositoin(GameDefine::EffectAnchor::TOP), start)
        << "every anchor is the effect's point";
    // Still within the first second, in which the float only rises, so both checks can expect a
    // higher y.
    battle->Step(0.25f);
    const eng::Vector3 floated = tower->GetCenterPosition();
    EXPECT_GT(floated.y, start.y) << "the float rises over its first second";
    battle->Step(0.25f);
    EXPECT_GT(tower->GetCenterPosition().y, floated.y);
    const eng::Vector3 before = tower->GetCenterPosition();
    // No step follows before the point is read again, so a kept point has to be thrown away by the
    // hit itself.
    tower->Damaged(GameDefine::AttackRangeType::MELEE, GameDefine::DamageType::PHYSICAL, 1, false);
    EXPECT_NE(tower->GetCenterPosition(), before) << "the shake moves it before the next frame";
    Run(1.0f);  // the shake ends, the float starts again from the base
    tower->SetPosition(tower->GetPosition() + eng::Vector3(100, 0, 0));
    // Read after the tower has been moved, and still the old point: moving the actor alone does
    // not move the effect. SetEffectMode takes the new base, which is why x grows by 100 just
    // then.
    const eng::Vector3 old = tower->GetCenterPosition();
    tower->SetEffectMode(100000000);
    EXPECT_NEAR(tower->GetCenterPosition().x, old.x + 100.0f, 1e-3f) << "a new base";
}

TEST_F(BattleParts, VirtualSchedulerPauseLetsTheRunningOrderFinishOnly) {
    player->GetLeaderMonster()->SetEffectMode(100000000);  // the wolves must not end it
    VirtualSummonScheduler scheduler(enemy, 50.0f);
    const int index = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetMonsterIndex();
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    // A different origin makes a second order, which the pause has to hold back.
    scheduler.AddOrder(index, SummonOrigin::Hero);
    scheduler.Run();
    int spawns = 0;
    auto sub =
        enemy->GetMonsterManager()->GetSpawnObservable().Subscribe([&](GoMonster*) { ++spawns; });
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scheduler.Tick(1.0f / 60.0f);
            battle->Step(1.0f / 60.0f);
        }
    };
    // One frame at a time, so the pause falls right after the first summon, while the order still
    // has its second one to come.
    for (int i = 0; i < 60 * 60 && spawns == 0; ++i) frames(1);
    ASSERT_EQ(spawns, 1);
    scheduler.Pause();
    // A full minute, so that a waiting order which ignored the pause would have time to appear.
    frames(60 * 60);
    EXPECT_EQ(spawns, 2) << "the running order's second summon still comes, the next order waits";
    EXPECT_EQ(scheduler.GetQueuedCount(), 1);
    scheduler.Resume();
    frames(60 * 60);
    EXPECT_EQ(spawns, 3);
}

TEST(TileSpawnerLimits, AtTheLimitNothingChangesAndTheLimitFollowsTheUpgrades) {
    TileSpawnerSettings s;
    // The spawner starts with its default count, so this limit makes it full from the beginning.
    s.maxCount = TileSpawner::kDefaultCount;
    s.refillTime = 60.0f;
    s.deathBonusChance = 100.0f;
    TileSpawner spawner(s, nullptr, Util::DateTime{});
    spawner.Begin();
    int bonuses = 0;
    auto sub = spawner.GetBonusObservable().Subscribe([&](eng::rx::Unit) { ++bonuses; });
    BattleRandom random(3);
    spawner.OnMonsterDeath(random);
    // Time for two refills. None may be given or saved up as progress, or a later rise of the
    // limit would pay out at once.
    spawner.Tick(120.0f, 1.0f, 1.0f);
    spawner.AddTime(30.0f);
    EXPECT_EQ(bonuses, 0);
    EXPECT_EQ(spawner.GetCount(), TileSpawner::kDefaultCount);
    EXPECT_FLOAT_EQ(spawner.GetProgress(), 0.0f);

    s.maxCount = 8;
    spawner.Refresh(s);
    // Slightly more than one refill time, so exactly one tile is added.
    spawner.Tick(61.0f, 1.0f, 1.0f);
    EXPECT_EQ(spawner.GetCount(), TileSpawner::kDefaultCount + 1) << "a raised limit refills";
    // The same time with a last argument of 0.5 instead of 1 adds no tile.
    spawner.Tick(61.0f, 1.0f, 0.5f);
    EXPECT_EQ(spawner.GetCount(), TileSpawner::kDefaultCount + 1) << "a slowed game refills not";
    // Below the tiles already held. Refresh takes none away.
    s.maxCount = 3;
    spawner.Refresh(s);
    EXPECT_EQ(spawner.GetCount(), TileSpawner::kDefaultCount + 1) << "a lowered limit keeps";
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

// Gives the run a resources root, so actors, missiles and order tokens are copied from the game's
// templates. Both teams are empty, which leaves just the towers until a test spawns something.
class LaneOnAssets : public LaneTest {
  protected:
    LaneOnAssets() : LaneTest(BREVIK_SOURCE_DIR "/assets/Resources") {}
    void SetUp() override { MakeBattle(3, {}, {}, false); }
};

TEST_F(LaneOnAssets, ActorsAreCopiesOfTheBattleTemplate) {
    GoMonster* goblin = Spawn(player, "mon_goblin");
    ASSERT_NE(goblin, nullptr);
    // The tower goes through the same checks as a spawned monster, so both have to come from the
    // same template.
    for (GoMonster* m : {goblin, player->GetLeaderMonster()}) {
        eng::GameObject* object = m->gameObject();
        EXPECT_EQ(object->name(), "GoMonster");
        ASSERT_GE(object->childCount(), 2);
        EXPECT_EQ(object->GetChildObject(0)->name(), "body");
        EXPECT_EQ(object->GetChildObject(1)->name(), "hp_bar");
        // The template may already carry the component; adding one blindly to the copy would make
        // two.
        EXPECT_EQ(object->GetComponents<GoMonster>().size(), 1u);
    }
    EXPECT_TRUE(goblin->gameObject()->activeInHierarchy());

    GoMissile* arrow = battle->missile().Spawn("arrow", GameDefine::MissileMoveType::Linear, {});
    EXPECT_EQ(arrow->gameObject()->name(), "Missile/arrow");
    ASSERT_EQ(arrow->gameObject()->childCount(), 1) << "a copy of the template";
    EXPECT_EQ(arrow->gameObject()->GetChildObject(0)->name(), "sprite");
    EXPECT_EQ(arrow->gameObject()->GetComponents<GoMissile>().size(), 1u);

    auto* bar = eng::GameObject::Create("queue");
    SummonOrderQueue queue(player, bar->transform(), 50.0f);
    // The index belongs to no team entry, as the teams are empty, and a token is made all the
    // same.
    queue.AddOrder(7, SummonOrigin::BoardStart);
    ASSERT_EQ(queue.TokenCount(), 1);
    eng::GameObject* token = queue.Token(0)->gameObject();
    EXPECT_EQ(token->name(), "summon_order");
    ASSERT_EQ(token->childCount(), 6);
    // Checks the position as well as the name, so adding or reordering children in the token
    // template shows up here.
    EXPECT_EQ(token->GetChildObject(4)->name(), "fx_boost");
}

}  // namespace
}  // namespace Brevik::testing
