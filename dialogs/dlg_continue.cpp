/*
 * Moves a player's account to another device by a code, across three dialogs: a chooser, one that
 * shows the account's code and one that takes a typed code. SetData binds the widgets, sets the
 * texts and attaches the click handlers, so it must run once a dialog is opened. The input dialog
 * is a chain of callbacks: OnContinue checks the text and asks for consent, LoadRecord turns the
 * code into a uid, and ContinueWithUid applies that account's save before taking over its uid.
 * Callbacks that touch a dialog hold a Ref and test it first, as the dialog may be gone by then.
 */
#include "dialogs/dlg_continue.h"

#include <any>
#include <memory>
#include <string>
#include <utility>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "net/cloud_backend.h"
#include "net/continue_code_record.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/services/clipboard.h"
#include "platform/services/services.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/web/web_form.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr const char* kSystemError = "SYSTEM ERROR";

// Answers void, so a handler can refuse and leave in one statement with return Say(...).
void Say(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, 42);
}
void Say(std::string_view text) {
    GameContext::DialogManager().ShowOk(text, {}, 42);
}

// One handler serves both buttons, so OK merely closes. The ok button may be null, as for
// dlg_continue_input, which has none.
template <class D>
void WireClose(D& dialog, eng::ui::Button* close, eng::ui::Button* ok) {
    eng::Ref<D> self(&dialog);
    const auto fn = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(close, fn);
    if (ok) UiUtil::SetOnClick(ok, fn);
    dialog.SetCloseButton(close);
}

template <class D>
D* OpenOver() {
    return GameContext::DialogManager().GetOrAddDialog<D>(Core::Dialog::DialogOption::BLACK_MASK);
}

}  // namespace

// ---- dlg_continue_select --------------------------------------------------------------

