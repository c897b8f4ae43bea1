#pragma once
// dlg_defence_battle: the defence map list; opened after a defence result with SetData (true).
#include "foundation/ui/dialog_base.h"
#include "platform/reflect/type_builder.h"

namespace Brevik {

class dlg_defence_battle : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_defence_battle";
    static void Reflect(eng::reflect::TypeBuilder<dlg_defence_battle>& t);
    static void RegisterType();

    void SetData(bool value) { data_ = value; }
    bool Data() const { return data_; }
    // Leaving a battle scene from here (to the next battle or away): the battle stops first
    // (BattleMain::Clear), then the dialog closes.
    void LeaveBattle();

  private:
    bool data_{};
};

}  // namespace Brevik
