/*
 * Builds the options screen and leads from it to the dialogs and services behind its buttons.
 * RegisterType makes the types known, and SetData binds the widgets, fills the labels from the
 * stored player data and attaches the click handlers. Handlers that touch this dialog hold a
 * reference and test it on each click, while the others capture nothing and look up what they need
 * through global access points. The nickname and leaderboard buttons first pass a condition that
 * can end in a message box instead.
 */
#include "dialogs/dlg_option.h"

#include <string>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "dialogs/dlg_continue.h"
#include "dialogs/dlg_coupon.h"
#include "dialogs/dlg_data_management.h"
#include "dialogs/dlg_help.h"
#include "dialogs/dlg_language_select.h"
#include "dialogs/dlg_login_bonus.h"
#include "dialogs/dlg_nickname_input.h"
#include "dialogs/option_switches.h"
#include "dialogs/toggle_button.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_sound.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/services/clipboard.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;

// SetData's binder call relies on this table. The paths follow the template's hierarchy, where a
// button's label is a child of the button, so moving or renaming a child there means changing its
// path here.
void dlg_option::Reflect(eng::reflect::TypeBuilder<dlg_option>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("title", &dlg_option::title, Bind("title"))
        .Field("uid", &dlg_option::uid, Bind("btn_uid/uid"))
        .Field("uid_tip", &dlg_option::uid_tip, Bind("uid_tip"))
        .Field("btn_uid", &dlg_option::btn_uid, Bind("btn_uid"))
        .Field("button_data", &dlg_option::button_data, Bind("button_data"))
        .Field("txt_datacloud", &dlg_option::txt_datacloud, Bind("button_data/txt_datacloud"))
        .Field("button_continue", &dlg_option::button_continue, Bind("button_continue"))
        .Field("txt_datacontinue", &dlg_option::txt_datacontinue,
               Bind("button_continue/txt_datacontinue"))
        .Field("button_nick", &dlg_option::button_nick, Bind("button_nick"))
        .Field("txt_nick", &dlg_option::txt_nick, Bind("button_nick/txt_nick"))
        .Field("txt_my_nick", &dlg_option::txt_my_nick, Bind("txt_my_nick"))
        .Field("button_coupon", &dlg_option::button_coupon, Bind("button_coupon"))
        .Field("txt_coupon", &dlg_option::txt_coupon, Bind("button_coupon/txt_coupon"))
        .Field("button_login", &dlg_option::button_login, Bind("button_login"))
        .Field("txt_loginbonus", &dlg_option::txt_loginbonus, Bind("button_login/txt_loginbonus"))
        .Field("button_leader", &dlg_option::button_leader, Bind("button_leader"))
        .Field("txt_leader", &dlg_option::txt_leader, Bind("button_leader/txt_leader"))
        .Field("button_review", &dlg_option::button_review, Bind("button_review"))
        .Field("txt_review", &dlg_option::txt_review, Bind("button_review/txt_review"))
        .Field("button_credits", &dlg_option::button_credits, Bind("button_credits"))
        .Field("txt_credits", &dlg_option::txt_credits, Bind("button_credits/txt_credits"))
        .Field("button_language", &dlg_option::button_language, Bind("button_language"))
        .Field("txt_language", &dlg_option::txt_language, Bind("button_language/txt_language"))
        .Field("icon_language", &dlg_option::icon_language, Bind("icon_language"))
        .Field("button_cafe", &dlg_option::button_cafe, Bind("button_cafe"))
        .Field("txt_cafe", &dlg_option::txt_cafe, Bind("button_cafe/txt_cafe"))
        .Field("btn_close", &dlg_option::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_option::btn_ok, Bind("btn_ok"))
        .Field("battery", &dlg_option::battery, Bind("battery"))
        .Field("bgm", &dlg_option::bgm, Bind("bgm"))
        .Field("se", &dlg_option::se, Bind("se"));
}

// Registers the toggle component and the dialogs that SetData's handlers open by type, so one call
// covers the screen. The nickname dialog is not in this list; it has a RegisterType of its own.
void dlg_option::RegisterType() {
    eng::reflect::Registry::Register<dlg_option>("dlg_option");
    ToggleButton::RegisterType();
    dlg_language_select::RegisterType();
    dlg_credits::RegisterType();
    dlg_data_management::RegisterType();
    dlg_coupon::RegisterType();
    dlg_continue_select::RegisterType();
    dlg_login_bonus::RegisterType();
}

