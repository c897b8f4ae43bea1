#pragma once
// BattleSpeedController: the speed-up widget. While on it sets the base time scale to the
// item's rate (3x items before 2x) and spends one second of the item per real second of a
// running battle at full speed; switched off (kept in the key store "btsc", key "toggle")
// the base scale is 1 and the item's time is kept. Hidden without an item; destroyed, it
// puts the base scale back to 1.
#include "battle_view/boost_widget.h"
#include "data/game_define.h"
#include "platform/rx/subscription.h"

namespace Brevik {

class BattleSpeedController : public BoostWidget {
  public:
    static constexpr const char* kStoreName = "btsc";

    void Init();
    void Play();
    void Stop();
    void Hide() override;
    void OnClick();
    void OnTimeItemChanged(GameDefine::TimeItemKind kind);

    void OnDestroy() override;

  protected:
    int Remaining() const override;
    int Rate() const override;
    bool TickItem() override;
    bool Spends() const override { return isOn && BattleRunning(); }
    void OnRateChanged() override;

  private:
    void ShowRate();

    eng::rx::Subscription items_;
    bool hooked_ = false;
};

}  // namespace Brevik
