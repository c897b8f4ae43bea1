/*
 * Runs the challenge lists from opening to battle start. SetData binds the widgets, builds one
 * StageGroupProgress per map and hands itself to the list view, which calls back for cells. A
 * row's action goes through OnRowAction, which checks the entry counter and asks, then StartRow,
 * which takes an entry, stores the chosen stage in the game context and moves to the loading
 * scene. The entry counter lives in the user data; a coroutine shows it, ends when it is full and
 * has to be restarted after a refill. Callbacks that can outlive the dialog hold a Ref and test it
 * first.
 */
#include "pvp/battle_lobby_dialog.h"

#include <any>
#include <string>

#include "app/battle/battle_scene_args.h"
#include "app/network_loading_indicator.h"
#include "battle/battle_main.h"
#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/master_views/map_index.h"
#include "data/prefs_store.h"
#include "data/recharge_counter.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/color_text.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/stage_group_progress_pair.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

constexpr const char* kRewardItemPath = "Dialog/UGUI/dlg_boss_battle_reward_item";

int CommonInt(std::string_view key, int defaultValue) {
    return GameContext::MasterDatabase().GetCommonIntByName(key, defaultValue);
}

void SetShown(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Goes from the last child to the first because detaching shortens the child list. Each child is
// detached before it is destroyed, so the parent is empty on return whenever the destruction
// itself takes place.
void DestroyChildren(eng::GameObject* parent) {
    if (!parent) return;
    auto* t = parent->transform();
    for (int i = t->childCount() - 1; i >= 0; --i) {
        auto* child = t->GetChild(i)->gameObject();
        child->transform()->SetParent(nullptr);
        eng::Object::Destroy(child);
    }
}

}  // namespace

// The path is looked up from the owner's transform; null when nothing is found there.
eng::GameObject* ChildObjectAt(eng::Component& owner, std::string_view path) {
    eng::Transform* t = owner.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// ---- BattleLobbyDialog ------------------------------------------------------------------

void BattleLobbyDialog::LeaveBattle(bool withAd) {
    Close(true);
    // There may be no battle instance, in which case only the dialog and the scene move are
    // handled.
    if (auto* battle = BattleMain::Instance()) battle->Clear();
    if (withAd) GameUtil::ShowGameClearAd();
    if (!GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any()))
        GameContext::Log()->error("{}: leaving the battle, the move to ScMain was refused",
                                  gameObject()->name());
}

// Can add a counter to the user data without saving it; EnsureEntryCounter is the variant that
// saves. The 0 is the bonus a new counter starts with.
RechargeCounter& BattleLobbyDialog::EntryCounter(const std::string& key) {
    return GameContext::UserDataManager().GetUserData().GetOrAddTicket(key, 0);
}

void BattleLobbyDialog::EnsureEntryCounter(const std::string& key) {
    auto& manager = GameContext::UserDataManager();
    // Looks through the transfer record instead of calling EntryCounter, which would create the
    // missing counter and hide that it was missing.
    for (const auto& t : manager.GetUserData().GetDto().ticket)
        if (t.key == key) return;
    // A counter made here is saved at once, so the stored save stays the one held.
    EntryCounter(key);
    manager.Save();
}

// The key is taken by value because the coroutine goes on after the caller's string may be gone.
// The texts are Refs read again on each pass for the same reason.
eng::Routine BattleLobbyDialog::EntryCountRoutine(std::string key, eng::Ref<eng::ui::Text> count,
                                                  eng::Ref<eng::ui::Text> remain) {
    UiUtil::SetText(remain.get(), std::string_view{});
    while (true) {
        // Fetched anew on every pass rather than held as a reference across the wait, during which
        // the user data can change.
        const RechargeCounter& counter = EntryCounter(key);
        UiUtil::SetText(count.get(), std::to_string(counter.GetCurrent()) + "/" +
                                         std::to_string(counter.GetMax()));
        // The routine ends here, so it does not notice entries spent later; whoever changes the
        // counter has to start it again.
        if (counter.IsFull()) {
            UiUtil::SetText(remain.get(), std::string_view{});
            co_return;
        }
        UiUtil::SetText(remain.get(), counter.GetTimeText());
        co_await eng::WaitForSecondsRealtime(1.0f);
    }
}

