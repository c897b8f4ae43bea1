/*
 * Binds the battle screen's widgets by path, then keeps them in step with the player data, the
 * battle mode and the stage. Awake runs BindParts and then SetUp, which needs the bound
 * references. The methods that change the display from outside call BindParts themselves, so they
 * also work before Awake, and the bound_ flag makes repeated calls cheap. SetUp fills in labels
 * and currencies, then hands out callbacks that hold a Ref to the canvas and test it before use.
 * The pause panel is reached by the button, by the back key through that button's click, and by
 * ShowPause.
 */
#include "battle_view/battle_main_canvas.h"

#include "app/network_loading_indicator.h"
#include "battle/battle_main.h"
#include "battle_view/battle_soul_button.h"
#include "battle_view/battle_status_report.h"
#include "battle_view/battle_tip_notice_line.h"
#include "battle_view/boss_battle_hp_bar.h"
#include "battle_view/panel_last_wave.h"
#include "battle_view/pnl_board_lock.h"
#include "battle_view/pnl_board_pvp.h"
#include "battle_view/pnl_pause.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/input/input.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/game_event_list.h"
#include "player/saved_item_records.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_challenge_select_mode.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::BattleMode;
using GameDefine::TextKey;
using C = BattleMainCanvas;

namespace {
// Gives every field below the same two binding flags, so the entries differ only in their path.
eng::reflect::BindMarker At(std::string path) {
    return Bind(std::move(path), true, false);
}
void SetActive(eng::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
// For a GameObject pointer the plain overload above wins, since a non-template is preferred on an
// equal match. Any other pointer must be to a complete type with gameObject(), and the whole
// object is switched, not just the component.
template <class T>
void SetActive(T* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}
}  // namespace

// The path decides which object a field gets, and it may differ from the field's name: bottom_ui
// is at bottom_ui_root and battle_status_report at status_report. References to plain game objects
// are not listed here, as BindParts looks them up itself.
void BattleMainCanvas::Reflect(eng::reflect::TypeBuilder<BattleMainCanvas>& t) {
    t.Field("top_ui", &C::top_ui, At("top_ui"))
        .Field("bottom_ui", &C::bottom_ui, At("bottom_ui_root"))
        .Field("goldTrm", &C::goldTrm, At("top_ui/gold_root"))
        .Field("gold", &C::gold, At("top_ui/gold_root/gold"))
        .Field("gem", &C::gem, At("top_ui/gem"))
        .Field("ruby", &C::ruby, At("top_ui/ruby"))
        .Field("txt_event_gold", &C::txt_event_gold, At("top_ui/event_gold_root/txt_event_gold"))
        .Field("btn_pause", &C::btn_pause, At("btn_pause"))
        .Field("left_buttons", &C::left_buttons, At("left_buttons"))
        .Field("right_buttons", &C::right_buttons, At("right_buttons"))
        .Field("tip_line", &C::tip_line, At("tip_line"))
        .Field("pnl_pause", &C::pnl_pause_ref, At("pnl_pause"))
        .Field("world_ui", &C::world_ui, At("world_ui"))
        .Field("battle_status_report", &C::battle_status_report, At("status_report"))
        .Field("stageText", &C::stageText, At("stageText"))
        .Field("btn_gift", &C::btn_gift, At("right_buttons/btn_gift"))
        .Field("txt_gift", &C::txt_gift, At("right_buttons/btn_gift/txt_gift"))
        .Field("btn_mission", &C::btn_mission, At("right_buttons/btn_mission"))
        .Field("txt_mission", &C::txt_mission, At("right_buttons/btn_mission/txt_mission"))
        .Field("btn_leaderboard", &C::btn_leaderboard, At("right_buttons/btn_leaderboard"))
        .Field("txt_leaderboard", &C::txt_leaderboard,
               At("right_buttons/btn_leaderboard/txt_leaderboard"))
        .Field("btn_cafe", &C::btn_cafe, At("left_buttons/btn_cafe"))
        .Field("txt_cafe", &C::txt_cafe, At("left_buttons/btn_cafe/txt_cafe"))
        .Field("btn_chat", &C::btn_chat, At("btn_chat"))
        .Field("txt_chat", &C::txt_chat, At("btn_chat/txt_chat"))
        .Field("btn_hero_book", &C::btn_hero_book, At("right_buttons/btn_hero_book"))
        .Field("txt_hero_book", &C::txt_hero_book, At("right_buttons/btn_hero_book/txt_hero_book"))
        .Field("btn_boss", &C::btn_boss, At("right_buttons/btn_boss"))
        .Field("txt_challenge", &C::txt_challenge, At("right_buttons/btn_boss/txt_challenge"))
        .Field("btn_summon_sort", &C::btn_summon_sort, At("right_buttons/btn_summon_sort"))
        .Field("txt_summon_sort", &C::txt_summon_sort,
               At("right_buttons/btn_summon_sort/txt_summon_sort"))
        .Field("btn_inventory", &C::btn_inventory, At("right_buttons/btn_inventory"))
        .Field("txt_inven", &C::txt_inven, At("right_buttons/btn_inventory/txt_inven"))
        .Field("btn_player_equip", &C::btn_player_equip, At("right_buttons/btn_player_equip"))
        .Field("txt_equip", &C::txt_equip, At("right_buttons/btn_player_equip/txt_equip"))
        .Field("board_Lock", &C::board_Lock, At("board_lock"))
        .Field("board_pvp", &C::board_pvp, At("board_pvp"))
        .Field("bosshpBar", &C::bosshpBar, At("bosshpBar"))
        .Field("tutorial_animator", &C::tutorial_animator, At("tutorial_animator"))
        .Field("pnl_last_wave", &C::pnl_last_wave, At("last_wave"))
        .Field("pnl_board_upgrade_mode", &C::pnl_board_upgrade_mode, At("pnl_board_upgrade_mode"));
}

// BindParts calls this before binding, so the part types are registered ahead of the fields that
// refer to them. The guard there is per canvas, so a second canvas registers them all again. A new
// HUD part type with a field in Reflect belongs in this list too.
void BattleMainCanvas::RegisterType() {
    BattleSoulButton::RegisterType();
    BattleStatusReport::RegisterType();
    BattleTipNoticeLine::RegisterType();
    BossBattleHpBar::RegisterType();
    PanelLastWave::RegisterType();
    pnl_board_lock::RegisterType();
    pnl_board_pvp::RegisterType();
    pnl_board_select_mode::RegisterType();
    pnl_pause::RegisterType();
    eng::reflect::Registry::Register<BattleMainCanvas>("BattleMainCanvas");
}

eng::codec::Culture BattleMainCanvas::CultureOf(GameDefine::Language language) {
    using L = GameDefine::Language;
    switch (language) {
        case L::Kor: return eng::codec::Culture::Get("ko-KR");
        case L::Jpn: return eng::codec::Culture::Get("ja-JP");
        case L::Chn: return eng::codec::Culture::Get("zh-CN");
        case L::Es: return eng::codec::Culture::Get("es-ES");
        case L::Ru: return eng::codec::Culture::Get("ru-RU");
        case L::De: return eng::codec::Culture::Get("de-DE");
        case L::Fr: return eng::codec::Culture::Get("fr-FR");
        // English leaves the switch for the shared return, which also catches a value outside the
        // enum. With no default case, a compiler can warn when a new language is not handled.
        case L::Eng: break;
    }
    return eng::codec::Culture::Get("en-US");
}

// Compares names exactly, one after another. Null means either an unknown name or a known label
// that was not bound, so callers must test the result.
eng::ui::Text* BattleMainCanvas::label(std::string_view name) const {
    const std::pair<std::string_view, const eng::Ref<eng::ui::Text>*> labels[] = {
        {"txt_gift", &txt_gift},           {"txt_mission", &txt_mission},
        {"txt_leaderboard", &txt_leaderboard}, {"txt_hero_book", &txt_hero_book},
        {"txt_challenge", &txt_challenge}, {"txt_equip", &txt_equip},
        {"txt_inven", &txt_inven},         {"txt_cafe", &txt_cafe},
        {"txt_chat", &txt_chat},           {"txt_summon_sort", &txt_summon_sort},
        {"stageText", &stageText}};
    for (const auto& [n, ref] : labels)
        if (n == name) return ref->get();
    return nullptr;
}

void BattleMainCanvas::Awake() {
    BindParts();
    SetUp();
}

void BattleMainCanvas::BindParts() {
    if (bound_) return;
    // Raised before the work starts, so a call that comes back here during binding returns at once
    // instead of binding twice.
    bound_ = true;
    RegisterType();
    Util::UiBinder::BindComponents(*this);
    // Plain objects (no component to bind) by their paths.
    const std::pair<eng::Ref<eng::GameObject>*, const char*> objects[] = {
        {&event_gold_root, "top_ui/event_gold_root"},
        {&background_dungeon, "background_dungeon"},
        {&board_dungeon, "board_dungeon"},
        {&left_buff_root, "left_buff_root"},
        {&right_buff_root, "right_buff_root"},
        {&special_skill_root, "special_skill_root"},
        {&gift_new, "right_buttons/btn_gift/gift_new"},
        {&mission_new, "right_buttons/btn_mission/mission_new"},
        {&boss_new, "right_buttons/btn_boss/boss_new"},
        {&lock_boss, "right_buttons/btn_boss/lock_boss"},
        {&inventory_new, "right_buttons/btn_inventory/inventory_new"},
        {&lock_player_equip, "right_buttons/btn_player_equip/lock_player_equip"},
        {&player_equip_new, "right_buttons/btn_player_equip/player_equip_new"},
        {&main_board, "main_board"},
        {&bottom_board_root, "bottom_board_root"},
        {&board_touch_lock, "board_touch_lock"}};
    // An object that isn't found leaves its reference empty, which the SetActive helpers later
    // skip.
    for (const auto& [ref, path] : objects)
        if (eng::Transform* t = transform()->Find(path)) *ref = t->gameObject();
    // Has to follow BindComponents, which fills both references. With no board lock bound, the
    // panel is handed null.
    if (auto* p = pnl_pause_ref.get()) p->SetBoardLock(board_Lock.get());
}

// Takes 64 bits, unlike WriteCount, because the coin balance is an int64. N0 means grouped digits
// without decimals: 1234567 becomes 1,234,567 in en-US and 1.234.567 in de-DE.
void BattleMainCanvas::WriteCoin(std::int64_t coin) {
    if (auto* t = gold.get()) Util::UiUtil::SetText(t, eng::codec::Format(culture_, "{0:N0}", coin));
}

void BattleMainCanvas::WriteCount(eng::ui::Text* text, int value) {
    if (text) Util::UiUtil::SetText(text, eng::codec::Format(culture_, "{0:N0}", value));
}

void BattleMainCanvas::SetUp() {
    auto& texts = GameContext::LocalizeManager();
    const GameDefine::Language language = LocalizeManager::PlayerLanguage();
    // Must be set before the first WriteCoin or WriteCount below, since both format with it.
    culture_ = CultureOf(language);
    const std::pair<eng::ui::Text*, TextKey> labels[] = {
        {txt_gift.get(), TextKey::POST_BOX},
        {txt_mission.get(), TextKey::MISSION_DLG_TITLE},
        {txt_leaderboard.get(), TextKey::LEADERBOARD_BUTTON},
        {txt_hero_book.get(), TextKey::MENU_HEROBOOK},
        {txt_challenge.get(), TextKey::MENU_CHALLENGE},
        {txt_equip.get(), TextKey::MENU_PLAYER_EQUIP},
        {txt_inven.get(), TextKey::MENU_INVEN},
        {txt_cafe.get(), TextKey::BUTTON_CAFE},
        {txt_chat.get(), TextKey::BUTTON_CHAT},
        {txt_summon_sort.get(), TextKey::MENU_SUMMON_ORDER}};
    for (const auto& [text, key] : labels)
        if (text) Util::UiUtil::SetCachedText(text, key);

    // The coin-bonus event.
    auto& events = GameContext::GameEvents();
    // Read once and used for both the active test and the value, so the two can't fall on
    // different sides of the event's end.
    const auto now = GameContext::ServerTime().GetNow();
    if (events.IsActiveAt(GameDefine::EventKind::COIN, now)) {
        SetActive(event_gold_root.get(), true);
        Util::UiUtil::SetText(txt_event_gold.get(), texts.FormatSystemText(
                                                        TextKey::COIN_BONUS_EVENT,
                                                        events.GetValueAt(GameDefine::EventKind::COIN, now)));
    } else {
        SetActive(event_gold_root.get(), false);
    }

    // Captured by value in the callbacks below, which can be called long after SetUp returns. Each
    // tests it first, so none relies on a raw this pointer.
    eng::Ref<BattleMainCanvas> self(this);
    Util::UiUtil::SetOnClick(btn_boss.get(), [self] {
        if (self) self->OnClickBoss();
    });
    // Only for Korean is the button's visibility decided here; in other languages it keeps the
    // state it has in the layout. The constant must be exactly 1 to show it, and a missing one
    // counts as 0.
    if (language == GameDefine::Language::Kor) {
        if (GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::SHOW_CAFE_INGAME, 0) == 1) {
            SetActive(btn_cafe.get(), true);
            Util::UiUtil::SetOnClick(btn_cafe.get(), [self] {
                if (self) self->OnClickCommunity();
            });
        } else {
            SetActive(btn_cafe.get(), false);
        }
    }
    Util::UiUtil::SetOnClick(btn_chat.get(), [] {});

