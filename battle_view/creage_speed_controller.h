#pragma once
// CreageSpeedController: the creation-speed widget. It only shows the item (the tile
// spawner applies the rate whatever it shows): "OFF" in PVP battles, "ON" elsewhere; the
// item's time is spent one second per real second at full speed, on or off, until the
// battle ends. The player cannot switch it.
#include "battle_view/boost_widget.h"
#include "data/game_define.h"
#include "platform/rx/subscription.h"

namespace Brevik {

class CreageSpeedController : public BoostWidget {
  public:
    void Init();
    void Play();
    void Stop();
    void Hide() override;
    void OnTimeItemChanged(GameDefine::TimeItemKind kind);

    void OnDestroy() override { items_.Dispose(); }

  protected:
    int Remaining() const override;
    int Rate() const override;
    bool TickItem() override;
    bool Spends() const override { return BattleRunning(); }
    void OnRateChanged() override { ShowRate(); }

  private:
    void ShowRate();

    eng::rx::Subscription items_;
};

}  // namespace Brevik
