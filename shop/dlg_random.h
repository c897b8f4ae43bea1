#pragma once
// dlg_random: the equipment random box, in its first form: a titled frame whose close button closes it.
// SetData fills it (nothing to show yet, it counts its fills).
#include "foundation/ui/dialog_base.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Shop {

class dlg_random : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_random";
    static void Reflect(eng::reflect::TypeBuilder<dlg_random>& t);
    static void RegisterType();

    void SetData();
    int FillCount() const { return fills_; }

  private:
    int fills_ = 0;
};

}  // namespace Brevik::Shop