// Does nothing on a full counter. Otherwise it asks with the price, and only a yes followed by a
// successful payment refills.
void BattleLobbyDialog::AskRefill(const std::string& key, std::function<void()> restart) {
    if (EntryCounter(key).IsFull()) return;
    const int price = CommonInt("CHALLENGE_RECOVERY_GEM", 10);
    Dialogs::dlg_pay_yesno::RegisterType();
    auto* pay = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_pay_yesno>(
        DialogOption::BLACK_MASK);
    if (!pay) return;
    // The callback captures the key, the price and `restart`, but not the dialog, so it can run
    // after the dialog is gone. The captured price makes the charge equal to the amount shown.
    pay->Init(
        GameDefine::PayKind::GEM, price, TextKey::ASK_RECOVERY_CHALLENGE_TICKET,
        [key, price, restart = std::move(restart)](bool yes) {
            if (!yes) return;
            // The counter may have filled while the question was open: then nothing is paid.
            if (EntryCounter(key).IsFull()) {
                if (restart) restart();
                return;
            }
            auto& user = GameContext::UserDataManager();
            // Payment comes before the refill: a refused payment leaves the counter as it was.
            if (!user.TrySpend(GameDefine::PayKind::GEM, price, true)) return;
            user.RefillCharges(key);
            if (restart) restart();
        },
        true, true);
}

// ---- rows -------------------------------------------------------------------------------

void dlg_boss_battle_reward_item::Reflect(
    eng::reflect::TypeBuilder<dlg_boss_battle_reward_item>& t) {
    t.Field("icon", &dlg_boss_battle_reward_item::icon, Bind("icon"))
        .Field("txt_count", &dlg_boss_battle_reward_item::txt_count, Bind("txt_count"));
}

void dlg_boss_battle_reward_item::SetData(const RewardItem& reward) {
    Util::UiBinder::BindComponents(*this);
    GameUtil::SetRewardEntryView(icon.get(), txt_count.get(), reward);
}

void ChallengeRow::Reflect(eng::reflect::TypeBuilder<ChallengeRow>& t) {
    t.Field("remainTime", &ChallengeRow::remainTime, Bind("remainTime"))
        .Field("static_clear_reward", &ChallengeRow::static_clear_reward,
               Bind("static_clear_reward"))
        .Field("bg", &ChallengeRow::bg, Bind("mainbutton/bg"))
        .Field("mainbutton", &ChallengeRow::mainbutton, Bind("mainbutton"))
;
}

// Cells are recycled and filled many times, so the child lookup is done on the first fill only. It
// must run before SetCommon, which uses the references found here.
void ChallengeRow::BindOnce() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    grid_reward = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "grid_reward"));
    result_root = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "result_root"));
    lock_root = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "lock_root"));
}

// Adds the host on first use and finds the same one again when the cell is reused.
ChallengeRowRoutines& ChallengeRow::Routines() {
    auto* host = gameObject()->GetComponent<ChallengeRowRoutines>();
    return host ? *host : *gameObject()->AddComponent<ChallengeRowRoutines>();
}

void ChallengeRow::SetHardColour() {
    if (auto* image = bg.get()) image->SetColor(ColorText::ParseHtmlColor("FF8A00"));
}

// Fills a cell that may still carry another row's contents, so each part is set again, not only
// those that differ.
void ChallengeRow::SetCommon(int index, std::shared_ptr<StageGroupProgress> progress,
                             bool unlocked, std::function<void(int)> onStart) {
    index_ = index;
    progress_ = std::move(progress);
    unlocked_ = unlocked;
    UiUtil::SetText(static_clear_reward.get(), TextKey::CLEAR_REWARD);
    // The handler holds this row's index by value, so the action receives the index of the fill
    // that set it.
    UiUtil::SetOnClick(mainbutton.get(), [index, onStart = std::move(onStart)] {
        if (onStart) onStart(index);
    });
    // Removes the icons of the row shown before; without this a recycled cell would collect the
    // rewards of both.
    DestroyChildren(grid_reward.get());
    if (auto* grid = grid_reward.get(); grid && progress_) {
        const auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(kRewardItemPath);
        for (const RewardItem& reward : progress_->GetMapIndex().GetRewardItems()) {
            eng::GameObject* go = tpl ? tpl->Instantiate(grid->transform()) : nullptr;
            if (!go) {
                GameContext::Log()->warn("challenge row: no template {}", kRewardItemPath);
                // The same template serves every reward, so one failure ends the loop with a
                // single warning. A null template takes this path as well.
                break;
            }
            auto* item = go->GetComponent<dlg_boss_battle_reward_item>();
            // The component is added when the template's object does not carry one.
            if (!item) item = go->AddComponent<dlg_boss_battle_reward_item>();
            item->SetData(reward);
        }
    }
    // Hides a result left from an earlier fill and makes the button usable again. Only the lock
    // depends on `unlocked`; the button is not disabled for a locked row here.
    SetShown(result_root.get(), false);
    if (auto* b = mainbutton.get()) b->SetInteractable(true);
    SetShown(lock_root.get(), !unlocked);
}

// ---- ChallengeListDialog ----------------------------------------------------------------

