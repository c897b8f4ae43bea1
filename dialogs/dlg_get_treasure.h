#pragma once
// dlg_get_treasure: the treasure grade (stars 1-3) a stage clear won.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Text;
}

namespace Brevik::Dialogs {

class dlg_get_treasure : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_get_treasure";
    static void Reflect(eng::reflect::TypeBuilder<dlg_get_treasure>& t);
    static void RegisterType();

    void SetData(int stars);
    int Stars() const { return stars_; }

  private:
    eng::Ref<eng::ui::Text> txt_stars;
    int stars_ = 0;
};

}  // namespace Brevik::Dialogs