    // The current values are written before subscribing, so the counters are right even if no
    // change ever arrives.
    auto& user = GameContext::UserDataManager();
    WriteCoin(user.GetCoin());
    WriteCount(gem.get(), user.GetGem());
    WriteCount(ruby.get(), user.GetRuby());
    // Drops earlier subscriptions first, so running SetUp again would not write each change twice.
    subscriptions_.Clear();
    subscriptions_.Add(user.OnCoinChanged().Subscribe([self](std::int64_t v) {
        if (self) self->WriteCoin(v);
    }));
    subscriptions_.Add(user.OnGemChanged().Subscribe([self](int v) {
        if (self) self->WriteCount(self->gem.get(), v);
    }));
    subscriptions_.Add(user.OnRubyChanged().Subscribe([self](int v) {
        if (self) self->WriteCount(self->ruby.get(), v);
    }));
    // The new count is ignored: any change, up or down, lights the badge.
    subscriptions_.Add(user.OnMissionCountChanged().Subscribe([self](int) {
        if (self) SetActive(self->mission_new.get(), true);
    }));
    subscriptions_.Add(user.OnInventoryItemChanged().Subscribe([self](const InventoryItem& item) {
        if (self) self->OnInventoryItemChanged(item);
    }));

    Util::UiUtil::SetOnClick(btn_pause.get(), [self] {
        if (self) self->OnClickPause();
    });
    // Hiding the button in the tutorial also keeps ShowPause from opening the panel, because that
    // method returns when the button is not active.
    SetActive(btn_pause.get(), !GameContext::Tutorial().IsTutorialMode());
    SetActive(board_Lock.get(), false);
    if (gameObject()->activeInHierarchy()) StartCoroutine(WatchBackKey(self));
}

