/*
 * Sets up a battle that a test can step by hand. SampleDataTest opens the master data, then
 * LaneTest::MakeBattle configures a BattleMain, builds two FixtureSide objects, hands them over
 * and begins the battle. The battle owns the sides from then on, and the player and enemy pointers
 * kept by the fixture are plain views of them. Run and Step move time, while Spawn puts a monster
 * on the lane without touching the souls. The public flags of a side change how its tower behaves
 * and whether it can still summon.
 */
#pragma once
// A battle over the built sample content: a BattleMain on a scene object and two small
// sides with a team of sample monsters, towers standing at -500 and +500. Each fixture side
// summons its team in turn whenever its gauge pays the next monster.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/battle_main.h"
#include "battle/battle_random.h"
#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/virtual_summon_scheduler.h"
#include "battle_view/go_monster.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "platform/core/game_object.h"
#include "platform/settings/settings.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik::testing {

// Percent() answers from a script (100 once it runs out: only certain rolls pass).
class ScriptedRandom : public BattleRandom {
  public:
    // Uses up one entry per call, so script {10} answers 10 once and 100 from then on. Other draws
    // are left to BattleRandom.
    float Percent() override {
        if (script.empty()) return 100.0f;
        const float v = script.front();
        script.pop_front();
        return v;
    }
    std::deque<float> script;
};

class FixtureSide final : public BattleSideController {
  public:
    // The battle must be configured first, because its database is read here. The uid counts from
    // 1 for each side, so it is unique within a team but not across the two sides.
    FixtureSide(BattleMain& battle, eng::Vector3 root, std::vector<std::string> team,
                bool autoSummon, int level = 10)
        : BattleSideController(battle, root), autoSummon_(autoSummon) {
        const auto& db = battle.Database();
        std::int64_t uid = 1;
        for (const auto& id : team)
            team_.push_back(std::make_shared<MonsterSaveEntry>(db, uid++, id, level, 0, 0));
        Setup(std::make_unique<SoulSystem>(db, TreasureProgressSummary{}, 1, 1, 1, 0),
              std::make_unique<VirtualSummonScheduler>(this, 50.0f),
              std::make_unique<MonsterManager>(this, battle),
              std::make_shared<OwnedMonster>(db, "mon_golem", 1, 0, 0));
    }

    int GetTreasurePointSum(TreasureKind) const override { return 0; }
    float GetTreasureRateSum(TreasureKind) const override { return 0.0f; }
    int ApplyTreasureBonus(TreasureKind, int) const override { return 0; }
    // Returns false for an index outside the team, for a price the gauge cannot pay and for a
    // spawn that gives no monster. Tick relies on this answer to decide whether to move on.
    bool SummonSlot(int index) override {
        if (index < 0 || index >= static_cast<int>(team_.size())) return false;
        const auto& monster = team_[static_cast<std::size_t>(index)]->GetOwnedMonster();
        if (!GetSoulSystem()->TrySpend(monster->GetCost())) return false;
        return GetMonsterManager()->SpawnMonster(monster, GameDefine::SummonOrigin::BoardStart,
                                                 1.0f, false) != nullptr;
    }
    // The base call creates the tower, so the effect mode can be set only after it. The flags must
    // be final before the tower is spawned.
    void SpawnTower(bool bossMode) override {
        BattleSideController::SpawnTower(bossMode);
        if (auto* tower = GetLeaderMonster(); tower && effectTower) tower->SetEffectMode(towerHp);
    }
    void OnTowerDestroyed() override {
        ++towerDestroyedCalls;
        // Noted before the battle is told of its end, so a test can tell a fallen tower from a
        // decision made while it still stood.
        towerStoodAtEnd = GetLeaderMonster() && !GetLeaderMonster()->IsDie();
        if (Battle().IsPlayer(this))
            Battle().GameOver();
        else
            Battle().GameClear();
        BattleSideController::OnTowerDestroyed();
    }
    std::shared_ptr<MonsterSaveEntry> FindMonsterEntry(int monsterIndex) const override {
        for (const auto& e : team_)
            if (e->GetOwnedMonster()->GetMonsterIndex() == monsterIndex) return e;
        return nullptr;
    }
    std::vector<std::shared_ptr<MonsterSaveEntry>> GetMonsterEntries() const override {
        return team_;
    }
    const std::vector<PlayerEquipItem>& GetEquipments() const override { return equipment_; }
    bool IsEnemyStageSide() const override { return enemyStage; }
    // The flag can only force a yes. When it is false the base class still decides, so a waiting
    // order counts as being able to summon.
    bool CanStillSummon() const override {
        return canSummon || BattleSideController::CanStillSummon();
    }
    // At most one summon per tick. next_ moves only after a success, so a side short of souls
    // waits for the same monster instead of skipping to a cheaper one; a team of three goes 0, 1,
    // 2, 0. The empty check also keeps the modulo from dividing by zero.
    void Tick(float dt) override {
        BattleSideController::Tick(dt);
        if (!autoSummon_ || Battle().isGameEnd() || team_.empty()) return;
        if (SummonSlot(next_)) next_ = (next_ + 1) % static_cast<int>(team_.size());
    }

