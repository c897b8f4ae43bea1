#pragma once
// SummonScheduler: a side's source of queued summons. SummonOrderSlot: one order (monster,
// origin, count, fill). The first summon of an order is due when its full summon time has
// filled, each further one after the SAME_SUMMON share of it (percent, the local player's
// upgrade value, given at construction). A summon time or share of 0 or less is due at once.
#include "data/game_define.h"
#include "platform/core/math.h"

namespace Brevik {

class SummonScheduler {
  public:
    virtual ~SummonScheduler() = default;
    virtual void Run() = 0;
    virtual void Stop() = 0;
    virtual void AddOrder(int monsterIndex, GameDefine::SummonOrigin origin) = 0;
    virtual void AddOrderFrom(int monsterIndex, eng::Vector3 worldPosition,
                              GameDefine::SummonOrigin origin) = 0;
    virtual void Clear() = 0;
    virtual int GetQueuedCount() const = 0;
    virtual void SetSpeedFactor(float factor) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // One frame of the scheduler's routine (game time); nothing while not running.
    virtual void Tick(float dt) = 0;
};

class SummonOrderSlot {
  public:
    SummonOrderSlot(int monsterIndex, float summonTime, GameDefine::SummonOrigin origin, int count,
                    float speedFactor, float sameSummonPercent)
        : monsterIndex_(monsterIndex),
          count_(count),
          summonTime_(summonTime),
          origin_(origin),
          speedFactor_(speedFactor),
          sameSummonPercent_(sameSummonPercent) {}

    int GetMonsterIndex() const { return monsterIndex_; }
    void SetMonsterIndex(int index) { monsterIndex_ = index; }
    int GetCount() const { return count_; }
    void AddCount() { ++count_; }
    void RemoveCount() { --count_; }
    GameDefine::SummonOrigin GetSummonKind() const { return origin_; }
    void SetSummonKind(GameDefine::SummonOrigin origin) { origin_ = origin; }
    float GetSpeedFactor() const { return speedFactor_; }
    float GetElapsed() const { return elapsed_; }
    void Tick(float seconds) { elapsed_ += speedFactor_ * seconds; }
    float GetProgress() const { return summonTime_ > 0.0f ? elapsed_ / summonTime_ : 1.0f; }
    float GetFillRate() const {
        const float share = summonTime_ * sameSummonPercent_ * 0.01f;
        return share > 0.0f ? elapsed_ / share : 1.0f;
    }
    void ResetElapsed() { elapsed_ = 0.0f; }

  private:
    int monsterIndex_;
    int count_;
    float summonTime_;
    float elapsed_ = 0.0f;
    GameDefine::SummonOrigin origin_;
    float speedFactor_;
    float sameSummonPercent_;
};

}  // namespace Brevik