void BattleMainCanvas::OnInventoryItemChanged(const InventoryItem& item) {
    switch (item.GetKind()) {
        case GameDefine::ItemKind::CONSUME:
            // There is one slot, so a second consumable overwrites the id of the first and the
            // preference holds the latest.
            GameContext::Prefs().SetInt("NEW_ITEM_CONSUME", item.GetId());
            SetActive(inventory_new.get(), true);
            break;
        // Receiving equipment is what reveals the button and removes its lock. Doing it again for
        // later pieces changes nothing except relighting the badge.
        case GameDefine::ItemKind::PLAYER_EQUIP:
            SetActive(btn_player_equip.get(), true);
            SetActive(lock_player_equip.get(), false);
            SetActive(player_equip_new.get(), true);
            break;
        default:
            break;
    }
}

void BattleMainCanvas::OnClickPause() {
    auto* battle = BattleMain::Instance();
    // A finished game can't be paused, but having no battle instance at all doesn't block the
    // panel.
    if (battle && battle->isGameEnd()) return;
    if (auto* p = pnl_pause_ref.get()) p->Show();
}

void BattleMainCanvas::OnClickBoss() {
    auto& dialogs = GameContext::DialogManager();
    // Whether the challenge is open is read from the lock object's own active state, and a lock
    // that was never bound counts as open.
    if (!lock_boss || !lock_boss->activeSelf()) {
        auto& prefs = GameContext::Prefs();
        // Writes only when the mark is set, so ordinary clicks don't touch the preferences.
        if (prefs.GetInt("BOSS_NEW") == 1) prefs.SetInt("BOSS_NEW", 0);
        SetActive(boss_new.get(), false);
        // The canvas's RegisterType leaves this dialog out, so it is registered here, ahead of the
        // open that needs it.
        dlg_challenge_select_mode::RegisterType();
        dialogs
            .OpenDialogAs<dlg_challenge_select_mode>(
                dlg_challenge_select_mode::kDialogName,
                Core::Dialog::DialogOption::STOP_TIME_SCAIL | Core::Dialog::DialogOption::BLACK_MASK)
            ->SetData();
        return;
    }
    // This number only fills the message. Changing the constant changes what the player is told,
    // not whether the button is locked.
    const int level =
        GameContext::MasterDatabase().GetCommonInt(GameDefine::CommonValueKey::UNLOCK_CHALLENGE_BOSS, 5);
    dialogs.ShowOk(GameContext::LocalizeManager().FormatSystemText(TextKey::REQUIRE_UNLOCK_STAGE, level));
}

