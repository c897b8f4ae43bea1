#pragma once
// GoSummonOrder: one token of the summon bar, headless: its order slot, a priority badge
// (0 = none), visibility, a fill value, a boost flag and a count. Its arrival animation
// (and each pending count animation) takes kArrivalSeconds, during which it is not ready.
// Animations run on real time, advanced by its queue.
#include <memory>

#include "battle/summon_scheduler.h"
#include "platform/core/behaviour.h"

namespace Brevik {

class SummonOrderQueue;

class GoSummonOrder final : public eng::Behaviour {
  public:
    static constexpr float kArrivalSeconds = 0.3f;

    void Init(SummonOrderQueue* queue, std::shared_ptr<SummonOrderSlot> slot);
    SummonOrderSlot& Order() const { return *slot_; }
    int piriorityIndex() const { return priority_; }
    void SetPiriorityIndex(int index) { priority_ = index; }
    bool IsPriorityBadgeShown() const { return priority_ != 0; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool IsVisible() const { return visible_; }
    void AddSummonCount();
    void OrderArriveAnimation() { arrival_ = kArrivalSeconds; }
    void SetCountInfo(int count) { shownCount_ = count; }
    int ShownCount() const { return shownCount_; }
    bool IsSummonReady() const;
    void SummonProcess(float seconds, bool boost);
    void SummonChildProcess(float seconds, bool boost);
    void Boost(bool on) { boost_ = on; }
    bool IsBoosted() const { return boost_; }
    bool IsProcessing() const { return processing_; }
    float Fill() const { return fill_; }
    // A tap on the token: clears its priority or gives it the next one (not while processing).
    void Tap();
    void TickAnimations(float realDt);

  private:
    SummonOrderQueue* queue_ = nullptr;
    std::shared_ptr<SummonOrderSlot> slot_;
    int priority_ = 0;
    bool visible_ = false;
    bool processing_ = false;
    bool boost_ = false;
    float fill_ = 0.0f;
    float arrival_ = 0.0f;
    int pendingCountAnimations_ = 0;
    float countAnimation_ = 0.0f;
    int shownCount_ = 1;
};

}  // namespace Brevik
