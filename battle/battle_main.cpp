/*
 * Runs a battle from its set-up to its end flag. Configure comes first: it creates the random
 * streams, the world root, the tower marks, the skill executor and the missiles that the rest
 * relies on. SetSides then places the two sides and BeginBattle starts them. Each frame Update
 * passes game time to Step, which moves the clocks, the waits, the sides, their actors, the hits
 * and the missiles in a fixed order. Endings meet in isGameEnd_, which stops the game clock on the
 * next Step.
 */
#include "battle/battle_main.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "battle/battle_auto_controller.h"
#include "battle/battle_camera.h"
#include "battle/battle_side_controller.h"
#include "battle/battle_skill_executor.h"
#include "battle/missile_manager.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/stage_group_progress.h"
#include "battle/summon_scheduler.h"
#include "battle_view/go_tile_spawn_button.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "platform/core/game_object.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {
// The scene's battle; set by Awake, cleared when that battle goes.
BattleMain* gInstance = nullptr;
}  // namespace

// Defined here because the header just forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
BattleMain::BattleMain() = default;

BattleMain::~BattleMain() {
    // A refused second battle also passes through here and must not clear the pointer of the one
    // that is running.
    if (gInstance == this) gInstance = nullptr;
    // The soul wiring and the screen's view of the side go before the sides they reach; the
    // screen parts that may outlive the driver let go of it first.
    if (auto* cam = camera_.get()) cam->SetTarget(nullptr);
    if (auto* a = auto_.get()) a->StopAllCoroutines();
    subscriptions_.clear();
    screen_.reset();
    // Sides go first: their actors may still reach the executor while they die.
    player_.reset();
    enemy_.reset();
}

BattleMain* BattleMain::Instance() {
    return gInstance;
}

bool BattleMain::FirstFaultInBattle(std::string key) {
    return gInstance == nullptr || gInstance->FirstFault(std::move(key));
}

void BattleMain::Awake() {
    if (gInstance && gInstance != this) {
        GameContext::Log()->error("a second BattleMain in the scene: removed");
        // Remembered so that a later Configure on this object can't claim the instance, even after
        // the first battle has gone.
        refused_ = true;
        eng::Object::Destroy(this);
        return;
    }
    gInstance = this;
}

void BattleMain::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
    if (!initialised_) return;
    // Leaving the battle scene, by whatever road: the board's charges and the time of leaving
    // are stored for the next battle; the button lets go of the spawner first.
    if (auto* button = tileButton_.get()) button->Init(nullptr, nullptr, nullptr);
    SaveTilesOnExit();
}

// The database is kept by pointer and must outlive the battle. A repeated call reuses the world
// root and towers but replaces the executor and the missile manager.
void BattleMain::Configure(const MasterDatabase& database, int seed, GameDefine::BattleMode mode) {
    database_ = &database;
    constants_ = BattleConstants::Read(database);
    mode_ = mode;
    random_.SetSeed(seed);
    // All three streams come from one seed but start apart, so an extra cosmetic draw doesn't
    // shift a rule's roll. Seed 1 gives 0x5bd1e994 here and 0x2c1b3c6c for the rewards, the same
    // on every run.
    cosmetic_.SetSeed(seed ^ 0x5bd1e995);
    rewards_.SetSeed(seed ^ 0x2c1b3c6d);
    // Covers a battle that is configured without Awake having run.
    if (!gInstance && !refused_) gInstance = this;
    if (!worldRoot_.get()) {
        worldRoot_ = eng::GameObject::Create("worldRoot");
        towerPlayer_ = eng::GameObject::Create("towerPlayerTrm", worldRoot_->transform());
        towerEnemy_ = eng::GameObject::Create("towerEnemyTrm", worldRoot_->transform());
    }
    battleFunc_ = std::make_unique<BattleSkillExecutor>(database, Random());
    missile_ = std::make_unique<MissileManager>(worldRoot_->transform());
}