void BattleMainCanvas::OnClickCommunity() {
    // The callback captures nothing from the canvas, so the answer can still be handled after the
    // canvas is gone. The address is looked up only after a yes.
    GameContext::DialogManager().ShowYesNo(TextKey::ASK_MOVE_CAFE, [](bool yes) {
        if (!yes) return;
        const std::string url = GameSettings::Current().settings().GetString("communityUrl", "");
        if (!url.empty()) eng::services::Services::Current().urls().OpenURL(url);
    });
}

// Applies to the key only. A tap on the button skips these tests, which is why OnClickPause checks
// for the end of the game again. Without a battle instance the last test passes.
bool BattleMainCanvas::BackKeyAllowed() const {
    if (GameContext::UserDataManager().GetExp() == 0) return false;
    if (GameContext::DialogManager().HasOpenDialog()) return false;
    if (GameContext::NetworkLoading().IsShowing()) return false;
    if (GameContext::Tutorial().IsTutorialMode()) return false;
    auto* battle = BattleMain::Instance();
    return !battle || !battle->isGameEnd();
}

// Static, with the Ref passed by value: a coroutine copies its parameters into its frame, so self
// stays usable across waits where a this pointer might dangle.
eng::Routine BattleMainCanvas::WatchBackKey(eng::Ref<BattleMainCanvas> self) {
    for (;;) {
        // Waiting comes first in the loop, so each continue below still gives up the frame and one
        // key release is handled once. The canvas may have gone during the wait, hence the test
        // right after it.
        co_await eng::NextFrame();
        if (!self) co_return;
        if (!eng::input::Input::Current().GetKeyUp(eng::input::KeyCode::Escape)) continue;
        if (!self->BackKeyAllowed()) continue;
        // Goes through the button's click instead of opening the panel directly, so the key and a
        // tap share the handler set in SetUp.
        if (auto* b = self->btn_pause.get()) b->onClick().Invoke();
    }
}