void dlg_continue_select::Reflect(eng::reflect::TypeBuilder<dlg_continue_select>& t) {
    using D = dlg_continue_select;
    // Pairs each field with the path of its child below the dialog, which BindComponents in
    // SetData uses to fill it; a child renamed in the layout needs its path changed here.
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("txtclose", &D::txtclose, Bind("btn_ok/txtclose"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("btn_generate", &D::btn_generate, Bind("btn_generate"))
        .Field("txt_generate", &D::txt_generate, Bind("btn_generate/txt_generate"))
        .Field("btn_input", &D::btn_input, Bind("btn_input"))
        .Field("txt_input", &D::txt_input, Bind("btn_input/txt_input"));
}

// Registers the two dialogs this one opens as well, so one call covers the whole flow.
void dlg_continue_select::RegisterType() {
    eng::reflect::Registry::Register<dlg_continue_select>(kDialogName);
    dlg_continue_code::RegisterType();
    dlg_continue_input::RegisterType();
}

void dlg_continue_select::SetData() {
    // Must come first: the lines below read the fields it fills.
    Util::UiBinder::BindComponents(*this);
    WireClose(*this, btn_close.get(), btn_ok.get());
    UiUtil::SetText(txtclose.get(), GameContext::LocalizeManager().GetCachedSystemText(TextKey::CLOSE));
    UiUtil::SetText(title.get(), TextKey::MENU_DATA_CONTINUE);
    UiUtil::SetText(txt_generate.get(), TextKey::MENU_DATA_CODE_GENERATE);
    UiUtil::SetText(txt_input.get(), TextKey::MENU_DATA_CONTINUE);
    UiUtil::SetText(txt_desc.get(), TextKey::DATA_CONTINUE_DESC);
    eng::Ref<dlg_continue_select> self(this);
    UiUtil::SetOnClick(btn_generate.get(), [self] {
        if (self) self->OnGenerate();
    });
    UiUtil::SetOnClick(btn_input.get(), [self] {
        if (self) self->OnInput();
    });
}

// Needs both a connection and a signed-in backend, since dlg_continue_code may request a code at
// once. The new dialog is opened and filled before this one closes.
void dlg_continue_select::OnGenerate() {
    if (!GameUtil::IsOnline()) return Say(TextKey::NOT_CONNECT_INTERNET);
    if (!GameContext::CloudBackend().IsSignedIn()) return Say(std::string_view("Not Ready"));
    if (auto* code = OpenOver<dlg_continue_code>()) code->SetData();
    Close(true);
}

// No connection check here: OnContinue makes its own when the player submits.
void dlg_continue_select::OnInput() {
    if (auto* input = OpenOver<dlg_continue_input>()) input->SetData();
    Close(true);
}

// ---- dlg_continue_code ----------------------------------------------------------------

void dlg_continue_code::Reflect(eng::reflect::TypeBuilder<dlg_continue_code>& t) {
    using D = dlg_continue_code;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_mail", &D::btn_mail, Bind("btn_mail"))
        .Field("txtmail", &D::txtmail, Bind("btn_mail/txtmail"))
        .Field("btn_copy", &D::btn_copy, Bind("btn_copy"))
        .Field("txt_copy", &D::txt_copy, Bind("btn_copy/txt_copy"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_code", &D::txt_code, Bind("txt_code"));
}

void dlg_continue_code::RegisterType() {
    eng::reflect::Registry::Register<dlg_continue_code>(kDialogName);
}

// Shows the code already held in the user data, or else asks the backend for one and leaves the
// text to OnContinueResult.
void dlg_continue_code::SetData() {
    Util::UiBinder::BindComponents(*this);
    WireClose(*this, btn_close.get(), btn_ok.get());
    UiUtil::SetText(txtmail.get(), TextKey::MAIL_SEND);
    UiUtil::SetText(txt_desc.get(), TextKey::DATA_CONTINUE_CODE_DESC_AND);
    UiUtil::SetText(txt_copy.get(), TextKey::COPY);
    UiUtil::SetText(title.get(), TextKey::MENU_DATA_CODE_GENERATE);
    // Both handlers read the code at the tap, not now, so a code issued after this call is the one
    // copied or mailed.
    UiUtil::SetOnClick(btn_copy.get(), [] {
        eng::services::Services::Current().clipboard().Copy(
            GameContext::UserDataManager().GetUserData().GetUserCode());
    });
    UiUtil::SetOnClick(btn_mail.get(), [] {
        SendMail(kMailAddress, GameContext::UserDataManager().GetUserData().GetUserCode());
    });
    const std::string stored = GameContext::UserDataManager().GetUserData().GetUserCode();
    if (!stored.empty()) {
        UiUtil::SetText(txt_code.get(), stored);
        return;
    }
    // A second SetData while a request is pending must not ask for another code.
    if (issuing_) return;
    issuing_ = true;
    eng::Ref<dlg_continue_code> self(this);
    GameContext::CloudBackend().CreateContinueCode(
        [self](std::string code) { OnContinueResult(self, std::move(code)); });
}

// Takes a Ref because the answer can come after the dialog is gone; the code is stored all the
// same, and only the text and the message need an open dialog.
void dlg_continue_code::OnContinueResult(eng::Ref<dlg_continue_code> self, std::string code) {
    if (self) self->issuing_ = false;
    const bool open = self && !self->IsClosing();
    if (code.empty() || !GameContext::UserDataManager().SetUserCode(code)) {
        DialogsLog()->error("dlg_continue_code: no continuation code was issued");
        if (open) Say(std::string_view(kSystemError));
        return;
    }
    AnalyticsLogger::LogDataContinue("GENERATE_CODE");
    if (open) UiUtil::SetText(self->txt_code.get(), code);
}

std::string dlg_continue_code::EscapeMailText(std::string_view text) {
    // Mail programs read a '+' as a space; the engine's escaping leaves none, kept safe.
    std::string escaped = eng::web::EscapeURL(text);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

// Subject and body are escaped, the line break before the code included, as a raw one may not
// stand in a link; the address goes in as given.
std::string dlg_continue_code::MailLink(std::string_view address, std::string_view code) {
    return "mailto:" + std::string(address) + "?subject=" + EscapeMailText("My Code") +
           "&body=" + EscapeMailText("Code\r\n" + std::string(code));
}

void dlg_continue_code::SendMail(std::string_view address, std::string_view code) {
    eng::services::Services::Current().urls().OpenURL(MailLink(address, code));
    // Records that the mail link was opened; whether the player sent the mail is not known here.
    AnalyticsLogger::LogDataContinue("SEND_EMAIL");
}

// ---- dlg_continue_input ---------------------------------------------------------------

void dlg_continue_input::Reflect(eng::reflect::TypeBuilder<dlg_continue_input>& t) {
    using D = dlg_continue_input;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("input_code", &D::input_code, Bind("input_code"))
        .Field("btn_continue", &D::btn_continue, Bind("btn_continue"))
        .Field("txt_continue", &D::txt_continue, Bind("btn_continue/txt_continue"))
        .Field("static_important", &D::static_important, Bind("static_important"))
        .Field("placeholder", &D::placeholder, Bind("input_code/placeholder"));
}

void dlg_continue_input::RegisterType() {
    eng::reflect::Registry::Register<dlg_continue_input>(kDialogName);
}

void dlg_continue_input::SetData() {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(title.get(), TextKey::MENU_DATA_CODE_INPUT);
    UiUtil::SetText(txt_desc.get(), TextKey::DATA_CONTINUE_INPUT_DESC);
    UiUtil::SetText(static_important.get(), TextKey::CAUTION);
    UiUtil::SetText(placeholder.get(), TextKey::INPUT_DATA_CODE_PLACEHOLDER);
    UiUtil::SetText(txt_continue.get(), TextKey::MENU_DATA_CONTINUE);
    WireClose(*this, btn_close.get(), nullptr);
    eng::Ref<dlg_continue_input> self(this);
    UiUtil::SetOnClick(btn_continue.get(), [self] {
        if (self) self->OnContinue();
    });
}

// Accepts only ASCII letters, digits, '-' and '_'. "ab_1" passes without checkLength, and with it
// just when kCodeLength is 4; "ab 1" fails at the space, and an empty code fails either way.
bool dlg_continue_input::IsKeySafe(std::string_view code, bool checkLength) {
    if (code.empty() || (checkLength && code.size() != kCodeLength)) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

void dlg_continue_input::OnContinue() {
    // Taps are ignored while a sign-in or a continuation is under way, so neither is started
    // twice.
    if (isSigningIn || isContinuing) return;
    if (!GameUtil::IsOnline()) return Say(TextKey::NOT_CONNECT_INTERNET);
    auto& cloud = GameContext::CloudBackend();
    if (!cloud.IsSignedIn()) {
        // The client answers every sign-in once (its time limit included).
        isSigningIn = true;
        eng::Ref<dlg_continue_input> self(this);
        // The answer only lifts the guard, whatever it says: the player taps again to go on with
        // the code.
        cloud.EnsureSignedIn([self](auto) {
            if (self) self->isSigningIn = false;
        });
        return;
    }
    const std::string code = input_code ? input_code->text() : std::string();
    if (code.empty()) return;
    // The length is checked unless the master data sets this constant to something other than 1.
    const bool checkLength =
        GameContext::MasterDatabase().GetCommonInt(
            GameDefine::CommonValueKey::CHECK_DATA_CONTINUE_LENGTH, 1) == 1;
    if (!IsKeySafe(code, checkLength)) return Say(TextKey::INVALID_INPUT_DATA_CONTINUE);
    // Set before the question is shown and held through the whole chain; a failing path that
    // leaves the dialog open must call EndContinuing, or the button stays disabled.
    isContinuing = true;
    if (btn_continue) btn_continue->SetInteractable(false);
    eng::Ref<dlg_continue_input> self(this);
    // The code is captured by value, so what gets loaded is the text that was checked, even if the
    // field changes meanwhile.
    GameContext::DialogManager().ShowYesNo(
        TextKey::ASK_DATA_CONTINUE,
        [self, code](bool yes) {
            if (!self) return;
            if (!yes || self->IsClosing()) return self->EndContinuing();
            self->LoadRecord(code);
        },
        true, true);
}

// Looks the code up and refuses three answers before any save is loaded: no record, the device's
// own uid, and a uid that is not valid.
void dlg_continue_input::LoadRecord(std::string code) {
    eng::Ref<dlg_continue_input> self(this);
    GameContext::CloudBackend().LoadContinueCode(
        std::move(code), [self](std::optional<ContinueCodeRecord::DTO> record) {
            // A player who left the dialog asked for nothing more.
            if (!self || self->IsClosing()) return;
            // Logged before the record is examined, so it counts the failed lookups too.
            AnalyticsLogger::LogDataContinue("CONTINUE");
            if (!record) {
                self->EndContinuing();
                return Say(TextKey::DATA_CONTINUE_ERROR_NULL);
            }
            if (record->uid == AppUid::Get()) {
                self->EndContinuing();
                return Say(TextKey::DATA_CONTINUE_ERROR_SAME);
            }
            // Checked before the uid is used to load a save and then stored as this device's own.
            if (!AppUid::IsValid(record->uid)) {
                DialogsLog()->error("dlg_continue_input: the code's record names no app id");
                self->EndContinuing();
                return Say(std::string_view(kSystemError));
            }
            self->ContinueWithUid(record->uid);
        });
}

// The order matters: the save is loaded and applied first, and the uid is taken over only on
// Applied, so a missing or unreadable save leaves the device with its own uid.
void dlg_continue_input::ContinueWithUid(std::string uid) {
    eng::Ref<dlg_continue_input> self(this);
    GameContext::CloudBackend().LoadUserInfo(uid, [self, uid](std::optional<UserData::DTO> save) {
        if (!self || self->IsClosing()) return;
        // Stands when no save came back; that case then fails below together with the refused and
        // unreadable ones.
        auto result = UserDataManager::ApplyResult::NoCopy;
        if (save) {
            try {
                result = GameContext::UserDataManager().ApplyServerData(
                    UserData::FormToText(*save), true);
            } catch (const std::exception& e) {
                DialogsLog()->error("dlg_continue_input: the account's save: {}", e.what());
                result = UserDataManager::ApplyResult::Unreadable;
            }
        }
        if (result != UserDataManager::ApplyResult::Applied) {
            DialogsLog()->error(
                "dlg_continue_input: the account's save was not applied; nothing changed");
            self->EndContinuing();
            return Say(std::string_view(kSystemError));
        }
        // Only now does this device write that account's cloud save.
        try {
            AppUid::Set(uid);
        } catch (const std::exception& e) {
            DialogsLog()->error("dlg_continue_input: the app id was not kept: {}", e.what());
            self->EndContinuing();
            return Say(std::string_view(kSystemError));
        }
        auto& services = GameContext::GameServices();
        // With a signed-in game service the account link is saved for its user id. The answer is
        // ignored, so a failed link does not hold up the continuation.
        if (services.IsSignedIn())
            GameContext::CloudBackend().SaveAccountLink(services.GetUserId(), [](bool) {});
        else
            GameContext::Prefs().SetInt(kGameCenterCheckKey, 0);
        // EndContinuing is not called on success: the button stays disabled, so no second
        // continuation starts from this dialog before the move to the title scene.
        GameContext::DialogManager().ShowOk(
            GameContext::LocalizeManager().GetSystemText(TextKey::DATA_CONTINUE_COMPLETE),
            [] {
                Util::TimeScaleControl::ClearRequests();
                GameContext::SceneMover().MoveSceneWithFade(kTitleScene, std::any());
                GameContext::DialogManager().CloseAll(false);
            },
            {}, 42);
    });
}

// Undoes what OnContinue set, so the player can try again; the button may be missing, hence the
// test.
void dlg_continue_input::EndContinuing() {
    isContinuing = false;
    if (btn_continue) btn_continue->SetInteractable(true);
}

}  // namespace Brevik::Dialogs
