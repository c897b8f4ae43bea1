#pragma once
// dlg_chat_user: another player's chat line, opened from the chat panel. It shows the
// sender's nickname and the line (rich text off), mutes the sender for the run after a
// question (unmutes at once, without one) and reports the line after a question; the mute
// label follows the chat service's muted senders. OK, btn_close and the back key close it
// with its animation; a tap on the mask does not.
#include "data/chat_message.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_chat_user : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_chat_user";

    static void Reflect(eng::reflect::TypeBuilder<dlg_chat_user>& t);
    static void RegisterType();

    void Init(const ChatMessage& line);
    void RefreshBlockLabel();
    void OnClickBlock();
    void OnClickReport();
    const ChatMessage& line() const { return line_; }
    eng::ui::Text* blockLabel() const { return txt_block.get(); }
    eng::ui::Text* descText() const { return txt_desc.get(); }
    eng::ui::Button* blockButton() const { return button_block.get(); }
    eng::ui::Button* reportButton() const { return button_report.get(); }
    eng::ui::Button* okButton() const { return button_ok.get(); }

  private:
    eng::Ref<eng::ui::Text> txt_nick, txt_desc, txt_block, txt_report, txt_ok;
    eng::Ref<eng::ui::Button> button_block, button_report, button_ok, btn_close;
    ChatMessage line_{"", "", "", 0, 0};
};

}  // namespace Brevik
