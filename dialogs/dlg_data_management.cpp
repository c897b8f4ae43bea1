/*
 * Shows when the account was last saved and runs the cloud save and the cloud load. Both buttons
 * pass the same gate: no save, load or question in progress, then CommonStart, then a cooldown. A
 * save is one call with one callback. A load asks first, then splits in two: the request's
 * callback leaves the text in loadedSave and lowers isLoading, while ApplyLoadedRoutine waits for
 * that flag, applies the text and offers the way back to the title scene.
 */
#include "dialogs/dlg_data_management.h"

#include <any>
#include <chrono>
#include <memory>
#include <string>

#include "app/app_uid.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/log_channels.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "net/cloud_backend.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/services/device_info.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::CooldownKind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

void Notify(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, 42);
}

// The device's wall-clock view of a UTC time (its calendar fields read as local ones).
Util::DateTime DeviceLocalTime(Util::DateTime utc) {
    // The offset call takes no date, so the device's present offset is used even for a time saved
    // under another one. With +540 minutes, 15:00 UTC becomes 00:00 of the next day. The result is
    // fit for display, not for comparing with UTC times.
    const int minutes = eng::services::Services::Current().device().utcOffsetMinutes();
    return utc + std::chrono::minutes(minutes);
}

// Done has no case because OnSave returns before asking for a reason. The words are not localized;
// they are set into the localized MSG_ERROR_EXECUTE text.
const char* Reason(UserDataManager::ServerSaveResult result) {
    using R = UserDataManager::ServerSaveResult;
    switch (result) {
        case R::Offline: return "offline";
        case R::NotSignedIn: return "not signed in";
        case R::Failed: return "failed";
        case R::TimedOut: return "no answer";
        default: return "unknown";
    }
}

}  // namespace

void dlg_data_management::Reflect(eng::reflect::TypeBuilder<dlg_data_management>& t) {
    using D = dlg_data_management;
    t.Base<Core::Dialog::DialogBase>()
        .Field("title", &D::title, Bind("title"))
        .Field("latest_save_text", &D::latest_save_text, Bind("latest_save_text"))
        .Field("static_latest_save_text", &D::static_latest_save_text,
               Bind("static_latest_save_text"))
        .Field("desc", &D::desc, Bind("desc"))
        .Field("button_save", &D::button_save, Bind("button_save"))
        .Field("txt_save", &D::txt_save, Bind("button_save/txt_save"))
        .Field("button_load", &D::button_load, Bind("button_load"))
        .Field("txt_load", &D::txt_load, Bind("button_load/txt_load"))
        .Field("btn_close", &D::btn_close, Bind("btn_close"));
}

void dlg_data_management::RegisterType() {
    eng::reflect::Registry::Register<dlg_data_management>(kDialogName);
}

std::string dlg_data_management::LatestSaveText() {
    const auto& data = GameContext::UserDataManager().GetUserData();
    // A zero stamp stands for no save yet and must not be formatted as a date.
    if (data.GetSaveTimestamp() == 0) return "-";
    return GameUtil::FormatSaveDataTime(DeviceLocalTime(data.GetSaveTime()));
}

void dlg_data_management::SetData() {
    Util::UiBinder::BindComponents(*this);
    UiUtil::SetText(latest_save_text.get(), LatestSaveText());
    UiUtil::SetText(title.get(), TextKey::DATA_MANAGEMENT);
    UiUtil::SetText(desc.get(), TextKey::DATA_CLOUD_DESC);
    UiUtil::SetText(txt_save.get(), TextKey::DATA_SAVE);
    UiUtil::SetText(txt_load.get(), TextKey::DATA_LOAD);
    UiUtil::SetText(static_latest_save_text.get(), TextKey::LATEST_SAVE_TIME);
    eng::Ref<dlg_data_management> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(button_save.get(), [self] {
        if (self) self->OnSave();
    });
    UiUtil::SetOnClick(button_load.get(), [self] {
        if (self) self->OnLoad();
    });
}

// Returns true only if the client is already signed in. A press while signed out just starts the
// sign-in and returns false, so the player has to press again once it is through; presses made
// meanwhile are dropped without a notice.
bool dlg_data_management::CommonStart() {
    if (isSigningIn) return false;
    if (!GameUtil::IsOnline()) {
        Notify(TextKey::NOT_CONNECT_INTERNET);
        return false;
    }
    auto& cloud = GameContext::CloudBackend();
    if (!cloud.IsSignedIn()) {
        // The client answers every sign-in once (a failure or its time limit included).
        isSigningIn = true;
        eng::Ref<dlg_data_management> self(this);
        // The outcome is not looked at here: the next press asks IsSignedIn again.
        cloud.EnsureSignedIn([self](auto) {
            if (self) self->isSigningIn = false;
        });
        return false;
    }
    return true;
}

