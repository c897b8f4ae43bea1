/*
 * Builds the main screen's button menu and keeps its locks and badges up to date. Init finds,
 * labels and wires the buttons; UpdateInfo then recomputes what is shown from the user's level,
 * the user data and the flags saved in the prefs, where 1 means a badge is due. Click handlers
 * clear such a flag together with its badge, then open a dialog or ask the owning scene for a
 * panel. Some dialogs call back on closing to refresh the menu or the upgrade board. The gift
 * badge has two sources, the local tables and the remote list, which share one object.
 */
#include "app/main/common_menu.h"

#include <algorithm>
#include <any>
#include <vector>

#include "app/app_uid.h"
#include "app/go_app_watcher.h"
#include "app/main/sc_main.h"
#include "data/game_context.h"
#include "data/game_define.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_inventory.h"
#include "dialogs/dlg_mission.h"
#include "dialogs/dlg_nickname_input.h"
#include "dialogs/dlg_player_equip.h"
#include "dialogs/dlg_summon_unit_edit_main.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_services.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "net/master_data_versions.h"
#include "net/remote_gift_list.h"
#include "net/remote_switches.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/game_event.h"
#include "player/gift_info.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "battle_view/pnl_monster_upgrade.h"
#include "pvp/dlg_challenge_select_mode.h"
#include "pvp/dlg_pvp_list.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_soul.h"
#include "shop/dlg_shop.h"

