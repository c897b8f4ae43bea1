/*
 * Runs the parts of a battle side as one unit. Setup hands over the soul system, scheduler,
 * manager and tower record; SpawnTower needs the manager and the record, so it comes after that.
 * BeginBattle starts the parts, Tick advances the soul system and the scheduler, and StopBattle
 * halts the scheduler and the manager's routines. A part that is not set is skipped, so a
 * half-built side can still be driven.
 */
#include "battle/battle_side_controller.h"

#include <cmath>

#include "battle/battle_main.h"
#include "battle/monster_manager.h"
#include "battle/soul_system.h"
#include "battle/summon_scheduler.h"
#include "battle_view/go_monster.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

BattleSideController::BattleSideController(BattleMain& battle, eng::Vector3 root)
    : battle_(battle), root_(root) {}

BattleSideController::~BattleSideController() = default;

void BattleSideController::SetLeaderMonster(GoMonster* tower) {
    tower_ = tower;
}

void BattleSideController::SetSummonScheduler(std::unique_ptr<SummonScheduler> s) {
    scheduler_ = std::move(s);
}
void BattleSideController::SetMonsterManager(std::unique_ptr<MonsterManager> m) {
    manager_ = std::move(m);
}
void BattleSideController::SetSoulSystem(std::unique_ptr<SoulSystem> s) {
    soul_ = std::move(s);
}

void BattleSideController::Setup(std::unique_ptr<SoulSystem> soul,
                                 std::unique_ptr<SummonScheduler> scheduler,
                                 std::unique_ptr<MonsterManager> manager,
                                 std::shared_ptr<OwnedMonster> towerMonster) {
    soul_ = std::move(soul);
    scheduler_ = std::move(scheduler);
    manager_ = std::move(manager);
    towerMonster_ = std::move(towerMonster);
}

void BattleSideController::BeginBattle() {
    running_ = true;
    if (scheduler_) scheduler_->Run();
    if (soul_) soul_->Begin();
    if (manager_) manager_->BeginTracking();
}

void BattleSideController::StopBattle() {
    running_ = false;
    if (scheduler_) scheduler_->Stop();
    if (manager_) manager_->StopRoutines();
}

void BattleSideController::OnTowerDestroyed() {
    StopBattle();  // before the deaths, so no new summon starts while they die
    if (manager_) manager_->KillAll();
}

void BattleSideController::ResetForNextStage() {
    if (manager_) manager_->Clear();
    if (scheduler_) scheduler_->Stop();
}

void BattleSideController::SpawnTower(bool bossMode) {
    if (!manager_ || !towerMonster_) return;
    GoMonster* tower = manager_->SpawnTower(towerMonster_, root_, bossMode ? 1 : 0);
    // Stored even when null, so a failed spawn does not leave an earlier tower as the leader.
    tower_ = tower;
    if (!tower) return;
    tower->Stop();
    // The tower looks towards x = 0: a root at x 300 faces left, one at x -300 faces right, and so
    // does one at exactly 0.
    tower->SetDirection(root_.x > 0.0f ? GameDefine::Direction::LEFT
                                       : GameDefine::Direction::RIGHT);
}

bool BattleSideController::CanStillSummon() const {
    return scheduler_ && scheduler_->GetQueuedCount() > 0;
}

void BattleSideController::Tick(float dt) {
    if (soul_) soul_->Tick(dt);
    if (scheduler_) scheduler_->Tick(dt);
}

float BattleSideController::LaneDistance(eng::Vector3 a, eng::Vector3 b) {
    return std::fabs(a.x - b.x);
}

// With this side's tower at x -500, the other tower at 500 and its front at 200, the result is 300
// / 1000 = 0.3. The value is not clamped: a front that has passed this side's tower gives more
// than 1.
float BattleSideController::OtherFrontAdvanceRatio() const {
    GoMonster* tower = GetLeaderMonster();
    const BattleSideController* other = battle_.GetEnemyController(this);
    GoMonster* theirTower = other ? other->GetLeaderMonster() : nullptr;
    MonsterManager* theirs = other ? other->GetMonsterManager() : nullptr;
    GoMonster* front = theirs ? theirs->GetFrontMonster() : nullptr;
    if (!tower || !theirTower || !front) return 0.0f;
    const float lane = LaneDistance(tower->GetPosition(), theirTower->GetPosition());
    // Two towers at the same x would make the division below divide by zero.
    if (lane <= 0.0f) return 0.0f;
    return LaneDistance(theirTower->GetPosition(), front->GetFrontPosition()) / lane;
}

}  // namespace Brevik
