#pragma once
// dlg_player_equip: the player equipment screen, in its first form: a titled frame whose close button closes it.
// SetData fills it (nothing to show yet, it counts its fills).
#include "foundation/ui/dialog_base.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Dialogs {

class dlg_player_equip : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_player_equip";
    static void Reflect(eng::reflect::TypeBuilder<dlg_player_equip>& t);
    static void RegisterType();

    void SetData();
    int FillCount() const { return fills_; }

  private:
    int fills_ = 0;
};

}  // namespace Brevik::Dialogs
