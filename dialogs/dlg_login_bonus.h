#pragma once
// dlg_login_bonus: the login bonus of the day, in its first form: the bonus map and day it
// was given, and a close button. The main scene awaits its close.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Text;
}

namespace Brevik::Dialogs {

class dlg_login_bonus : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_login_bonus";
    static void Reflect(eng::reflect::TypeBuilder<dlg_login_bonus>& t);
    static void RegisterType();

    void SetData(int map, int day, bool flag);
    int Map() const { return map_; }
    int Day() const { return day_; }
    bool Flag() const { return flag_; }

  private:
    eng::Ref<eng::ui::Text> txt_map;
    eng::Ref<eng::ui::Text> txt_day;
    int map_ = 0;
    int day_ = 0;
    bool flag_ = false;
};

}  // namespace Brevik::Dialogs
