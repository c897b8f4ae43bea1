#pragma once
// BattleSoulButton: the soul level-up button of the battle screen, headless: its state (Off,
// On: affordable, Max: at the last level), the gauge it shows, and a click stream fed by the
// Button on its object (or Click()).
#include "platform/core/behaviour.h"
#include "platform/rx/observer.h"
#include "platform/rx/subject.h"

namespace Brevik {

class BattleSoulGauge;

class BattleSoulButton final : public eng::Behaviour {
  public:
    enum class State { Off, On, Max };

    void Awake() override;
    void SetData(BattleSoulGauge* gauge) { gauge_ = gauge; }
    BattleSoulGauge* gauge() const { return gauge_; }
    eng::rx::Observable<eng::rx::Unit> OnClick() { return clicks_; }
    void Click() { clicks_.OnNext(eng::rx::Unit{}); }

    void On() { state_ = State::On; }
    void Off() { state_ = State::Off; }
    void Max() { state_ = State::Max; }
    State state() const { return state_; }

  private:
    BattleSoulGauge* gauge_ = nullptr;
    eng::rx::Subject<eng::rx::Unit> clicks_;
    State state_ = State::Off;
    bool hooked_ = false;
};

}  // namespace Brevik
