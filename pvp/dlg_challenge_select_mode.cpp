/*
 * Wires the hub's buttons to the boss list, the defence list and the dungeon. The two lists share
 * OpenList, which asks only for a synced clock, while the dungeon passes through a chain of checks
 * in OnDungeon before OpenDungeon. Whichever is opened, the hub closes itself afterwards; a check
 * that fails leaves it open. SetData has to run first, since it binds the widgets and sets the
 * lock that OnDungeon reads.
 */
#include "pvp/dlg_challenge_select_mode.h"

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_nickname_input.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ugui_dialogs.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_boss_battle.h"
#include "pvp/dlg_defence_battle.h"
#include "pvp/dlg_dungeon.h"

namespace Brevik {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {
// Used for both lists and for the dungeon, so the three open with the same behaviour.
constexpr DialogOption kListOptions = DialogOption::STOP_TIME_SCAIL | DialogOption::BLACK_MASK;
}

void dlg_challenge_select_mode::Reflect(eng::reflect::TypeBuilder<dlg_challenge_select_mode>& t) {
    using D = dlg_challenge_select_mode;
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &D::btn_close, Bind("btn_close"))
        .Field("btn_ok", &D::btn_ok, Bind("btn_ok"))
        .Field("btn_boss", &D::btn_boss, Bind("btn_boss"))
        .Field("btn_defence", &D::btn_defence, Bind("btn_defence"))
        .Field("btn_dungeon", &D::btn_dungeon, Bind("btn_dungeon"))
        .Field("txt_close", &D::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &D::title, Bind("title"))
        .Field("txt_desc", &D::txt_desc, Bind("txt_desc"))
        .Field("txt_boss", &D::txt_boss, Bind("btn_boss/txt_boss"))
        .Field("txt_defence", &D::txt_defence, Bind("btn_defence/txt_defence"))
        .Field("txt_dungeon", &D::txt_dungeon, Bind("btn_dungeon/txt_dungeon"));
}

// Also registers the dialogs that can be opened from here. OpenList, OpenDungeon and the nickname
// step register theirs again, so registering a type twice must stay harmless.
void dlg_challenge_select_mode::RegisterType() {
    eng::reflect::Registry::Register<dlg_challenge_select_mode>(kDialogName);
    dlg_boss_battle::RegisterType();
    dlg_defence_battle::RegisterType();
    dlg_dungeon::RegisterType();
    Dialogs::dlg_nickname_input::RegisterType();
}

void dlg_challenge_select_mode::SetData() {
    Util::UiBinder::BindComponents(*this);
    // The lock is a plain object outside the reflected fields, hence the lookup by name. A layout
    // without it leaves the reference empty, and then the map condition is not applied.
    if (auto* t = transform()->Find("dungeon_lock"))
        dungeon_lock = eng::Ref<eng::GameObject>(t->gameObject());
    eng::Ref<dlg_challenge_select_mode> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());

    UiUtil::SetText(txt_desc.get(), TextKey::CHALLENGE_SELECT_DESC);
    UiUtil::SetText(txt_boss.get(), TextKey::MENU_CHALLENGE_BOSS);
    UiUtil::SetText(txt_defence.get(), TextKey::MENU_CHALLENGE_DEFENCE);
    UiUtil::SetText(txt_dungeon.get(), TextKey::MENU_DUNGEON);
    UiUtil::SetText(title.get(), TextKey::CHALLENGE_SELECT);
    UiUtil::SetText(txt_close.get(), GameContext::LocalizeManager().GetCachedSystemText(TextKey::CLOSE));

    const int lastMap = GameContext::UserDataManager().GetUserData().GetLastMap();
    const int unlockAt =
        GameContext::MasterDatabase().GetCommonIntByName("UNLOCK_CHALLENGE_DUNGEON", 25);
    // With the fallback of 25, a last map of 24 shows the lock and 25 hides it. The state is
    // worked out here once and not again on a click.
    if (dungeon_lock) dungeon_lock->SetActive(lastMap < unlockAt);

    UiUtil::SetOnClick(btn_boss.get(), [self] {
        if (self) self->OpenList<dlg_boss_battle>();
    });
    UiUtil::SetOnClick(btn_defence.get(), [self] {
        if (self) self->OpenList<dlg_defence_battle>();
    });
    UiUtil::SetOnClick(btn_dungeon.get(), [self] {
        if (self) self->OnDungeon();
    });
    // Set last, so IsSet reports true only after the texts and buttons are wired.
    set_ = true;
}

// Declared in the header but defined here, so it can be instantiated only from this source file.
// TList needs a static RegisterType and a SetData that takes false.
template <class TList>
void dlg_challenge_select_mode::OpenList() {
    if (!GameContext::ServerTime().IsSynced()) {
        GameContext::DialogManager().ShowOk(TextKey::NTP_LOADING_WAIT);
        return;
    }
    TList::RegisterType();
    if (auto* list = GameContext::DialogManager().GetOrAddDialog<TList>(kListOptions))
        list->SetData(false);
    // The hub closes even if the list could not be created.
    Close(true);
}

// The checks run in a fixed order: lock, app update, clock, nickname. Each one that fails returns,
// so the player sees one message at a time.
void dlg_challenge_select_mode::OnDungeon() {
    // A locked dungeon ignores the tap without a message.
    if (dungeon_lock && dungeon_lock->activeSelf()) return;
    auto& dialogs = GameContext::DialogManager();
    const auto versions = GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions();
    // Missing version data counts as no update needed. With an update pending the dungeon stays
    // shut whether the answer is yes or no; yes only opens the store page.
    if (versions && versions->IsUpdateTarget()) {
        dialogs.ShowYesNo(TextKey::NEED_APP_UPDATE, [](bool yes) {
            if (yes) GameUtil::OpenStorePage();
        });
        return;
    }
    if (!GameContext::ServerTime().IsSynced()) {
        dialogs.ShowOk(TextKey::NTP_LOADING_WAIT);
        return;
    }
    if (GameContext::UserDataManager().GetUserData().GetNick().empty()) {
        eng::Ref<dlg_challenge_select_mode> self(this);
        auto* box = dialogs.ShowOk(TextKey::NEED_INPUT_NICKNAME);
        if (!box) return;
        // Two close callbacks are chained: closing the notice opens the input, and closing the
        // input checks the nickname again. If it is still empty, nothing opens and the hub stays.
        // self is tested in the inner step because the hub may be gone by then. The other checks
        // are not repeated.
        box->AddOnClose([self] {
            Dialogs::dlg_nickname_input::RegisterType();
            auto* input = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_nickname_input>(
                DialogOption::BLACK_MASK);
            if (!input) return;
            input->SetData();
            input->AddOnClose([self] {
                if (self && !GameContext::UserDataManager().GetUserData().GetNick().empty())
                    self->OpenDungeon();
            });
        });
        return;
    }
    OpenDungeon();
}

void dlg_challenge_select_mode::OpenDungeon() {
    // Clears the pref as soon as the dungeon is opened from here, before the dialog is created.
    GameContext::Prefs().SetInt("DUNGEON_NEW", 0);
    dlg_dungeon::RegisterType();
    if (auto* dungeon = GameContext::DialogManager().GetOrAddDialog<dlg_dungeon>(kListOptions))
        dungeon->SetData(false);
    Close(true);
}

}  // namespace Brevik