// Null goes back to the battle's own stream. The executor was handed its source when it was built,
// so it has to be told of the change; a later Configure picks the override up through Random().
void BattleMain::SetRandom(BattleRandom* random) {
    randomOverride_ = random;
    if (battleFunc_) battleFunc_->SetRandom(Random());
}

// Needs the tower objects from Configure. A null side is accepted and leaves its tower mark where
// it was.
void BattleMain::SetSides(std::unique_ptr<BattleSideController> player,
                          std::unique_ptr<BattleSideController> enemy) {
    player_ = std::move(player);
    enemy_ = std::move(enemy);
    if (player_) towerPlayer_->transform()->SetPosition(player_->GetRoot());
    if (enemy_) towerEnemy_->transform()->SetPosition(enemy_->GetRoot());
}

void BattleMain::BeginBattle() {
    isGameEnd_ = false;
    // Both towers stand before either side begins, so neither starts against a side without one.
    if (player_) player_->SpawnTower(false);
    if (enemy_) enemy_->SpawnTower(mode_ == GameDefine::BattleMode::BOSS);
    if (player_) player_->BeginBattle();
    if (enemy_) enemy_->BeginBattle();
    SetGameTime(0.0f);
    StartGameTimeRoutine();
}

void BattleMain::Update() {
    auto& time = eng::Runtime::Current()->time();
    Step(time.deltaTime());
    if (!initialised_) return;
    // The play time counts real seconds for the whole scene, ended or not.
    playTimeReal_ += static_cast<double>(time.unscaledDeltaTime());
    // A loop, because one long frame can hold several seconds: with 0.2 s carried over, a 2.5 s
    // frame gives two ticks and leaves 0.7. Ticks are counted even while the user data isn't
    // loaded.
    while (playTimeReal_ >= 1.0) {
        playTimeReal_ -= 1.0;
        ++playTimeTicks_;
        auto& users = GameContext::UserDataManager();
        if (users.IsLoaded()) users.AddPlayTime();
    }
}

// A wait above 0 is running and 0 is idle. Setting it to exactly 0 at the end makes its action
// fire once: a 3 s wait stepped by 0.5 fires on the sixth call.
void BattleMain::StepRoutines(float dt) {
    if (pvpStartWait_ > 0.0f) {
        pvpStartWait_ -= dt;
        if (pvpStartWait_ <= 0.0f) {
            pvpStartWait_ = 0.0f;
            if (player_ && player_->GetSummonScheduler()) player_->GetSummonScheduler()->Resume();
            if (enemy_ && enemy_->GetSummonScheduler()) enemy_->GetSummonScheduler()->Resume();
            // Step advances the clock before it comes here, so a clock started now gets its first
            // time on the next Step.
            StartGameTimeRoutine();
        }
    }
    if (tipWait_ > 0.0f) {
        tipWait_ -= dt;
        if (tipWait_ <= 0.0f) {
            tipWait_ = 0.0f;
            // Without a stage or a map row the hook still runs, with map 0.
            const auto& map = stageInfo_ ? stageInfo_->GetMapIndex().GetMap() : nullptr;
            if (stageTipHook_) stageTipHook_(map ? map->MapId : 0);
        }
    }
    StepTransition(dt);
}

void BattleMain::Step(float dt) {
    // The executor exists once Configure has run; until then a frame does nothing.
    if (!battleFunc_) return;
    // This clock goes on after the ending, while the game clock below stops.
    AdvanceClock(levelClock_, levelTime_, dt);
    if (gameTimeRunning_) {
        if (isGameEnd_)
            gameTimeRunning_ = false;
        else
            AdvanceClock(gameClock_, gameTime_, dt);
    }
    StepRoutines(dt);
    // The order is part of the result: both sides roll on one rules stream, so swapping these
    // calls could change the battle a seed produces.
    if (player_) player_->Tick(dt);
    if (enemy_) enemy_->Tick(dt);
    if (player_ && player_->GetMonsterManager()) player_->GetMonsterManager()->Tick(dt);
    if (enemy_ && enemy_->GetMonsterManager()) enemy_->GetMonsterManager()->Tick(dt);
    // Deaths are not the only road to empty lanes: a side may never have summoned at all.
    if (mode_ == GameDefine::BattleMode::PVP && player_ && player_->GetMonsterManager())
        player_->GetMonsterManager()->EndIfPvpLanesEmpty();
    battleFunc_->Tick(dt);
    missile_->Tick(dt);
}