void dlg_option::SetData() {
    // Binding comes first because the lines below pass the bound widgets on; before it the
    // references of a new instance are empty.
    Util::UiBinder::BindComponents(*this);
    using Util::UiUtil;
    UiUtil::SetText(title.get(), TextKey::OPTION_DLG_NAME);
    UiUtil::SetText(txt_datacloud.get(), TextKey::DATA_CLOUD_NAME);
    UiUtil::SetText(txt_datacontinue.get(), TextKey::MENU_DATA_CONTINUE);
    UiUtil::SetText(txt_nick.get(), TextKey::CHANGE_NICKNAME);
    UiUtil::SetText(txt_coupon.get(), TextKey::COUPON_BUTTON);
    UiUtil::SetText(txt_loginbonus.get(), TextKey::LOGIN_BONUS_TITLE);
    UiUtil::SetText(txt_leader.get(), TextKey::LEADERBOARD_BUTTON);
    UiUtil::SetText(txt_review.get(), TextKey::REVIEW_BUTTON);
    UiUtil::SetText(txt_credits.get(), TextKey::CREDITS);
    UiUtil::SetText(txt_language.get(), TextKey::DLG_LANG_SELECT_TITLE);
    UiUtil::SetText(txt_cafe.get(), TextKey::BUTTON_CAFE);
    UiUtil::SetText(uid_tip.get(), TextKey::UID_TOUCH_TIP);

    auto& user = GameContext::UserDataManager();
    GameUtil::SetLanguageIcon(icon_language.get(), user.GetLanguage());
    const std::string nick = user.GetNick();
    // A player without a nickname sees a dash instead of a blank label.
    if (nick.empty())
        UiUtil::SetText(txt_my_nick.get(), "-");
    else
        GameUtil::SetTextWithFont(txt_my_nick.get(), nick);
    const std::string appUid = AppUid::Get();
    UiUtil::SetText(uid.get(), appUid);

    // The three switches are handed over together with this dialog's game object, which is
    // dereferenced here, so SetData needs a dialog that is already attached to one.
    SetUpOptionSwitches(battery.get(), bgm.get(), se.get(), *gameObject());

    eng::Ref<dlg_option> self(this);
    // Both the close button and the OK button use this handler. Neither has changes to confirm or
    // discard here, so they do the same thing.
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());
    // The id is fetched again on the click instead of being captured, which leaves the handler
    // independent of this dialog's lifetime.
    UiUtil::SetOnClick(btn_uid.get(),
                       [] { eng::services::Services::Current().clipboard().Copy(AppUid::Get()); });
    UiUtil::SetOnClick(button_nick.get(), [self] {
        if (self) self->OnNickname();
    });
    UiUtil::SetOnClick(button_leader.get(), [self] {
        if (self) self->OnLeaderboard();
    });
    UiUtil::SetOnClick(button_review.get(), [] { GameUtil::AskReview(); });
    // Like the handlers for continue, coupon, language and credits, this one gets or adds the
    // dialog by its type and then calls SetData, so the content is set up on each press.
    UiUtil::SetOnClick(button_data.get(), [] {
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_data_management>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(button_continue.get(), [] {
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_continue_select>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(button_login.get(), [] {
        // Map and day are read on the click, so the bonus dialog reflects the player data of that
        // moment and not of the time the options were opened.
        const auto& state = GameContext::UserDataManager().GetUserData().GetLoginBonus();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_login_bonus>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData(state.GetCurrentMap(), state.GetDay(), false);
    });
    UiUtil::SetOnClick(button_coupon.get(), [] {
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_coupon>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(button_language.get(), [] {
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_language_select>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(button_credits.get(), [] {
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_credits>(Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
    });
}

// The cooldown is tested here, before the nickname dialog opens, because that dialog does not test
// it. The two are tied by the cooldown kind: a successful change stamps NICK_NAME_CHANGE there,
// and the next press reads it here. A change that was cancelled or refused leaves no stamp, so the
// player can come straight back.
void dlg_option::OnNickname() {
    auto& dialogs = GameContext::DialogManager();
    if (!GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::NICK_NAME_CHANGE)) {
        dialogs.ShowOk(TextKey::NICKNAME_ONLY_ONCE, {}, 42);
        return;
    }
    // The dialog is opened by name, so its type is not known at this point. It is first fetched
    // through the common base, which is enough for the close callback; without an object or such a
    // component there is nothing to follow up.
    eng::GameObject* go =
        dialogs.OpenDialog(kNicknameDialog, Core::Dialog::DialogOption::BLACK_MASK);
    auto* dialog = go ? go->GetComponent<Core::Dialog::DialogBase>() : nullptr;
    if (!dialog) return;
    // SetData belongs to the concrete class, hence the cast. A dialog of another type under this
    // name skips the call but still gets the callback below.
    if (auto* input = dynamic_cast<dlg_nickname_input*>(dialog)) input->SetData();
    // Whatever happened in it, the label follows the stored nickname.
    eng::Ref<dlg_option> self(this);
    // The callback may run after the options have gone, so it tests its reference first. It reads
    // the nickname from the player data and not from the input, which makes it correct after a
    // cancel as well.
    dialog->AddOnClose([self] {
        if (self)
            Util::UiUtil::SetText(self->txt_my_nick.get(),
                                  GameContext::UserDataManager().GetNick());
    });
}

// The leaderboards are withheld only when switches are present and report them closed. If there
// are none, the test fails at its first half and the leaderboards open.
void dlg_option::OnLeaderboard() {
    const auto switches = GameContext::CloudBackend().GetSwitches();
    if (switches && switches->IsGameCenterClosedAndroid()) {
        GameContext::DialogManager().ShowOk(TextKey::CLOSE_GAMECENTER, {}, 42);
        return;
    }
    GameContext::GameServices().ShowLeaderboards();
}

void dlg_option::OnBatteryValue(float value) {
    GameContext::UserDataManager().SetBatteryMode(value > 0.0f);
    Core::UiSound::Play("se_click");
}

}  // namespace Brevik::Dialogs
