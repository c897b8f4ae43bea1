/*
 * Decides frame by frame whether a monster walks, waits or acts, by holding a timer against the
 * attack interval. Step starts an action, holds until the actor reports it over, then works out
 * how much of the next interval has already passed. The derived routine replaces this with a poll
 * that finishes once.
 */
#include "battle/monster_attack_loop.h"

#include "battle/battle_main.h"
#include "battle_view/go_monster.h"

namespace Brevik {

// Starting at a full interval lets the monster act in its first frame in range: 1.5 plus a
// positive dt exceeds 1.5.
MonsterAttackLoop::MonsterAttackLoop(GoMonster* monster)
    : monster_(monster), attackTimer_(monster->AttackSpeed()) {}

void MonsterAttackLoop::RefreshAttackTimer() {
    attackTimer_ = monster_->AttackSpeed();
    refreshed_ = true;
}

void MonsterAttackLoop::Step(float dt) {
    if (finished_) return;
    if (monster_->IsDie()) {
        finished_ = true;
        return;
    }
    BattleMain* battle = monster_->Battle();
    if (waitingAction_) {
        if (monster_->IsActionRunning()) return;
        waitingAction_ = false;
        if (refreshed_) {
            refreshed_ = false;  // a skill without damage: a full interval again
        } else {
            // Time spent acting counts towards the next interval: 0.4 s of 1.5 s leaves 1.1 s.
            // After a skill, a rate of 0.5 adds another 0.75 s, leaving 0.35 s.
            attackTimer_ = (battle ? battle->LevelTime() : 0.0f) - actionStart_;
            if (actionWasSkill_)
                attackTimer_ +=
                    actionInterval_ * (battle ? battle->Constants().skillDelayReduceRate : 1.0f);
        }
        return;  // the routine resumes in the next frame
    }
    if (monster_->IsStatusAttacked()) return;
    if (!monster_->IsInMonsterByAttackRange() || monster_->IsTowerBehind()) {
        monster_->Move(dt);
        return;
    }
    monster_->Idle();
    attackTimer_ += dt;
    const float interval = monster_->AttackSpeed();
    if (attackTimer_ > interval) {
        actionStart_ = battle ? battle->LevelTime() : 0.0f;
        actionWasSkill_ = monster_->IsCurrentTurnSkill();
        actionInterval_ = interval;
        // Cleared before Action, so a RefreshAttackTimer call made during the action is still seen
        // when it ends.
        refreshed_ = false;
        monster_->Action(interval);
        waitingAction_ = true;
    }
}

void MonsterBehaviourRoutine::Step(float dt) {
    if (finished_) return;
    BattleMain* battle = monster_->Battle();
    if (!started_) {
        started_ = true;
        changeTime_ = battle ? battle->Constants().bossModeAiChangeTime : 20;
    } else {
        wait_ -= dt;
        if (wait_ > 0.0f) return;
    }
    if (monster_->IsDie()) {
        finished_ = true;
        return;
    }
    const float distance = battle ? battle->Constants().bossModeChangeDistance : 200.0f;
    const float now = battle ? battle->gameTime() : 0.0f;
    if (!monster_->IsInMonsterByAttackRange(distance) && now < static_cast<float>(changeTime_)) {
        if (monster_->IsEffectMode()) {
            finished_ = true;
            return;
        }
        wait_ = 0.1f;
        return;
    }
    // Set before the call, because no member may be touched once this object is replaced.
    finished_ = true;
    if (!monster_->IsEffectMode()) monster_->ChangeBossMode();  // replaces this object
}

}  // namespace Brevik
