/*
 * Declares a summon queue driven by Tick, where the run flag, the pause flag and the phase
 * together decide whether the front order advances.
 */
#pragma once
// VirtualSummonScheduler: the computer sides' summon scheduler: the same orders and timings
// as the board queue, worked through in arrival order, with no display.
#include <deque>

#include "battle/summon_scheduler.h"
#include "platform/protect/masked.h"

namespace Brevik {

class BattleSideController;

class VirtualSummonScheduler final : public SummonScheduler {
  public:
    VirtualSummonScheduler(BattleSideController* side, float sameSummonPercent);

    void Run() override { running_ = true; }
    void Stop() override;
    void AddOrder(int monsterIndex, GameDefine::SummonOrigin origin) override;
    // Does nothing here: orders enter this queue through AddOrder alone.
    void AddOrderFrom(int, eng::Vector3, GameDefine::SummonOrigin) override {}
    // Leaves phase_ as it is, so Tick must cope with an empty queue in any phase.
    void Clear() override { orders_.clear(); }
    int GetQueuedCount() const override;
    void SetSpeedFactor(float factor) override { speedFactor_.Set(factor); }
    // Read only in the Waiting phase: an order whose first spawn is done goes on through its
    // remaining count.
    void Pause() override { isPaused_ = true; }
    void Resume() override { isPaused_ = false; }
    void Tick(float dt) override;
    bool IsPaused() const { return isPaused_; }
    const std::deque<SummonOrderSlot>& Orders() const { return orders_; }

  private:
    enum class Phase { Waiting, Children, Done };
    void TickOrder(SummonOrderSlot& order, float dt) const;
    void SpawnOne(SummonOrderSlot& order);

    BattleSideController* side_;
    // Appending to a deque keeps references to its elements valid, so an order added during a
    // spawn doesn't break Tick's reference to the front.
    std::deque<SummonOrderSlot> orders_;
    eng::Masked<float> speedFactor_{1.0f};
    float sameSummonPercent_;
    bool isPaused_ = false;
    bool running_ = false;
    Phase phase_ = Phase::Waiting;
};

}  // namespace Brevik