void ChallengeListDialog::Reflect(eng::reflect::TypeBuilder<ChallengeListDialog>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &ChallengeListDialog::btn_close, Bind("btn_close"))
        .Field("btn_movescene", &ChallengeListDialog::btn_movescene, Bind("btn_movescene"))
        .Field("btn_recovery", &ChallengeListDialog::btn_recovery, Bind("btn_recovery"))
        .Field("title", &ChallengeListDialog::title, Bind("title"))
        .Field("desc", &ChallengeListDialog::desc, Bind("desc"))
        .Field("txt_movescene", &ChallengeListDialog::txt_movescene, Bind("btn_movescene/txt_movescene"))
        .Field("txt_current_playcount", &ChallengeListDialog::txt_current_playcount,
               Bind("txt_current_playcount"))
        .Field("txt_playcount_remain", &ChallengeListDialog::txt_playcount_remain,
               Bind("txt_playcount_remain"))
        .Field("static_challenge_count", &ChallengeListDialog::static_challenge_count,
               Bind("static_challenge_count"))
        .Field("scrollRect", &ChallengeListDialog::scrollRect, Bind("scrollRect"));
}

// Boss lists read the boss record; every other kind reads the defence record.
int ChallengeListDialog::LastCleared() const {
    const auto& user = GameContext::UserDataManager().GetUserData();
    return GetMode().kind == GameDefine::MapKind::Boss ? user.GetLastBoss()
                                                       : user.GetLastDefense();
}

// Order matters: widgets are bound before they are used, rows and template exist before the list
// reloads, and the counter is saved before the count routine starts.
void ChallengeListDialog::SetData(bool inBattle) {
    BattleLobbyDialog::SetData(inBattle);
    const Mode& mode = GetMode();
    Util::UiBinder::BindComponents(*this);
    if (auto* sr = scrollRect.get())
        list_ = eng::Ref<eng::ui::ListView>(sr->gameObject()->GetComponent<eng::ui::ListView>());
    UiUtil::SetText(desc.get(), mode.desc);
    UiUtil::SetText(static_challenge_count.get(), TextKey::CHALLENGEABLE_COUNT);

    // The callbacks below hold this Ref instead of `this`, so a tap or an answer after the
    // dialog's destruction does nothing.
    eng::Ref<ChallengeListDialog> self(this);
    std::function<void()> leave;
    if (inBattle) {
        leave = [self] {
            if (self) self->LeaveBattle(true);
        };
        UiUtil::SetText(txt_movescene.get(), TextKey::MOVE_OUT);
        // With this flag btn_movescene becomes the visible way out of a battle. Both buttons get
        // the same action below, so hiding one loses nothing.
        if (mode.hideCloseInBattle) {
            if (btn_close) btn_close->gameObject()->SetActive(false);
            if (btn_movescene) btn_movescene->gameObject()->SetActive(true);
        }
    } else {
        leave = [self] {
            if (self) self->Close(true);
        };
        UiUtil::SetText(txt_movescene.get(), TextKey::CLOSE);
    }
    UiUtil::SetOnClick(btn_close.get(), leave);
    UiUtil::SetOnClick(btn_movescene.get(), leave);
    SetCloseButton(btn_close.get());
    UiUtil::SetText(title.get(), mode.title);

    rows_.clear();
    const int maxStage = CommonInt("MAX_STAGE", 10);
    // Null maps and maps above the limit are left out: with MAX_STAGE 10, a map with MapId 11 gets
    // no row. Row indexes count the kept maps and start at 0, so they are not map ids.
    for (const auto& map : GameContext::MasterDatabase().GetMapsOfKind(mode.kind))
        if (map && map->MapId <= maxStage)
            rows_.push_back(std::make_shared<StageGroupProgress>(MapIndex(map), 1));

    // Made once and reused when SetData runs again. The template stays inactive, since it serves
    // only as the source of the list's cells.
    if (!cellTemplate_) {
        if (ChallengeRow* cell = MakeCellTemplate(*gameObject())) {
            cell->gameObject()->SetActive(false);
            cell->SetCellIdentifier("cell");
            // A height of zero or less keeps the default of 100, so the list does not get rows
            // without height.
            if (const float h = cell->gameObject()->rectTransform()->sizeDelta().y; h > 0)
                cellSize_ = h;
            cellTemplate_ = eng::Ref<ChallengeRow>(cell);
        }
    }
    UiUtil::SetOnClick(btn_recovery.get(), [self] {
        if (!self) return;
        self->AskRefill(self->GetMode().entryKey, [self] {
            if (!self) return;
            // Stopping first keeps two count routines from writing to the same texts.
            self->StopAllCoroutines();
            self->RunRoutines();
        });
    });
    if (auto* l = list_.get()) {
        // From here the list view calls back into this object for row count, size and cells, so
        // rows_, cellSize_ and cellTemplate_ have to be ready.
        l->SetDataSource(this);
        l->ReloadData(0);
    }
    // Has to come before the count routine, whose EntryCounter call would otherwise create the
    // counter unsaved and leave nothing to do here.
    EnsureEntryCounter(mode.entryKey);
    StopAllCoroutines();
    RunRoutines();
    // Started apart from RunRoutines, so a refill restarts the count without making the list jump.
    StartCoroutine(ScrollRoutine());
}

