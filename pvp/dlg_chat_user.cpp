/*
 * Shows one chat line with buttons to mute or report its sender. Init keeps its own copy of the
 * line, and the later clicks work on that copy through the chat service. The mute state is not
 * stored here: it is read from the service whenever the label is drawn or the block button is
 * clicked.
 */
#include "pvp/dlg_chat_user.h"

#include "data/game_context.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/chat_channel_service.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

// btn_close is bound with extra arguments, and Init copes with a layout that lacks it.
void dlg_chat_user::Reflect(eng::reflect::TypeBuilder<dlg_chat_user>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_nick", &dlg_chat_user::txt_nick, Bind("txt_nick"))
        .Field("txt_desc", &dlg_chat_user::txt_desc, Bind("txt_desc"))
        .Field("button_block", &dlg_chat_user::button_block, Bind("button_block"))
        .Field("txt_block", &dlg_chat_user::txt_block, Bind("button_block/txt_block"))
        .Field("button_report", &dlg_chat_user::button_report, Bind("button_report"))
        .Field("txt_report", &dlg_chat_user::txt_report, Bind("button_report/txt_report"))
        .Field("button_ok", &dlg_chat_user::button_ok, Bind("button_ok"))
        .Field("txt_ok", &dlg_chat_user::txt_ok, Bind("button_ok/txt_ok"))
        .Field("btn_close", &dlg_chat_user::btn_close, Bind("btn_close", true, false));
}

void dlg_chat_user::RegisterType() {
    eng::reflect::Registry::Register<dlg_chat_user>("dlg_chat_user");
}

void dlg_chat_user::Init(const ChatMessage& line) {
    Util::UiBinder::BindComponents(*this);
    // A copy, because the question callbacks use the line long after the caller's object may have
    // changed.
    line_ = line;
    SetOutSideClose(false);
    // Nickname and text come from another player, so rich text goes off before they are set; a
    // typed tag such as <b> then shows as plain characters.
    for (auto* t : {txt_nick.get(), txt_desc.get()})
        if (t) t->SetSupportRichText(false);
    UiUtil::SetText(txt_nick.get(), line_.GetNick());
    RefreshBlockLabel();
    UiUtil::SetCachedText(txt_report.get(), TextKey::BUTTON_CHAT_REPORT);
    UiUtil::SetText(txt_desc.get(), line_.GetText());
    UiUtil::SetText(txt_ok.get(), TextKey::CLOSE);
    eng::Ref<dlg_chat_user> self(this);
    UiUtil::SetOnClick(button_ok.get(), [self] {
        if (self) self->Close(true);
    });
    UiUtil::SetOnClick(button_block.get(), [self] {
        if (self) self->OnClickBlock();
    });
    UiUtil::SetOnClick(button_report.get(), [self] {
        if (self) self->OnClickReport();
    });
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    // Without btn_close the OK button takes the role of close button.
    SetCloseButton(btn_close ? btn_close.get() : button_ok.get());
}

// A sender counts as muted when the map has an entry under the uid; then the label offers the
// release, otherwise the mute.
void dlg_chat_user::RefreshBlockLabel() {
    const bool muted = GameContext::ChatChannel().GetMessagesByKey().count(line_.GetUid()) > 0;
    UiUtil::SetCachedText(txt_block.get(), muted ? TextKey::BUTTON_CHAT_MUTE_USER_RELEASE
                                                 : TextKey::BUTTON_CHAT_MUTE_USER);
}

// The state is read at the click and not from the label. Unmuting takes effect at once and returns
// before the question.
void dlg_chat_user::OnClickBlock() {
    auto& chat = GameContext::ChatChannel();
    if (chat.GetMessagesByKey().count(line_.GetUid()) > 0) {
        chat.RemoveMessageByKey(line_);
        RefreshBlockLabel();
        return;
    }
    eng::Ref<dlg_chat_user> self(this);
    // The label is refreshed after a no as well, so it matches the service even if the state
    // changed while the question was open. If the dialog is gone, a yes mutes nobody.
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_CHAT_MUTE, [self](bool yes) {
        if (!self) return;
        if (yes) GameContext::ChatChannel().AddMessageByKey(self->line_);
        self->RefreshBlockLabel();
    });
}

// The report is sent only on yes and while this dialog still exists; the dialog stays open
// afterwards.
void dlg_chat_user::OnClickReport() {
    eng::Ref<dlg_chat_user> self(this);
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_CHAT_REPORT, [self](bool yes) {
        if (yes && self) GameContext::ChatChannel().ReportMessage(self->line_);
    });
}

}  // namespace Brevik
