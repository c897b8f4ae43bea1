#pragma once
// dlg_summon_unit_edit_main: the team and summon-deck editor, in its first form: a titled frame whose close button closes it.
// SetData fills it (nothing to show yet, it counts its fills).
#include "foundation/ui/dialog_base.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Dialogs {

class dlg_summon_unit_edit_main : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_summon_unit_edit_main";
    static void Reflect(eng::reflect::TypeBuilder<dlg_summon_unit_edit_main>& t);
    static void RegisterType();

    void SetData();
    int FillCount() const { return fills_; }

  private:
    int fills_ = 0;
};

}  // namespace Brevik::Dialogs