    int towerDestroyedCalls = 0;
    bool towerStoodAtEnd = false;
    int towerHp = 3000;
    bool canSummon = false;
    // An enemy stage's tower: no tower effect, so it may turn into a fighting boss.
    bool enemyStage = false;
    bool effectTower = true;

  private:
    std::vector<std::shared_ptr<MonsterSaveEntry>> team_;
    std::vector<PlayerEquipItem> equipment_;
    bool autoSummon_;
    int next_ = 0;
};

// The sample content's data files, as built.
class SampleDataTest : public ::testing::Test {
  protected:
    // With a resources root, the game's templates load from it.
    explicit SampleDataTest(std::filesystem::path resources = {})
        : run(BREVIK_BINARY_DIR "/StreamingAssets", std::move(resources)) {
        // The settings are put in place before Open, so they are already there for anything that
        // reads them on the way.
        GameSettings::Current().Use(
            eng::Settings(nlohmann::json{{"docdb", {{"password", "Kv9Ba7Zx8Vc8Mi0E"}}}}));
        GameContext::MasterDatabase().Open();
    }
    const MasterDatabase& db() const { return GameContext::MasterDatabase(); }

    DataRun run;
};

class LaneTest : public SampleDataTest {
  protected:
    LaneTest() = default;
    explicit LaneTest(std::filesystem::path resources) : SampleDataTest(std::move(resources)) {}
    BattleMain& MakeBattle(int seed, std::vector<std::string> playerTeam,
                           std::vector<std::string> enemyTeam, bool autoSummon,
                           GameDefine::BattleMode mode = GameDefine::BattleMode::NORMAL,
                           bool enemyStage = false) {
        auto* object = eng::GameObject::Create("main_behaviour");
        battle = object->AddComponent<BattleMain>();
        // Must come before the sides are built, since their constructors read the battle's
        // database.
        battle->Configure(db(), seed, mode);
        auto p = std::make_unique<FixtureSide>(*battle, eng::Vector3(-500, 0, 0),
                                               std::move(playerTeam), autoSummon);
        auto e = std::make_unique<FixtureSide>(*battle, eng::Vector3(500, 0, 0),
                                               std::move(enemyTeam), autoSummon);
        // Taken before the move below, after which p and e are empty.
        player = p.get();
        enemy = e.get();
        enemy->enemyStage = enemyStage;
        // Set before SetSides and BeginBattle, so the enemy tower starts in the right mode. An
        // enemy stage gets no tower effect.
        enemy->effectTower = !enemyStage;
        battle->SetSides(std::move(p), std::move(e));
        battle->BeginBattle();
        return *battle;
    }
    // Goes straight to the monster manager, so no souls are spent and the monster need not be in
    // the team. The result is null when the spawn is refused, as after the end of the battle.
    GoMonster* Spawn(FixtureSide* side, const std::string& id, int level = 10) {
        auto monster = std::make_shared<OwnedMonster>(db(), id, level, 0, 0);
        return side->GetMonsterManager()->SpawnMonster(
            monster, GameDefine::SummonOrigin::BoardStart, 1.0f, false);
    }
    // Steps the battle directly and rounds to whole frames: 19.5 s is 1170 steps.
    void Run(float seconds, float step = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / step + 0.5f);
        for (int i = 0; i < frames; ++i) battle->Step(step);
    }

    BattleMain* battle = nullptr;
    FixtureSide* player = nullptr;
    FixtureSide* enemy = nullptr;
};

}  // namespace Brevik::testing