namespace Brevik::Scene {

namespace {

using Core::Dialog::DialogOption;
using GameDefine::CommonValueKey;
using GameDefine::TextKey;

// The fallback is given per call, so a key needs the same number wherever it is read: PvpLocked
// and OnClickPvp both pass 10 for UNLOCK_LEAGUE, otherwise the unlock message could name another
// level than the lock uses.
int CommonInt(CommonValueKey key, int fallback) {
    return GameContext::MasterDatabase().GetCommonInt(key, fallback);
}
int Level() {
    return GameContext::UserDataManager().GetUserLevel();
}
IPrefsStore& Prefs() {
    return GameContext::Prefs();
}
// An empty reference is skipped, so callers need not test whether the template has the object.
void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
// Switches the button's whole object, so its caption and badges below it disappear with it.
void SetShown(const eng::Ref<eng::ui::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}
Core::Dialog::UguiDialogManager& Dialogs() {
    return GameContext::DialogManager();
}
void ShowMessage(TextKey key) {
    Dialogs().ShowOk(key);
}
void ShowUnlockMessage(int level) {
    Dialogs().ShowOk(
        GameContext::LocalizeManager().FormatSystemText(TextKey::REQUIRE_UNLOCK_STAGE, level));
}
// The result can be null; OnClickPvp then passes both update gates.
std::shared_ptr<const MasterDataVersions> Versions() {
    return GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions();
}

}  // namespace

// Covers only the members registered by field name. The remaining buttons, the two locks and the
// pvp and challenge badges are looked up by path in Bind, so a new control has to be added in one
// of the two places.
void CommonMenu::Reflect(eng::reflect::TypeBuilder<CommonMenu>& t) {
    t.Field("btn_inventory", &CommonMenu::btn_inventory)
        .Field("txt_inventory", &CommonMenu::txt_inventory)
        .Field("invenNew", &CommonMenu::invenNew)
        .Field("btn_gift", &CommonMenu::btn_gift)
        .Field("txt_gift", &CommonMenu::txt_gift)
        .Field("giftNew", &CommonMenu::giftNew)
        .Field("btn_mission", &CommonMenu::btn_mission)
        .Field("txt_mission", &CommonMenu::txt_mission)
        .Field("_missionNew", &CommonMenu::_missionNew)
        .Field("btn_Equip", &CommonMenu::btn_Equip)
        .Field("txt_Equip", &CommonMenu::txt_Equip)
        .Field("equipNew", &CommonMenu::equipNew)
        .Field("btn_monsterbox", &CommonMenu::btn_monsterbox)
        .Field("txt_monsterbox", &CommonMenu::txt_monsterbox)
        .Field("monsterboxNew", &CommonMenu::monsterboxNew)
        .Field("btn_equipbox", &CommonMenu::btn_equipbox)
        .Field("txt_equipbox", &CommonMenu::txt_equipbox)
        .Field("equipboxNew", &CommonMenu::equipboxNew)
        .Field("monsterNew", &CommonMenu::monsterNew)
        .Field("teamNew", &CommonMenu::teamNew);
}

// Registers the menu together with the dialogs its click handlers open, so one call prepares them
// all. A handler that opens a further dialog type needs that type registered too.
void CommonMenu::RegisterType() {
    eng::reflect::Registry::Register<CommonMenu>("CommonMenu");
    Dialogs::dlg_gift_list::RegisterType();
    Dialogs::dlg_inventory::RegisterType();
    Dialogs::dlg_mission::RegisterType();
    Dialogs::dlg_nickname_input::RegisterType();
    Dialogs::dlg_player_equip::RegisterType();
    Dialogs::dlg_summon_unit_edit_main::RegisterType();
    Shop::dlg_random::RegisterType();
    Shop::dlg_random_soul::RegisterType();
    Shop::dlg_shop::RegisterType();
    dlg_pvp_list::RegisterType();
    dlg_challenge_select_mode::RegisterType();
}

void CommonMenu::Bind() {
    // A repeated Init keeps the references found the first time.
    if (bound) return;
    bound = true;
    // A path that is not found gives an empty reference instead of a failure; Label, Wire and
    // SetShown all skip those, so a renamed object in the template shows up only as a button
    // without caption or action.
    const auto button = [this](const char* path) {
        eng::Transform* t = transform()->Find(path);
        return eng::Ref<eng::ui::Button>(t ? t->gameObject()->GetComponent<eng::ui::Button>()
                                           : nullptr);
    };
    const auto object = [this](const char* path) {
        eng::Transform* t = transform()->Find(path);
        return eng::Ref<eng::GameObject>(t ? t->gameObject() : nullptr);
    };
    btn_summon = button("root/buttons/btn_summon");
    btn_monster_upgrade = button("root/buttons/btn_monster_upgrade");
    btn_player_upgrade = button("root/buttons/btn_player_upgrade");
    btn_shop = button("root/buttons/btn_shop");
    btn_pvp = button("root/buttons/btn_pvp");
    btn_team = button("root/buttons/btn_team");
    btn_challenge = button("root/buttons/btn_challenge");
    pvpLock = object("root/buttons/btn_pvp/lock");
    pvpNew = object("root/buttons/btn_pvp/new");
    challengeLock = object("root/buttons/btn_challenge/lock");
    challengeNew = object("root/buttons/btn_challenge/new");
}

void CommonMenu::Label() {
    const auto label = [](const eng::Ref<eng::ui::Button>& b, TextKey key) {
        if (b) Util::UiUtil::SetText(b.get(), key);
    };
    label(btn_monster_upgrade, TextKey::MENU_MON_UPGRADE);
    label(btn_player_upgrade, TextKey::MENU_PLAYER_SKILL_UPGRADE);
    label(btn_shop, TextKey::MENU_SHOP);
    label(btn_pvp, TextKey::MENU_PVP);
    label(btn_challenge, TextKey::MENU_CHALLENGE);
    label(btn_team, TextKey::MENU_TEAM);
    label(btn_summon, TextKey::MENU_STAGE);
    // These captions have text members of their own, while the ones above are reached through
    // their button.
    Util::UiUtil::SetText(txt_inventory.get(), TextKey::MENU_INVEN);
    Util::UiUtil::SetText(txt_gift.get(), TextKey::MENU_GIFT);
    Util::UiUtil::SetText(txt_Equip.get(), TextKey::MENU_PLAYER_EQUIP);
    Util::UiUtil::SetText(txt_mission.get(), TextKey::MISSION_DLG_TITLE);
    Util::UiUtil::SetText(txt_monsterbox.get(), TextKey::SOUL_RANDOM_BOX_TITLE);
    Util::UiUtil::SetText(txt_equipbox.get(), TextKey::EQUIP_RANDOM_BOX_TITLE);
}

void CommonMenu::Wire() {
    eng::Ref<CommonMenu> self(this);
    const auto on = [self](const eng::Ref<eng::ui::Button>& b, void (CommonMenu::*click)()) {
        // The handler outlives this call, so it holds a copy of the Ref and of the member pointer;
        // a tap that arrives after the menu is destroyed does nothing.
        if (b)
            Util::UiUtil::SetOnClick(b.get(), [self, click] {
                if (self) (self.get()->*click)();
            });
    };
    on(btn_summon, &CommonMenu::OnClickSummon);
    on(btn_monster_upgrade, &CommonMenu::OnClickMonsterUpgrade);
    on(btn_player_upgrade, &CommonMenu::OnClickPlayerUpgrade);
    on(btn_shop, &CommonMenu::OnClickShop);
    on(btn_monsterbox, &CommonMenu::OnClickMonsterBox);
    on(btn_equipbox, &CommonMenu::OnClickEquipBox);
    on(btn_challenge, &CommonMenu::OnClickChallenge);
    on(btn_Equip, &CommonMenu::OnClickEquip);
    on(btn_gift, &CommonMenu::OnClickGift);
    on(btn_mission, &CommonMenu::OnClickMission);
    on(btn_inventory, &CommonMenu::OnClickInventory);
    on(btn_pvp, &CommonMenu::OnClickPvp);
    on(btn_team, &CommonMenu::OnClickTeam);
}

void CommonMenu::Init(ScMain* owner) {
    // A plain pointer that does not own the scene. Each method that uses it tests it first, so
    // with a null owner the stage, power-up and player upgrade buttons have no effect.
    scene = owner;
    // Has to come before Label and Wire, which work on the references it finds.
    Bind();
    Label();
    SetShown(equipboxNew, false);
    auto& remote = GameContext::CloudBackend().GetRemoteConfig();
    // Takes a list that is already there; the subscription below brings later ones. Handling the
    // same list twice does no harm, because the handler recomputes the badge from hidden.
    if (auto list = remote.GetGiftList()) OnRemoteGiftList(list);
    eng::Ref<CommonMenu> self(this);
    giftSubscription = remote.GetGiftListStream().Subscribe(
        [self](const RemoteConfigManager::GiftListPtr& list) {
            if (self) self->OnRemoteGiftList(list);
        });
    SetShown(pvpNew, Prefs().GetInt(kPvpNew, 0) == 1);
    Wire();
    // Comes after the remote list was handled: its gift part can only turn the badge on, so it
    // adds to the remote result and does not overwrite it.
    UpdateInfo();
}

void CommonMenu::OnDestroy() {
    // Stops the stream from calling into the menu once it is destroyed.
    giftSubscription.Dispose();
}

// The click handlers use this to read a lock as UpdateInfo last displayed it, without comparing
// levels again. activeSelf is the object's own flag, so a hidden parent does not change the
// answer.
bool CommonMenu::Shown(const eng::Ref<eng::GameObject>& go) {
    return go && go->activeSelf();
}

bool CommonMenu::PvpLocked() const {
    // The unlock level itself is already open: with 10, level 9 is locked and level 10 is not.
    return Level() < CommonInt(CommonValueKey::UNLOCK_LEAGUE, 10);
}

bool CommonMenu::ChallengeLocked() const {
    // Both levels must be reached. With 5 for the boss and 8 for the defence, level 6 is still
    // locked and level 8 opens the button.
    return !(Level() >= CommonInt(CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5) &&
             Level() >= CommonInt(CommonValueKey::UNLOCK_CHALLENGE_DEFENCE, 5));
}

void CommonMenu::UpdateInfo() {
    auto& manager = GameContext::UserDataManager();
    const UserData& user = manager.GetUserData();
    // giftNew is not in this reset: UpdateGiftInfo never hides it, and hiding it here would lose
    // what OnRemoteGiftList found.
    for (auto* badge : {&equipNew, &challengeNew, &invenNew, &monsterNew, &teamNew, &_missionNew})
        SetShown(*badge, false);
    if (pvpLock) {
        const bool locked = PvpLocked();
        // A missing key means the unlock has not been announced yet. The first update with PvP
        // open writes 1, and OnClickPvp later writes 0 but keeps the key, so the badge is raised
        // only once.
        if (!locked && !Prefs().HasKey(kPvpNew)) Prefs().SetInt(kPvpNew, 1);
        SetShown(pvpLock, locked);
    }
    const bool boxes = Level() >= CommonInt(CommonValueKey::UNLOCK_GACHA_MENU, 3);
    SetShown(btn_equipbox, boxes);
    SetShown(btn_monsterbox, boxes);
    // Must follow the level rule above, which it overrides: with an unlock level of 3, a level 2
    // player holding one ticket sees the monster box but not the equip box.
    if (manager.GetSoulTicket() >= 1) SetShown(btn_monsterbox, true);
    SetShown(challengeLock, ChallengeLocked());
    SetShown(pvpNew, Prefs().GetInt(kPvpNew, 0) == 1);
    SetShown(challengeNew, Prefs().GetInt(kBossNew, 0) == 1);
    SetShown(equipNew, Prefs().GetInt(kEquipNew, 0) == 1);
    SetShown(invenNew, Prefs().GetInt(kInventoryNew, 0) == 1);
    SetShown(monsterNew, Prefs().GetInt(kMonsterNew, 0) == 1);
    SetShown(_missionNew, Prefs().GetInt(kMissionNew, 0) == 1);
    int filled = 0;
    // A slot with an id of 0 or below counts as empty. Without a slot list the count stays 0, so a
    // single owned monster is enough for the badge.
    if (const UnitSlotList* slots = manager.GetUnitSlotList())
        filled = static_cast<int>(std::count_if(slots->GetUnits().begin(), slots->GetUnits().end(),
                                                [](std::int64_t id) { return id > 0; }));
    const int owned = static_cast<int>(user.GetMonsterEntries().size());
    // The badge needs both a free place and a monster left to fill it. With 7 places, 4 filled and
    // 5 owned shows it; 4 filled and 4 owned does not, nor does 7 filled and 12 owned.
    SetShown(teamNew, filled < CommonInt(CommonValueKey::MAX_TEAM_NUMBER, 7) && filled < owned);
    SetShown(monsterboxNew, manager.GetSoulTicket() >= 1);
    UpdateGiftInfo();
}

// Looks for one unreceived gift that is open now, first among the gift rows and then among the
// events, and stops each search at its first hit. It only turns the badge on; hiding is left to
// OnRemoteGiftList and OnClickGift.
void CommonMenu::UpdateGiftInfo() {
    const auto& database = GameContext::MasterDatabase();
    const UserData& user = GameContext::UserDataManager().GetUserData();
    // Read once, so that gifts and events are judged by the same moment.
    const Util::DateTime now = Util::GameClock::UtcNow();
    for (const auto& row : database.Gifts) {
        if (!row) continue;
        const GiftInfo gift(*row, now);
        if (!user.IsGiftReceived(gift.GetUid()) && gift.IsAvailable()) {
            SetShown(giftNew, true);
            break;
        }
    }
    for (const auto& row : database.Events) {
        if (!row) continue;
        const GameEvent event(*row);
        if (!user.IsGiftReceived(event.GetGiftUid()) && event.IsActiveAt(now)) {
            SetShown(giftNew, true);
            break;
        }
    }
}

void CommonMenu::OnRemoteGiftList(std::shared_ptr<const RemoteGiftList> list) {
    // Starts from hidden, so after a null list the badge stays off until UpdateGiftInfo finds
    // something in the local tables.
    SetShown(giftNew, false);
    if (!list) return;
    const UserData& user = GameContext::UserDataManager().GetUserData();
    const std::string self = AppUid::Get();
    for (const auto& entry : list->GetGifts()) {
        const GiftInfo gift(entry);
        if (!gift.IsAvailable()) continue;
        const std::string target = gift.GetTarget();
        if (!target.empty() && target != self) continue;  // addressed to another player
        if (!user.IsGiftReceived(gift)) SetShown(giftNew, true);
        break;
    }
}

// Does nothing without an owner or while the scene has no board, so the dialogs' close handlers
// can call it without checking.
void CommonMenu::RefreshMonsterUpgradeBoard() {
    if (scene == nullptr) return;
    if (pnl_monster_upgrade* panel = scene->MonsterUpgradeBoard()) panel->Refresh();
}

void CommonMenu::OnClickSummon() {
    if (scene) scene->ShowStageList();
}

void CommonMenu::OnClickMonsterUpgrade() {
    // The saved flag is cleared along with the badge; hiding the object alone would let the next
    // UpdateInfo show it again.
    Prefs().SetInt(kMonsterNew, 0);
    SetShown(monsterNew, false);
    if (scene) scene->ShowPowerUp();
}

void CommonMenu::OnClickPlayerUpgrade() {
    if (scene) scene->ShowPanelPlayerUpgrade();
}

void CommonMenu::OnClickShop() {
    auto* shop = Dialogs().GetOrAddDialog<Shop::dlg_shop>(DialogOption::BLACK_MASK |
                                                          DialogOption::STOP_TIME_SCAIL);
    shop->SetData(Shop::dlg_shop::ShopFocus::NONE);
    eng::Ref<CommonMenu> self(this);
    shop->AddOnClose([self] {
        // Runs even if the menu is gone by then; only the refresh depends on the menu.
        GoAppWatcher::Current().NtpAutoResume();
        if (self) self->UpdateInfo();
    });
}

void CommonMenu::OnClickMonsterBox() {
    auto* box = Dialogs().GetOrAddDialog<Shop::dlg_random_soul>(
        DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
    box->SetData();
    eng::Ref<CommonMenu> self(this);
    box->AddOnClose([self] {
        if (!self) return;
        // The board comes first, then UpdateInfo reads the ticket count again, on which the box
        // button below the unlock level and its badge depend.
        self->RefreshMonsterUpgradeBoard();
        self->UpdateInfo();
    });
}

void CommonMenu::OnClickEquipBox() {
    auto* box = Dialogs().GetOrAddDialog<Shop::dlg_random>(
        DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
    box->SetData();
    eng::Ref<CommonMenu> self(this);
    box->AddOnClose([self] {
        if (self) self->UpdateInfo();
    });
}

void CommonMenu::OnClickChallenge() {
    if (Shown(challengeLock)) {
        // The lock waits for both levels: name the one still to reach (the larger).
        ShowUnlockMessage(std::max(CommonInt(CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5),
                                   CommonInt(CommonValueKey::UNLOCK_CHALLENGE_DEFENCE, 5)));
        return;
    }
    // The challenge badge is stored under kBossNew. The prefs are written only if the flag is set,
    // while the badge is hidden either way.
    if (Prefs().GetInt(kBossNew, 0) == 1) Prefs().SetInt(kBossNew, 0);
    SetShown(challengeNew, false);
    Dialogs()
        .GetOrAddDialog<dlg_challenge_select_mode>(DialogOption::BLACK_MASK |
                                                   DialogOption::STOP_TIME_SCAIL)
        ->SetData();
}

void CommonMenu::OnClickEquip() {
    SetShown(equipNew, false);
    Prefs().SetInt(kEquipNew, 0);
    Dialogs().GetOrAddDialog<Dialogs::dlg_player_equip>(DialogOption::BLACK_MASK)->SetData();
}

void CommonMenu::OnClickGift() {
    // Nothing is saved here, so the next UpdateInfo shows the badge again as long as an open gift
    // in the local tables is unreceived.
    SetShown(giftNew, false);
    auto list = GameContext::CloudBackend().GetRemoteConfig().GetGiftList();
    if (!list) return;
    std::vector<GiftInfo> gifts;
    // The dialog gets the whole list: no filter by availability or target is applied here, unlike
    // in OnRemoteGiftList.
    for (const auto& entry : list->GetGifts()) gifts.emplace_back(entry);
    Dialogs()
        .GetOrAddDialog<Dialogs::dlg_gift_list>(DialogOption::BLACK_MASK |
                                                DialogOption::STOP_TIME_SCAIL)
        ->SetData(std::move(gifts));
}

void CommonMenu::OnClickMission() {
    SetShown(_missionNew, false);
    Prefs().SetInt(kMissionNew, 0);
    Dialogs().GetOrAddDialog<Dialogs::dlg_mission>(DialogOption::BLACK_MASK)->SetData();
}

void CommonMenu::OnClickInventory() {
    SetShown(invenNew, false);
    Prefs().SetInt(kInventoryNew, 0);
    auto* inventory = Dialogs().GetOrAddDialog<Dialogs::dlg_inventory>(DialogOption::BLACK_MASK);
    inventory->SetData();
    eng::Ref<CommonMenu> self(this);
    // The subscription ends with the dialog's stream.
    (void)inventory->OnCloseEvent().Subscribe([self](eng::rx::Unit) {
        if (self) self->RefreshMonsterUpgradeBoard();
    });
}

void CommonMenu::OnClickTeam() {
    // Hidden for now only: the badge follows from the slots, so UpdateInfo brings it back while a
    // place is free and a monster is left over.
    SetShown(teamNew, false);
    Dialogs()
        .GetOrAddDialog<Dialogs::dlg_summon_unit_edit_main>(DialogOption::BLACK_MASK |
                                                            DialogOption::STOP_TIME_SCAIL)
        ->SetData();
}

// The last step shared by OnClickPvp and AskNickname, both of which call it only with a nickname
// set.
void CommonMenu::OpenPvpList() {
    Dialogs()
        .GetOrAddDialog<dlg_pvp_list>(DialogOption::BLACK_MASK | DialogOption::STOP_TIME_SCAIL)
        ->SetData(0);
}

// Chains two boxes: confirming the notice opens the input, and closing the input goes on to the
// list.
void CommonMenu::AskNickname() {
    eng::Ref<CommonMenu> self(this);
    Dialogs().ShowOk(
        GameContext::LocalizeManager().GetSystemText(TextKey::NEED_INPUT_NICKNAME),
        [self] {
            auto* input = Dialogs().GetOrAddDialog<Dialogs::dlg_nickname_input>(
                DialogOption::BLACK_MASK);
            input->SetData();
            input->AddOnClose([self] {
                // The name is read again on closing, because the input can be left without one;
                // the list then stays shut and the next tap asks again.
                if (self && !GameContext::UserDataManager().GetNick().empty()) self->OpenPvpList();
            });
        },
        {});
}

// Passes a row of gates in order: level lock, forced update, optional update, server time, sign-in
// and nickname. A gate that holds ends the tap with a box, and except for the nickname step the
// player has to tap again afterwards.
void CommonMenu::OnClickPvp() {
    if (Shown(pvpLock)) {
        ShowUnlockMessage(CommonInt(CommonValueKey::UNLOCK_LEAGUE, 10));
        return;
    }
    // Cleared as soon as the lock is passed, so the badge goes away even if a later gate stops
    // this tap.
    if (Prefs().GetInt(kPvpNew, 0) == 1) {
        Prefs().SetInt(kPvpNew, 0);
        SetShown(pvpNew, false);
    }
    const auto versions = Versions();
    // Tested before the optional update, so an app due for both gets the stricter box, whose
    // refusal leads to the title and not back to the menu.
    if (versions && versions->IsForceUpdateTarget()) {
        Dialogs().ShowYesNo(TextKey::NEED_APP_UPDATE_FORCE, [](bool yes) {
            if (yes) {
                GameUtil::OpenStorePage();
                return;
            }
            // Refusing leaves the main scene, so progress is saved first and the time scale
            // requests are dropped, which keeps a pause held by a dialog from carrying over to the
            // title.
            GameContext::UserDataManager().Save();
            Util::TimeScaleControl::ClearRequests();
            GameContext::SceneMover().MoveSceneWithFade("ScTitle", std::any());
            GameContext::DialogManager().CloseAll(false);
        });
        return;
    }
    if (versions && versions->IsUpdateTarget()) {
        Dialogs().ShowYesNo(TextKey::NEED_APP_UPDATE, [](bool yes) {
            if (yes) GameUtil::OpenStorePage();
        });
        return;
    }
    if (!GameContext::ServerTime().IsSynced()) {
        ShowMessage(TextKey::NTP_LOADING_WAIT);
        return;
    }
    const auto switches = GameContext::CloudBackend().GetSwitches();
    // The remote switch can waive the sign-in. Without switches it counts as off, and only a
    // signed-in player gets past.
    if (GameContext::GameServices().IsSignedIn() ||
        (switches && switches->IsPvpSignInClosedAndroid())) {
        if (!GameContext::UserDataManager().GetNick().empty())
            OpenPvpList();
        else
            AskNickname();
        return;
    }
    Dialogs().ShowYesNo(TextKey::NEED_LEADERBOARD_SIGN_AND, [](bool yes) {
        if (!yes) return;
        // Only a failure is reported. After a success nothing opens by itself; the next tap passes
        // the sign-in test and goes on from there.
        GameContext::GameServices().SignIn([](bool ok) {
            if (!ok) GameContext::DialogManager().ShowOk(TextKey::GAMECENTER_LOGIN_FAIL);
        });
    });
}

}  // namespace Brevik::Scene
