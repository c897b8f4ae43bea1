#pragma once
// MergeBoostManager: the merge-boost toggle of the board. Shows whether the item is on,
// its whole minutes left and its bonus ("+1" for 2x, "+2" for 3x); the choice is kept in
// the key store "mbc" (key "toggle"). The item's time is spent one second per real second
// only while it is on, the battle runs and the time scale is at least 1.
#include "battle_view/boost_widget.h"
#include "data/game_define.h"
#include "platform/rx/subscription.h"

namespace Brevik {

class MergeBoostManager : public BoostWidget {
  public:
    static constexpr const char* kStoreName = "mbc";

    void Init();
    void Play();
    void Stop();
    void Hide() override;
    void OnClick();

    void OnDestroy() override { items_.Dispose(); }

  protected:
    int Remaining() const override;
    int Rate() const override;
    bool TickItem() override;
    bool Spends() const override { return isOn && BattleRunning(); }
    void OnRateChanged() override { ShowBonus(); }

  private:
    void ShowBonus();
    void WriteToggle(int value);

    eng::rx::Subscription items_;
    bool hooked_ = false;
};

}  // namespace Brevik
