// Monster manager, attack loop, souls, summon schedulers, tile spawner and stage progress.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/monster_attack_loop.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_order_queue.h"
#include "battle/tile_spawner.h"
#include "battle_view/go_summon_order.h"
#include "data/prefs_store.h"
#include "foundation/util/date_time.h"
#include "player/monster_save_entry.h"

namespace Brevik::testing {
namespace {

using GameDefine::SummonOrigin;

class BattleParts : public LaneTest {
  protected:
    void SetUp() override { MakeBattle(3, {"mon_goblin", "mon_archer"}, {"mon_wolf"}, false); }
};

TEST_F(BattleParts, TemplatesAreKeyedByResourceAndScale) {
    auto* manager = player->GetMonsterManager();
    auto goblin = std::make_shared<OwnedMonster>(db(), "mon_goblin", 5, 0, 0);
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
    GoMonster* goblin = Spawn(player, "mon_wolf");  // the pack reaches SPEED monsters
    const auto received = [&](GoMonster* m) {
        int n = 0;
        for (const auto& i : m->passive().Instances())
            if (i->SourceId() == wolf->GetInstanceID()) ++n;
        return n;
    };
    EXPECT_GT(received(goblin), 0) << "a newcomer gets the lasting team passives already there";
    wolf->ForceDie();
    EXPECT_EQ(received(goblin), 0) << "gone with their source";
}

TEST_F(BattleParts, FrontMonsterAfterADeathAndKillCounts) {
    GoMonster* a = Spawn(player, "mon_goblin");
    GoMonster* b = Spawn(player, "mon_goblin");
    a->SetPosition(a->GetPosition() + eng::Vector3(300, 0, 0));
    b->SetPosition(b->GetPosition() + eng::Vector3(200, 0, 0));
    auto* manager = player->GetMonsterManager();
    battle->Step(0.001f);  // front tracking
    EXPECT_EQ(manager->GetFrontMonster(), a);
    a->ForceDie();
    EXPECT_EQ(manager->GetFrontMonster(), b);
    b->ForceDie();
    EXPECT_EQ(manager->GetFrontMonster(), player->GetLeaderMonster()) << "only the tower left";
    EXPECT_EQ(manager->KillCount(), 0) << "a death on the local side counts nothing";
    int kills = 0;
    battle->SetKillCounter([&] { ++kills; });
    Spawn(enemy, "mon_wolf")->ForceDie();
    EXPECT_EQ(enemy->GetMonsterManager()->KillCount(), 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(BattleParts, NothingSpawnsOrEndsTwiceAfterTheEnd) {
    enemy->GetLeaderMonster()->ForceDie();
    EXPECT_TRUE(battle->isGameEnd());
    EXPECT_EQ(enemy->towerDestroyedCalls, 1);
    EXPECT_EQ(Spawn(player, "mon_goblin"), nullptr);
    player->GetLeaderMonster()->ForceDie();
    EXPECT_EQ(player->towerDestroyedCalls, 0) << "the first ending wins";
}

TEST_F(BattleParts, AttackLoopActsAtOnceStopsWhenStunnedAndWalksPastItsTower) {
    GoMonster* goblin = Spawn(player, "mon_goblin");
    GoMonster* wolf = Spawn(enemy, "mon_wolf");
    wolf->Stop();
    goblin->SetPosition({0, 0, 0});
    wolf->SetPosition({goblin->GetFrontPosition().x + 10.0f + 20.0f, 0, 0});
    battle->Step(0.001f);  // front tracking of both sides
    ASSERT_TRUE(goblin->IsInMonsterByAttackRange());
    EXPECT_EQ(goblin->ActionCount(), 0);
    battle->Step(1.0f / 60.0f);
    EXPECT_EQ(goblin->ActionCount(), 1) << "a fresh monster in reach acts in that frame";

    GoMonster* stunned = Spawn(player, "mon_goblin");
    stunned->SetPosition(goblin->GetPosition());
    stunned->Stun(1.0f);
    const float x = stunned->GetPosition().x;
    battle->Step(0.1f);
    EXPECT_EQ(stunned->ActionCount(), 0);
    EXPECT_EQ(stunned->GetPosition().x, x) << "a stunned monster neither walks nor acts";

    GoMonster* behind = Spawn(player, "mon_goblin");
    behind->SetPosition(player->GetLeaderMonster()->GetBackPosition() - eng::Vector3(100, 0, 0));
    ASSERT_TRUE(behind->IsTowerBehind());
    const float bx = behind->GetPosition().x;
    battle->Step(0.1f);
    EXPECT_GT(behind->GetPosition().x, bx) << "its own tower ahead: it walks";
}

TEST_F(BattleParts, SoulGaugeFillsPaysAndLevels) {
    SoulSystem souls(db(), TreasureProgressSummary{}, 1, 1, 1, 0);
    souls.Begin();
    const int max = souls.GetMaxSouls();
    for (int i = 0; i < 60 * 600; ++i) souls.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(souls.GetSouls(), static_cast<float>(max));
    souls.SetSouls(29.9f);
    EXPECT_FALSE(souls.TrySpend(30));
    souls.SetSouls(30.0f);
    EXPECT_TRUE(souls.TrySpend(30));
    EXPECT_FLOAT_EQ(souls.GetSouls(), 0.0f);
    souls.AddSouls(max * 3);
    EXPECT_FLOAT_EQ(souls.GetSouls(), static_cast<float>(souls.GetMaxSouls()));
    while (souls.LevelUp()) souls.AddSouls(100000);
    EXPECT_EQ(souls.GetLevel(), SoulSystem::kLevels);
    souls.AddSouls(100000);
    EXPECT_FALSE(souls.CanLevelUp());

    // A level the table lacks uses the nearest below (no crash, as a peer's profile may
    // carry any level).
    SoulSystem peer(db(), TreasureProgressSummary{}, 999, 999, 1, 0);
    EXPECT_GT(peer.GetMaxSouls(), 0);
}

TEST_F(BattleParts, VirtualSchedulerTimesAndStacksOrders) {
    VirtualSummonScheduler scheduler(enemy, 50.0f);
    const int index = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetMonsterIndex();
    const float time = enemy->GetMonsterEntries()[0]->GetOwnedMonster()->GetSummonCooldown();
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    scheduler.AddOrder(index, SummonOrigin::BoardStart);
    scheduler.AddOrder(index, SummonOrigin::Hero);
    EXPECT_EQ(scheduler.Orders().size(), 2u);
    EXPECT_EQ(scheduler.GetQueuedCount(), 3);
    scheduler.AddOrderFrom(index, {}, SummonOrigin::BoardStart);
    EXPECT_EQ(scheduler.GetQueuedCount(), 3);
    scheduler.Run();
    std::vector<float> at;
    auto sub = enemy->GetMonsterManager()->GetSpawnObservable().Subscribe(
        [&](GoMonster*) { at.push_back(battle->LevelTime()); });
    const float start = battle->LevelTime();
    for (int i = 0; i < 60 * 30; ++i) {
        scheduler.Tick(1.0f / 60.0f);
        battle->Step(1.0f / 60.0f);
    }
    ASSERT_GE(at.size(), 2u);
    EXPECT_NEAR(at[0] - start, time, 0.05f);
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
    for (int i = 0; i < 60 * 25; ++i) {
        queue.TickAnimations(1.0f / 60.0f);
        queue.Tick(1.0f / 60.0f);
        battle->Step(1.0f / 60.0f);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0] - start, 10.0f, 0.1f);
    EXPECT_NEAR(at[1] - start, 15.0f, 0.1f);
    EXPECT_NEAR(at[2] - start, 20.0f, 0.1f);
    EXPECT_EQ(queue.TokenCount(), 0);

    // Priorities: B then C tapped; B is picked; a second tap closes the gap.
    queue.Pause();
    auto second = player->GetMonsterEntries()[1]->GetOwnedMonster()->GetMonsterIndex();
    queue.AddOrder(index, SummonOrigin::BoardStart);
    queue.AddOrder(second, SummonOrigin::BoardStart);
    queue.AddOrder(index, SummonOrigin::Hero);
    GoSummonOrder* b = queue.Token(1);
    GoSummonOrder* c = queue.Token(2);
    b->Tap();
    c->Tap();
    EXPECT_EQ(b->piriorityIndex(), 1);
    EXPECT_EQ(c->piriorityIndex(), 2);
    EXPECT_EQ(queue.PickNextOrder(), b);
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

class MemoryPrefs final : public IPrefsStore {
  public:
    bool SetBool(std::string_view k, bool v) override { return Put(k, v ? 1 : 0); }
    bool SetInt(std::string_view k, int v) override { return Put(k, v); }
    bool SetFloat(std::string_view k, float v) override {
        return Put(k, static_cast<std::int64_t>(v));
    }
    bool SetLong(std::string_view k, std::int64_t v) override { return Put(k, v); }
    bool GetBool(std::string_view k) const override { return Get(k, 0) != 0; }
    int GetInt(std::string_view k, int d) const override { return static_cast<int>(Get(k, d)); }
    float GetFloat(std::string_view k, float d) const override {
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
    for (const Case c :
         {Case{1200, 5, 20}, Case{299, 5, 5}, Case{100000, 5, 30}, Case{1200, 29, 30}}) {
        MemoryPrefs prefs;
        prefs.SetInt(TileSpawner::kCountKey, c.count);
        prefs.SetLong(TileSpawner::kTimeKey, ticks(now - std::chrono::seconds(c.awaySeconds)));
        TileSpawner spawner(s, &prefs, now);
        EXPECT_EQ(spawner.GetCount(), c.expected) << c.awaySeconds << " s away from " << c.count;
        EXPECT_EQ(prefs.GetLong(TileSpawner::kTimeKey, -1), 0) << "the stored time is cleared";
    }

    // A computer side's spawner leaves the player's keys alone.
    MemoryPrefs prefs;
    prefs.SetInt(TileSpawner::kCountKey, 7);
    prefs.SetLong(TileSpawner::kTimeKey, ticks(now - std::chrono::seconds(1200)));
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
    random.script = {10.0f};
    bonus.OnMonsterDeath(random);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(bonus.GetProgress() * 60.0f, 0.2f, 1e-4f);

    // A refill time of 0 (missing upgrade row) refills nothing instead of dividing by 0.
    s.refillTime = 0.0f;
    TileSpawner none(s, nullptr, now);
    none.Begin();
    for (int i = 0; i < 600; ++i) none.Tick(0.1f, 1.0f, 1.0f);
    EXPECT_EQ(none.GetCount(), TileSpawner::kDefaultCount);
}

TEST_F(BattleParts, StageProgressValuesEventsAndBossSlots) {
    StageGroupProgress stage(db(), 1, 3, GameDefine::MapType::Story);
    EXPECT_EQ(stage.GetClearCoin(0.0f, 0, 0.0f, 0, 0.0f) % 10, 0);
    EXPECT_GE(stage.GetStartEvents().size(), 1u);
    EXPECT_THROW(StageGroupProgress(db(), 1, 99, GameDefine::MapType::Story),
                 std::invalid_argument);
    EXPECT_THROW(StageGroupProgress(db(), 77, 1, GameDefine::MapType::Story),
                 std::invalid_argument);

    AutoGenerated::DB::MapMaster map{};
    map.Zako1 = "z1";
    map.LastBoss1st = "last1";
    map.LastBoss2nd = "last2";
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 5, GameDefine::EnemySlot::BOSS_LAST), "last1");
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 6, GameDefine::EnemySlot::BOSS_LAST), "last2");
    EXPECT_EQ(SummonEntry::ResolveMonsterId(map, 6, GameDefine::EnemySlot::BOSS_MID), "z1");

    AutoGenerated::DB::StageEventMaster row{};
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
    row.ReuseCount = 0;
    StageEventInstance unlimited(db(), nullptr, 1, row, 1);
    for (int i = 0; i < 5; ++i) unlimited.MarkUsed();
    EXPECT_TRUE(unlimited.CanReuse());
}

}  // namespace
}  // namespace Brevik::testing
