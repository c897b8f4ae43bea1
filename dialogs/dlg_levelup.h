#pragma once
// dlg_levelup: the new player level, the play tickets refilled and, when it grew, the
// play-ticket maximum before and after.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_levelup : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_levelup";
    static void Reflect(eng::reflect::TypeBuilder<dlg_levelup>& t);
    static void RegisterType();

    void SetData(int level, int previousMaxStamina, int maxStamina);
    int Level() const { return level_; }
    int PreviousMaxStamina() const { return previous_; }
    int MaxStamina() const { return max_; }

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> txt_level;
    eng::Ref<eng::ui::Text> txt_desc;
    int level_ = 0, previous_ = 0, max_ = 0;
};

}  // namespace Brevik::Dialogs