void BattleMainCanvas::ShowPause() {
    BindParts();
    // Counts requests, not openings: two calls while the button is hidden add 2 and open nothing.
    // A button that was never bound doesn't stop the panel from opening.
    ++pauseShown_;
    if (btn_pause && !btn_pause->gameObject()->activeInHierarchy()) return;
    if (auto* p = pnl_pause_ref.get()) p->Show();
}

// Each case sets only the parts it names, and the rest keep the state left by the layout or an
// earlier mode. DUNGEON, for example, doesn't touch board_pvp. When adding a mode, set every part
// whose state matters to it.
void BattleMainCanvas::SetModeSetting(BattleMode mode) {
    BindParts();
    mode_ = mode;
    switch (mode) {
        case BattleMode::NORMAL:
            SetActive(board_pvp.get(), false);
            SetActive(right_buttons.get(), true);
            break;
        case BattleMode::PVP:
            SetActive(board_pvp.get(), false);
            SetActive(right_buttons.get(), false);
            break;
        case BattleMode::BOSS:
        case BattleMode::DEFENCE:
            SetActive(board_pvp.get(), false);
            SetActive(right_buttons.get(), true);
            SetActive(btn_boss.get(), false);
            break;
        case BattleMode::DUNGEON:
            SetActive(right_buttons.get(), false);
            SetActive(board_dungeon.get(), true);
            SetActive(background_dungeon.get(), true);
            break;
        default:
            break;
    }
    // Runs after the switch for every mode, including those that reach the default case, so the
    // stage text shows in NORMAL alone.
    if (stageText) stageText->gameObject()->SetActive(mode == BattleMode::NORMAL);
}

