#pragma once
// dlg_pvp_list: the PVP lobby list opened after a PVP result (SetData (0): the first tab).
#include "foundation/ui/dialog_base.h"
#include "platform/reflect/type_builder.h"

namespace Brevik {

class dlg_pvp_list : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_pvp_list";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_list>& t);
    static void RegisterType();

    void SetData(int value) { data_ = value; }
    int Data() const { return data_; }

  private:
    int data_{};
};

}  // namespace Brevik