void ChallengeListDialog::RunRoutines() {
    StartCoroutine(EntryCountRoutine(GetMode().entryKey, txt_current_playcount,
                                     txt_playcount_remain));
}

eng::Routine ChallengeListDialog::ScrollRoutine() {
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    const int index = GameContext::Prefs().GetInt(GetMode().positionPref, 0);
    // The index was stored by StartRow in an earlier visit, and the list may be shorter now, so it
    // is checked against the present rows. Index 0 needs no jump.
    if (index > 0 && index < static_cast<int>(rows_.size()))
        if (auto* l = list_.get()) l->JumpToDataIndex(index);
}

int ChallengeListDialog::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(rows_.size());
}

float ChallengeListDialog::GetCellViewSize(eng::ui::ListView&, int) {
    return cellSize_;
}

// Takes a cell made from the template and fills it for this row. An index outside the rows returns
// the cell unfilled.
eng::ui::ListViewCell* ChallengeListDialog::GetCellView(eng::ui::ListView& l, int dataIndex,
                                                        int) {
    auto* cell = static_cast<ChallengeRow*>(l.GetCellView(cellTemplate_.get()));
    if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(rows_.size())) return cell;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    const auto& progress = rows_[static_cast<std::size_t>(dataIndex)];
    const auto& map = progress->GetMapIndex().GetMap();
    // The map after the last cleared one is open as well: with 3 cleared, maps up to 4 are
    // unlocked and 5 is locked. A row without a map stays locked.
    const bool unlocked = map && LastCleared() + 1 >= map->MapId;
    FillRow(*cell, dataIndex, progress, unlocked);
    return cell;
}

void ChallengeListDialog::OnRowAction(int index) {
    const Mode& mode = GetMode();
    // Checks before asking, so the player is not asked about a battle without an entry. Nothing is
    // taken yet; StartRow does that after the yes.
    if (EntryCounter(mode.entryKey).GetCurrent() <= 0) {
        GameContext::DialogManager().ShowOk(TextKey::NEED_CHALLENGE_PLAY_COUNT);
        return;
    }
    eng::Ref<ChallengeListDialog> self(this);
    GameContext::DialogManager().ShowYesNo(mode.ask, [self, index](bool yes) {
        if (yes && self) self->StartRow(index);
    });
}

bool ChallengeListDialog::StartRow(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return false;
    const Mode& mode = GetMode();
    // The count can change while the question is open, so the charge itself decides. It comes
    // before the writes below: when it fails, the stored position and the chosen stage stay
    // untouched.
    if (!GameContext::UserDataManager().TryUseCharges(mode.entryKey, 1)) return false;
    GameContext::Prefs().SetInt(mode.positionPref, index);
    // A shared copy, so the progress handed to the game context lives on after this dialog and its
    // rows are gone.
    auto progress = rows_[static_cast<std::size_t>(index)];
    // The scene arguments carry only the battle mode, so the stage travels through this shared
    // pair and has to be set before the move.
    auto& pair = GameContext::StageGroupProgress();
    if (mode.battle == GameDefine::BattleMode::BOSS)
        pair.SetBossStage(progress);
    else
        pair.SetDefenceStage(progress);
    BattleSceneArgs args;
    args.mode = mode.battle;
    if (!GameContext::SceneMover().MoveSceneWithFade("ScLoading", std::any(args))) {
        GameContext::Log()->error("{}: the move to ScLoading was refused", gameObject()->name());
        return false;
    }
    return true;
}

// A tap on the mask acts as the button in view: btn_close when it is active, else btn_movescene,
// which covers the battle case where btn_close is hidden.
void ChallengeListDialog::OnMaskClicked() {
    if (auto* b = btn_close.get(); b && b->gameObject()->activeInHierarchy())
        b->onClick().Invoke();
    else if (auto* m = btn_movescene.get())
        m->onClick().Invoke();
}

// Acts on the return to the app, not on the pause. It invokes btn_close even when that button is
// hidden, so in a battle the action of SetData leaves the battle. While network loading shows, the
// dialog stays.
void ChallengeListDialog::OnApplicationPause(bool paused) {
    if (paused) return;
    if (GameContext::NetworkLoading().IsShowing()) return;
    if (auto* b = btn_close.get()) b->onClick().Invoke();
}

void ChallengeListDialog::OnDestroy() {
    // The dialog made the template and so removes it, before the base class does its own cleanup.
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    BattleLobbyDialog::OnDestroy();
}

}  // namespace Brevik