void BattleMainCanvas::RightButtonEnable(bool enable) {
    BindParts();
    eng::RectTransform* root = right_buttons.get();
    if (!root) return;
    // Looks at direct children only: one without a Button is passed over, and a button nested
    // deeper isn't reached. Buttons stay visible and only stop or start reacting.
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* b = root->GetChild(i)->gameObject()->GetComponent<eng::ui::Button>())
            b->SetInteractable(enable);
}

// Takes back what the end of a stage leaves behind, the banner and the disabled pause button. The
// mode and the stage text have their own setters.
void BattleMainCanvas::StageReset() {
    BindParts();
    ShowLastWave(false);
    SetPauseInteractable(true);
    ResetTextCounters();
}

// Changes the text but not its visibility, which SetModeSetting controls, so text set in another
// mode stays hidden.
void BattleMainCanvas::SetStageText(const std::string& text) {
    BindParts();
    Util::UiUtil::SetText(stageText.get(), text);
}

void BattleMainCanvas::ShowLastWave(bool show) {
    BindParts();
    auto* banner = pnl_last_wave.get();
    if (!banner) return;
    // Showing goes through the banner's own Show, while hiding just switches its object off, so
    // hiding it twice does no harm.
    if (show)
        banner->Show();
    else
        banner->gameObject()->SetActive(false);
}

// SetUp switches this panel off, so a lock meant to stay visible has to be shown after Awake.
void BattleMainCanvas::ShowBoardLock(bool show) {
    BindParts();
    if (board_Lock) board_Lock->gameObject()->SetActive(show);
}

void BattleMainCanvas::SetPauseInteractable(bool interactable) {
    BindParts();
    // Stored even when no button is bound, so IsPauseInteractable reports the last request and not
    // the widget's state.
    pauseInteractable_ = interactable;
    if (btn_pause) btn_pause->SetInteractable(interactable);
}

}  // namespace Brevik