// With 600.06 exact and 600.00 shown the gap passes the 0.05 slack, and the shown time jumps to
// 600.06. It then adds up in float again from there until the next such gap.
void BattleMain::AdvanceClock(double& exact, float& shown, float dt) {
    exact += static_cast<double>(dt);
    shown += dt;
    if (std::fabs(static_cast<double>(shown) - exact) > kClockSlack)
        shown = static_cast<float>(exact);
}

// The flag and the outcome are set before the hook runs, so the hook can read them and an ending
// raised inside it is ignored.
void BattleMain::GameClear() {
    if (isGameEnd_) return;  // the first ending wins
    isGameEnd_ = true;
    outcome_ = true;
    if (endHook_) endHook_(true);
}

void BattleMain::GameOver() {
    if (isGameEnd_) return;
    isGameEnd_ = true;
    outcome_ = false;
    if (endHook_) endHook_(false);
}

void BattleMain::AddMonsterForSortOrder(const std::string& name) {
    auto it = sortOrderCounts_.find(name);
    if (it == sortOrderCounts_.end())
        sortOrderCounts_.emplace(name, 1);
    else
        ++it->second;
}

// A name not counted yet is stored with 0. The order wraps to stay within 0 to 29: a count of 31
// gives 1.
int BattleMain::GetSortOrderByMonster(const std::string& name) {
    auto it = sortOrderCounts_.find(name);
    if (it == sortOrderCounts_.end()) it = sortOrderCounts_.emplace(name, 0).first;
    return it->second % 30;
}

// Anything that isn't the player side, null included, is answered with the player side.
BattleSideController* BattleMain::GetEnemyController(const BattleSideController* side) const {
    return side == player_.get() ? enemy_.get() : player_.get();
}

MonsterManager* BattleMain::GetEnemyMonsterManager(const MonsterManager* manager) const {
    auto* p = player_ ? player_->GetMonsterManager() : nullptr;
    auto* e = enemy_ ? enemy_->GetMonsterManager() : nullptr;
    return manager == p ? e : p;
}

// Null is never the player here, even when the player has no manager and a bare comparison would
// match.
bool BattleMain::IsPlayer(const MonsterManager* manager) const {
    return player_ && manager && player_->GetMonsterManager() == manager;
}

bool BattleMain::IsPlayer(const BattleSideController* side) const {
    return side && side == player_.get();
}

// Null before Configure and after the object has been destroyed; the two tower getters follow the
// same rule.
eng::Transform* BattleMain::WorldRoot() const {
    return worldRoot_.get() ? worldRoot_->transform() : nullptr;
}
eng::Transform* BattleMain::towerPlayerTrm() const {
    return towerPlayer_.get() ? towerPlayer_->transform() : nullptr;
}
eng::Transform* BattleMain::towerEnemyTrm() const {
    return towerEnemy_.get() ? towerEnemy_->transform() : nullptr;
}

std::uint64_t BattleMain::StateHash() const {
    eng::StableHash hash;
    hash.Add(gameTime_).Add(isGameEnd_);
    // The sides go in a fixed order, as the hash depends on it; a missing side adds nothing.
    for (const auto* side : {player_.get(), enemy_.get()}) {
        if (!side) continue;
        if (auto* m = side->GetMonsterManager()) m->HashInto(hash);
        if (auto* s = side->GetSoulSystem()) hash.Add(s->GetSouls()).Add(s->GetLevel());
    }
    hash.Add(missile_ ? missile_->LiveCount() : 0);
    // The number of rule draws shows two runs drifting apart even while their lanes still look the
    // same. Cosmetic and reward draws are left out.
    hash.Add((randomOverride_ ? *randomOverride_ : random_).drawCount());
    return hash.value();
}

}  // namespace Brevik
