#pragma once
// BattleLobbyDialog: what the boss, defence and dungeon lists share when a battle result
// opens them: the flag of SetData and leaving the battle scene from the list.
#include "foundation/ui/dialog_base.h"

namespace Brevik {

class BattleLobbyDialog : public Core::Dialog::DialogBase {
  public:
    void SetData(bool value) { data_ = value; }
    bool Data() const { return data_; }
    // Leaving a battle scene from here (to the next battle or away): the battle stops first
    // (BattleMain::Clear), then the dialog closes.
    void LeaveBattle();

  private:
    bool data_{};
};

}  // namespace Brevik
