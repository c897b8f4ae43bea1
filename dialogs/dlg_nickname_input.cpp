#include "dialogs/dlg_nickname_input.h"

#include <utility>

#include "data/game_context.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "dialogs/close_button.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

void dlg_nickname_input::Reflect(eng::reflect::TypeBuilder<dlg_nickname_input>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("txt_nick", &dlg_nickname_input::txt_nick, eng::reflect::Bind("txt_nick"))
        .Field("btn_ok", &dlg_nickname_input::btn_ok, eng::reflect::Bind("btn_ok"));
}

void dlg_nickname_input::RegisterType() {
    eng::reflect::Registry::Register<dlg_nickname_input>(kDialogName);
}

void dlg_nickname_input::SetData() {
    WireCloseButton(*this);
    Util::UiBinder::BindComponents(*this);
    eng::Ref<dlg_nickname_input> self(this);
    Util::UiUtil::SetText(txt_nick.get(), GameContext::UserDataManager().GetNick());
    Util::UiUtil::SetOnClick(btn_ok.get(), [self] {
        if (self && !GameContext::UserDataManager().GetNick().empty()) self->Close(true);
    });
}

bool dlg_nickname_input::Enter(std::string nick) {
    if (!GameContext::UserDataManager().SetNick(std::move(nick))) return false;
    Util::UiUtil::SetText(txt_nick.get(), GameContext::UserDataManager().GetNick());
    return true;
}

}  // namespace Brevik::Dialogs