void dlg_data_management::OnSave() {
    // CommonStart stands last because it can show a notice or start a sign-in, which a press
    // during a running operation must not do.
    if (isSaving || isLoading || isAsking || !CommonStart()) return;
    auto& cloud = GameContext::CloudBackend();
    // A session for which IsAsUser holds skips the wait, here and in OnLoad.
    if (!GameContext::Cooldowns().IsReady(CooldownKind::DATA_SAVE) && !cloud.IsAsUser()) {
        Notify(TextKey::DATA_SAVE_WAIT);
        return;
    }
    // Raised before the call, so a callback that came at once would still be the last to write it.
    isSaving = true;
    SetButton(button_save.get(), false);
    eng::Ref<dlg_data_management> self(this);
    GameContext::UserDataManager().SaveToServer([self](UserDataManager::ServerSaveResult r) {
        // What the upload stamped stays whether or not the dialog is still there.
        if (!self || self->IsClosing()) return;
        self->isSaving = false;
        self->SetButton(self->button_save.get(), true);
        if (r == UserDataManager::ServerSaveResult::Done) {
            // Read again from the user data, since the upload has changed the stamp that SetData
            // showed.
            UiUtil::SetText(self->latest_save_text.get(), LatestSaveText());
            Notify(TextKey::DATA_SAVE_COMPLETE);
            return;
        }
        GameContext::DialogManager().ShowOk(
            GameContext::LocalizeManager().FormatSystemText(TextKey::MSG_ERROR_EXECUTE,
                                                            std::string(Reason(r))),
            {}, 42);
    });
    // Logged when the save is requested, whatever its outcome; the load is logged only after it
    // has been applied.
    AnalyticsLogger::LogDataCloud("SAVE");
}

void dlg_data_management::OnLoad() {
    if (isSaving || isLoading || isAsking || !CommonStart()) return;
    if (!GameContext::Cooldowns().IsReady(CooldownKind::DATA_LOAD) &&
        !GameContext::CloudBackend().IsAsUser()) {
        Notify(TextKey::DATA_LOAD_WAIT);
        return;
    }
    // The load button stays enabled behind the question, so this flag is what stops a second
    // question or a save. Either answer lowers it.
    isAsking = true;
    eng::Ref<dlg_data_management> self(this);
    GameContext::DialogManager().ShowYesNo(
        TextKey::ASK_DATA_LOAD,
        [self](bool yes) {
            if (!self) return;
            self->isAsking = false;
            if (yes && !self->IsClosing()) self->StartLoad();
        },
        true, true);
}

// The order matters. loadedSave is emptied and isLoading raised before the routine starts; with
// the flag still down, its wait would end at once and find nothing to apply.
void dlg_data_management::StartLoad() {
    SetButton(button_load.get(), false);
    loadedSave.reset();
    isLoading = true;
    // Ends an earlier load's routine, which would otherwise wake on the same flag and could take
    // this load's text.
    StopAllCoroutines();
    StartCoroutine(ApplyLoadedRoutine());
    eng::Ref<dlg_data_management> self(this);
    GameContext::CloudBackend().LoadUserInfo(
        AppUid::Get(), [self](std::optional<UserData::DTO> save) {
            // Nothing is applied without the dialog: its routine ended with it.
            if (!self) return;
            if (save) {
                try {
                    // The form's text keeps a newer build's members too.
                    self->loadedSave = UserData::FormToText(*save);
                } catch (const std::exception& e) {
                    DialogsLog()->error("dlg_data_management: the cloud copy: {}", e.what());
                }
            }
            // Covers both an answer without a save and a copy that FormToText could not turn into
            // text.
            if (!self->loadedSave) Notify(TextKey::DATA_LOAD_NULL);
            // Lowered only after loadedSave is set, because this is the signal the routine waits
            // for.
            self->isLoading = false;
            self->SetButton(self->button_load.get(), true);
        });
}

eng::Routine dlg_data_management::ApplyLoadedRoutine() {
    eng::Ref<dlg_data_management> self(this);
    // A missing dialog also ends the wait, and the check after it then leaves before any member is
    // read.
    const auto answered = [self] { return !self || !self->isLoading; };
    auto wait = eng::WaitUntil(answered);
    co_await wait;
    if (!self) co_return;
    std::optional<std::string> save = std::move(loadedSave);
    // Needed after the move: a moved-from optional still holds a value, so loadedSave would go on
    // looking filled.
    loadedSave.reset();
    const auto applied = GameContext::UserDataManager().ApplyServerData(save, false);
    // Leaves before the DATA_LOAD stamp, so a failed apply does not start the load's wait from
    // here.
    if (applied != UserDataManager::ApplyResult::Applied) {
        Notify(TextKey::DATA_LOAD_FAIL);
        co_return;
    }
    // The apply starts the cooldowns over; the load's own stamp follows it.
    GameContext::Cooldowns().Stamp(CooldownKind::DATA_LOAD);
    AnalyticsLogger::LogDataCloud("LOAD");
    GameContext::DialogManager().ShowOk(
        GameContext::LocalizeManager().GetSystemText(TextKey::DATA_LOAD_COMPLETE),
        [] {
            Util::TimeScaleControl::ClearRequests();
            GameContext::SceneMover().MoveSceneWithFade(kTitleScene, std::any());
            GameContext::DialogManager().CloseAll(false);
        },
        {}, 42);
}

void dlg_data_management::SetButton(eng::ui::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

}  // namespace Brevik::Dialogs
