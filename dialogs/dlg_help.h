#pragma once
// dlg_help: the help pages of one topic. This form shows the topic and the start page it was
// opened with and closes from "btn_close" or "btn_ok"; the paged book comes with the help
// texts.
#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
}

namespace Brevik::Dialogs {

class dlg_help : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_help";
    static void Reflect(eng::reflect::TypeBuilder<dlg_help>& t);
    static void RegisterType();

    void SetData(GameDefine::HelpKind topic, int startPage);
    GameDefine::HelpKind Topic() const { return topic_; }
    int StartPage() const { return startPage_; }

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    GameDefine::HelpKind topic_ = GameDefine::HelpKind::Monster;
    int startPage_ = 0;
};

}  // namespace Brevik::Dialogs
