/*
 * Turns queued summon orders into spawns, one order at a time from the front of the deque.
 * AddOrder merges or appends, Tick feeds time to the front order alone, and SpawnOne trades one of
 * its count for a spawn request until the order is used up and popped. Tick does nothing until Run
 * has been called, and Stop leaves the queued orders in place for the next Run.
 */
#include "battle/virtual_summon_scheduler.h"

#include "battle/battle_side_controller.h"
#include "battle/monster_manager.h"
#include "player/monster_save_entry.h"
#include "player/owned_monster.h"

namespace Brevik {

VirtualSummonScheduler::VirtualSummonScheduler(BattleSideController* side, float sameSummonPercent)
    : side_(side), sameSummonPercent_(sameSummonPercent) {}

void VirtualSummonScheduler::Stop() {
    speedFactor_.Set(1.0f);
    running_ = false;
    phase_ = Phase::Waiting;
}

// Orders match on both monster and origin. A match only gains one count, keeping its place in the
// queue and the summon time read when it was first added.
void VirtualSummonScheduler::AddOrder(int monsterIndex, GameDefine::SummonOrigin origin) {
    for (auto& order : orders_) {
        if (order.GetMonsterIndex() == monsterIndex && order.GetSummonKind() == origin) {
            order.AddCount();
            return;
        }
    }
    const auto entry = side_->FindMonsterEntry(monsterIndex);
    // A monster that can't be found, or has no owned record, gives a time of 0, and the order is
    // still queued.
    const float time =
        entry && entry->GetOwnedMonster() ? entry->GetOwnedMonster()->GetSummonCooldown() : 0.0f;
    orders_.emplace_back(monsterIndex, time, origin, 1, 1.0f, sameSummonPercent_);
}

int VirtualSummonScheduler::GetQueuedCount() const {
    int n = 0;
    for (const auto& order : orders_) n += order.GetCount();
    return n;
}

void VirtualSummonScheduler::TickOrder(SummonOrderSlot& order, float dt) const {
    // The slot applies its own speed factor.
    order.Tick(dt * speedFactor_.Get());
}

void VirtualSummonScheduler::SpawnOne(SummonOrderSlot& order) {
    order.ResetElapsed();
    const auto entry = side_->FindMonsterEntry(order.GetMonsterIndex());
    if (entry && entry->GetOwnedMonster() && side_->GetMonsterManager())
        side_->GetMonsterManager()->SpawnMonster(entry->GetOwnedMonster(), order.GetSummonKind(),
                                                 1.0f, false);
    order.RemoveCount();  // a refused spawn still takes one from the count
}

// For a count of 3, the first spawn happens in Waiting and the other two in Children, then the
// phase is Done. The next call falls through to Waiting, so the following order gets that call's
// time.
void VirtualSummonScheduler::Tick(float dt) {
    if (!running_) return;
    switch (phase_) {
        case Phase::Done:
            phase_ = Phase::Waiting;
            [[fallthrough]];
        case Phase::Waiting: {
            if (orders_.empty() || isPaused_) return;
            auto& current = orders_.front();
            TickOrder(current, dt);
            if (current.GetProgress() < 1.0f) return;
            SpawnOne(current);
            if (current.GetCount() > 0) {
                TickOrder(current, dt);
                phase_ = Phase::Children;
                return;
            }
            orders_.pop_front();
            phase_ = Phase::Done;
            return;
        }
        case Phase::Children: {
            // Clear can empty the queue between two ticks without touching the phase, and front()
            // on an empty deque is undefined.
            if (orders_.empty()) {
                phase_ = Phase::Waiting;
                return;
            }
            auto& current = orders_.front();
            if (current.GetFillRate() >= 1.0f) {
                SpawnOne(current);
                if (current.GetCount() <= 0) {
                    orders_.pop_front();
                    phase_ = Phase::Done;
                    return;
                }
            }
            TickOrder(current, dt);
            return;
        }
    }
}

}  // namespace Brevik
