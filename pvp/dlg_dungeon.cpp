/*
 * Runs the dungeon lobby: the list of opponents, the board of used monsters, the daily reset, the
 * weekly ranking, the paid heal and the entry counter. SetData wires the widgets, then DailyCheck
 * decides whether the held opponents can be shown or new ones must be fetched. Both ways end in
 * RefreshStageList, which sorts opponents_ and reloads the list, whose cells pair opponents_ with
 * stages_ by index. Server answers, questions and routines finish later, so their callbacks test a
 * reference to the dialog before they use it.
 */
#include "pvp/dlg_dungeon.h"

#include <algorithm>
#include <chrono>

#include "data/game_context.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/recharge_counter.h"
#include "dialogs/dlg_help.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dlg_dungeon_ranking.h"
#include "pvp/dlg_dungeon_ready.h"
#include "pvp/dlg_dungeon_stage_item.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_target_list.h"

namespace Brevik {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

int CommonIntByName(std::string_view key, int defaultValue) {
    return GameContext::MasterDatabase().GetCommonIntByName(key, defaultValue);
}

// The clock readings in this file go through here, so dates and weeks follow ServerTime and not
// the device clock directly.
Util::DateTime Now() {
    return GameContext::ServerTime().GetNow();
}

// Drops the time of day: 3 May 14:30 becomes 3 May. Two moments are on the same day when their
// results are equal.
std::chrono::sys_days DateOf(Util::DateTime t) {
    return std::chrono::floor<std::chrono::days>(t);
}

}  // namespace

// Empty because the tile has no reflected fields; the function is still needed to register the
// type.
void dlg_dungeon_tile_item::Reflect(eng::reflect::TypeBuilder<dlg_dungeon_tile_item>&) {}

void dlg_dungeon::Reflect(eng::reflect::TypeBuilder<dlg_dungeon>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_dungeon::btn_close, Bind("btn_close"))
        .Field("btn_ok", &dlg_dungeon::btn_ok, Bind("btn_ok"))
        .Field("btn_reset", &dlg_dungeon::btn_reset, Bind("btn_reset"))
        .Field("btn_info", &dlg_dungeon::btn_info, Bind("btn_info"))
        .Field("btn_ranking", &dlg_dungeon::btn_ranking, Bind("btn_ranking"))
        .Field("btn_recovery", &dlg_dungeon::btn_recovery, Bind("btn_recovery"))
        .Field("btn_playrecovery", &dlg_dungeon::btn_playrecovery, Bind("btn_playrecovery"))
        .Field("title", &dlg_dungeon::title, Bind("title"))
        .Field("txt_desc", &dlg_dungeon::txt_desc, Bind("txt_desc"))
        .Field("txt_remaintime_end", &dlg_dungeon::txt_remaintime_end, Bind("txt_remaintime_end"))
        .Field("txt_board", &dlg_dungeon::txt_board, Bind("txt_board"))
        .Field("static_league_end", &dlg_dungeon::static_league_end, Bind("league_end/static_league_end"))
        .Field("txt_current_playcount", &dlg_dungeon::txt_current_playcount,
               Bind("txt_current_playcount"))
        .Field("txt_playcount_remain", &dlg_dungeon::txt_playcount_remain,
               Bind("txt_playcount_remain"))
        .Field("static_challenge_count", &dlg_dungeon::static_challenge_count,
               Bind("static_challenge_count"))
        .Field("wait_for_next_refresh", &dlg_dungeon::wait_for_next_refresh,
               Bind("empty_root/wait_for_next_refresh"))
        .Field("scrollRect", &dlg_dungeon::scrollRect, Bind("scrollRect"))
        .Field("board_scroll", &dlg_dungeon::board_scroll, Bind("board_scroll"))
        .Field("board_scroll_grid", &dlg_dungeon::board_scroll_grid, Bind("board_scroll/board_scroll_grid"));
}

void dlg_dungeon::RegisterType() {
    eng::reflect::Registry::Register<dlg_dungeon>(kDialogName);
    eng::reflect::Registry::Register<dlg_dungeon_stage_item>("dlg_dungeon_stage_item");
    eng::reflect::Registry::Register<dlg_dungeon_tile_item>("dlg_dungeon_tile_item");
}

// A stamp later than now is read as now, so it counts as today. With now at 3 May 00:10, a stamp
// of 2 May 23:50 is not today although only 20 minutes have passed, while one of 5 May is.
bool dlg_dungeon::IsStampToday(Util::DateTime stamp, Util::DateTime now) {
    return DateOf(std::min(stamp, now)) == DateOf(now);
}

// The order matters: the row template and stages_ must exist before DailyCheck, which may reload
// the list at once, and StopAllCoroutines must come before the calls that start new routines. A
// nonzero inBattle changes how the dialog is left.
void dlg_dungeon::SetData(int inBattle) {
    BattleLobbyDialog::SetData(inBattle != 0);
    Util::UiBinder::BindComponents(*this);
    league_end = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "league_end"));
    empty_root = eng::Ref<eng::GameObject>(ChildObjectAt(*this, "empty_root"));
    if (auto* sr = scrollRect.get())
        list_ = eng::Ref<eng::ui::ListView>(sr->gameObject()->GetComponent<eng::ui::ListView>());
    if (auto* l = list_.get()) l->SetDataSource(this);

    UiUtil::SetText(title.get(), TextKey::MENU_DUNGEON);
    UiUtil::SetText(txt_board.get(), TextKey::BOARD_MONSTER);
    UiUtil::SetText(static_league_end.get(), TextKey::DUNGEON_END);
    UiUtil::SetText(txt_desc.get(), TextKey::DUNGEON_STAGE_SELECT);

    eng::Ref<dlg_dungeon> self(this);
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OpenHelp();
    });

    // The template is built once and kept when SetData runs again. It is inactive, since it only
    // serves as the source for list cells. Its height replaces cellSize_ only when positive;
    // otherwise the present value stays.
    if (!cellTemplate_) {
        eng::GameObject* go = nullptr;
        if (auto tpl = GameContext::AssetLoader().Load<eng::GameObjectTemplate>(
                dlg_dungeon_stage_item::kTemplate))
            go = tpl->Instantiate(transform());
        if (go) {
            auto* cell = go->GetComponent<dlg_dungeon_stage_item>();
            if (!cell) cell = go->AddComponent<dlg_dungeon_stage_item>();
            go->SetActive(false);
            cell->SetCellIdentifier("cell");
            if (const float h = go->rectTransform()->sizeDelta().y; h > 0) cellSize_ = h;
            cellTemplate_ = eng::Ref<dlg_dungeon_stage_item>(cell);
        } else {
            GameContext::Log()->error("dungeon: no row template {}",
                                      dlg_dungeon_stage_item::kTemplate);
        }
    }

    // Chosen once and shared by btn_close and btn_ok. The mask and the return from a pause invoke
    // btn_close, so they follow the same choice.
    std::function<void()> leave;
    if (inBattle != 0)
        // The dungeon's leave shows no interstitial.
        leave = [self] {
            if (self) self->LeaveBattle(false);
        };
    else
        leave = [self] {
            if (self) self->Close(true);
        };
    UiUtil::SetOnClick(btn_close.get(), leave);
    UiUtil::SetOnClick(btn_ok.get(), leave);
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_recovery.get(), [self] {
        if (self) self->OnHeal();
    });

    // Built anew on each call, in the order of the master list; the position is the index the
    // cells use.
    stages_.clear();
    for (auto& row : GameContext::MasterDatabase().GetDungeonMapList())
        stages_.push_back(std::make_shared<DungeonMapState>(std::move(row)));

    ClearTileItems();
    UiUtil::SetText(txt_remaintime_end.get(), std::string_view{});
    if (league_end) league_end->SetActive(false);
    // Ends the countdown, entry and scroll routines of an earlier SetData. Placed after DailyCheck
    // it would also cancel the scroll that DailyCheck may have started.
    StopAllCoroutines();

    const Util::DateTime now = Now();
    DailyCheck(now);

    // An unset pref reads as 0, so the help opens by itself the first time and not again once 1 is
    // stored.
    if (GameContext::Prefs().GetInt(kFirstPref, 0) == 0) {
        OpenHelp();
        GameContext::Prefs().SetInt(kFirstPref, 1);
    }

    RequestRanking(now);

    // The next midnight by ServerTime: at 3 May 14:00 this is 4 May 00:00, with 10 hours left. It
    // must be set before the text below and before ResetCountdown, which both read it.
    nextReset_ = Util::DateTime(DateOf(now)) + std::chrono::days(1);
    UiUtil::SetOnClick(btn_ranking.get(), [self] {
        if (self) self->OnRanking();
    });
    if (btn_reset) btn_reset->gameObject()->SetActive(false);
    UiUtil::SetText(txt_remaintime_end.get(),
                    GameContext::LocalizeManager().GetSystemText(TextKey::UNTIL_DUNGEON_RESET) +
                        GameUtil::FormatRemainTimeDetail(nextReset_, now));
    StartCoroutine(ResetCountdown());

    UiUtil::SetOnClick(btn_playrecovery.get(), [self] {
        if (self) self->OnRefill();
    });
    // The counter is ensured before the routine that displays it under the same key.
    EnsureEntryCounter(kEntryKey);
    StartEntryRoutine();
}

// A stamp of today keeps the run and reuses the opponents held by the ranking manager, or fetches
// them if there are none. An older stamp resets the run and fetches a new set.
void dlg_dungeon::DailyCheck(Util::DateTime now) {
    auto& user = GameContext::UserDataManager();
    const Util::DateTime stamp = user.GetUserData().GetDungeonTime();
    if (IsStampToday(stamp, now)) {
        // A stamp ahead of the clock on another date would lock the dungeon until then: it
        // is taken as now, and stamped so that the next date resets the run.
        if (stamp > now && DateOf(stamp) != DateOf(now)) {
            GameContext::Log()->warn("dungeon: the stamp lies after now on another date; read as now");
            user.StampDungeonTime();
        }
        if (const PvpTargetList* targets = GameContext::DungeonRanking().GetTargets())
            RefreshStageList(*targets);
        else
            FetchTargets();
        return;
    }
    // The reset precedes the fetch, so the current row read when the answer arrives belongs to the
    // new run.
    user.ResetDungeon();
    FetchTargets();
}

// Asks for the scores when the held list is of another week, is empty, has outlived its cooldown,
// or when IsAsUser holds. Otherwise the held list is used as it is.
void dlg_dungeon::RequestRanking(Util::DateTime now) {
    // Stored even when nothing is requested, because OnRanking compares the held list with this
    // week.
    rankingWeek_ = LeagueWeek::Of(now);
    auto& ranking = GameContext::DungeonRanking();
    const int year = rankingWeek_.year;
    const int week = rankingWeek_.week;
    const auto* held = ranking.GetRankScoreList();
    const bool ask = !ranking.IsRankScoreListOf(year, week) || (held && held->list.empty()) ||
                     GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::DUNGEON_RANKING) ||
                     GameContext::CloudBackend().IsAsUser();
    if (!ask) return;
    // The cooldown starts with the request and not with the answer, so reopening the dialog does
    // not by itself send another one.
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::DUNGEON_RANKING);
    ranking.LoadRankScores(year, week);
}

// The board is cleared at once, while the old rows stay until the answer replaces them. fetches_
// counts the requests.
void dlg_dungeon::FetchTargets() {
    ClearTileItems();
    ++fetches_;
    const int week = LeagueWeek::Of(Now()).week;
    eng::Ref<dlg_dungeon> self(this);
    GameContext::CloudBackend().LoadDungeonOpponents(
        week, [self](CloudBackend::DtoMap<PvpProfile::DTO> answer) {
            if (self) self->OnTargetsReceived(std::move(answer));
        });
}

void dlg_dungeon::OnTargetsReceived(CloudBackend::DtoMap<PvpProfile::DTO> answer) {
    // No answer leaves the stamp, the held targets and the rows untouched. An answer with no
    // opponents in it still goes on from here.
    if (!answer) return;
    GameContext::UserDataManager().StampDungeonTime();
    auto& ranking = GameContext::DungeonRanking();
    // The list is read back from the manager instead of shown from the answer, so the rows match
    // what was kept.
    ranking.SetTargets(PvpTargetList(*answer, Now()));
    // The manager keeps only the opponents that pass the peer checks.
    if (const PvpTargetList* kept = ranking.GetTargets()) RefreshStageList(*kept);
}

// Sorts a copy from the lowest battle rate up, which sets the order of the stages: rates 300, 100,
// 200 become rows 0 to 2 with 100, 200, 300. The stable sort keeps equal rates in their given
// order. Sorting must precede ReloadData, since the cells read opponents_ by index.
void dlg_dungeon::RefreshStageList(const PvpTargetList& targets) {
    opponents_ = targets.GetEntries();
    std::stable_sort(opponents_.begin(), opponents_.end(),
                     [](const PvpHistoryEntry& a, const PvpHistoryEntry& b) {
                         return a.GetProfile().GetBattleRate() < b.GetProfile().GetBattleRate();
                     });
    if (auto* l = list_.get()) l->ReloadData(0);
    const int current = GameContext::UserDataManager().GetUserData().GetCurrentDungeon();
    // Scrolls to the row before the current one, so with 10 opponents and current 5 it jumps to
    // row 4. At 0 the list is already at its top, and a current equal to the number of opponents
    // has no row, so neither scrolls.
    if (current > 0 && current < static_cast<int>(opponents_.size()))
        StartCoroutine(MoveToRow(std::max(current - 1, 0)));
}

eng::Routine dlg_dungeon::MoveToRow(int index) {
    co_await eng::WaitForSecondsRealtime(0.1f);
    // The list is looked up again after the wait, as it may have gone in the meantime.
    if (auto* l = list_.get()) {
        eng::ui::ListJumpOptions options;
        options.duration = 0.2f;
        l->JumpToDataIndex(index, options);
    }
}

// Empties the board and sets the height of its grid from the number of children counted before the
// destroy calls.
void dlg_dungeon::ClearTileItems() {
    tileItems_.clear();
    auto* grid = board_scroll_grid.get();
    if (!grid) return;
    auto* t = grid->transform();
    // The children being destroyed still count in this frame.
    const int children = t->childCount();
    // Going from the last child to the first keeps the remaining indices right even if a child
    // were removed at once.
    for (int i = children - 1; i >= 0; --i) eng::Object::Destroy(t->GetChild(i)->gameObject());
    // Rounds up, so a single child beyond a full row adds a whole row. Two rows of cells 100 high
    // with a spacing of 5 give 200 + 10 + 10 = 220; no children give 10.
    const int rows = children / kBoardColumns + (children % kBoardColumns != 0 ? 1 : 0);
    auto* rect = grid->gameObject()->rectTransform();
    const auto size = rect->sizeDelta();
    const float height = static_cast<float>(rows) * grid->cellSize().y +
                         static_cast<float>(rows) * grid->spacing().y + 10.0f;
    rect->SetSizeDelta({size.x, height});
}

void dlg_dungeon::OpenHelp() {
    Dialogs::dlg_help::RegisterType();
    if (auto* help =
            GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_help>(DialogOption::BLACK_MASK))
        help->SetData(GameDefine::HelpKind::Dungeon, 0);
}

// Opens only with a list of the week noted by RequestRanking. While the scores are still loading,
// or if the load failed, the player gets the notice instead.
void dlg_dungeon::OnRanking() {
    auto& ranking = GameContext::DungeonRanking();
    const auto* held = ranking.GetRankScoreList();
    if (!held || !ranking.IsRankScoreListOf(rankingWeek_.year, rankingWeek_.week)) {
        GameContext::DialogManager().ShowOk("Not Ready");
        return;
    }
    std::vector<RankingEntry> entries;
    entries.reserve(held->list.size());
    // The entries are built into a new vector that the dialog takes over, so a later reload of the
    // held list does not touch them.
    for (const auto& score : held->list) entries.emplace_back(score.uid, score.dto);
    dlg_dungeon_ranking::RegisterType();
    if (auto* dialog =
            GameContext::DialogManager().GetOrAddDialog<dlg_dungeon_ranking>(DialogOption::BLACK_MASK))
        dialog->SetData(std::move(entries));
}

// One heal a day, paid in gems. The count is checked before the question, so a player who has used
// it is not asked to pay.
void dlg_dungeon::OnHeal() {
    auto& user = GameContext::UserDataManager();
    if (user.GetUserData().GetDungeonHealCount() > 0) {
        GameContext::DialogManager().ShowOk(TextKey::USE_LIMIT_ONCE_DAY);
        return;
    }
    const int price = CommonIntByName("DUNGEON_RECOVERY_PRICE", 100);
    Dialogs::dlg_pay_yesno::RegisterType();
    auto* pay = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_pay_yesno>(
        DialogOption::BLACK_MASK);
    if (!pay) return;
    eng::Ref<dlg_dungeon> self(this);
    // The payment and the heal go through GameContext, so they complete even if this dialog has
    // closed; self is needed only to clear the board.
    pay->Init(
        GameDefine::PayKind::GEM, price, TextKey::ASK_DUNGEON_RECOVERY,
        [self, price](bool yes) {
            if (!yes) return;
            auto& manager = GameContext::UserDataManager();
            // A heal of the day made meanwhile (a second question) is not paid twice.
            if (manager.GetUserData().GetDungeonHealCount() > 0) return;
            // Without tile records there is nothing to heal, so the callback stops before any gems
            // are spent.
            if (manager.GetUserData().GetTileRecords().empty()) {
                GameContext::DialogManager().ShowOk("Full");
                return;
            }
            // Last of the checks: the heal, the sound and the analytics event follow only when the
            // gems were really taken.
            if (!manager.TrySpend(GameDefine::PayKind::GEM, price, true)) return;
            manager.UseDungeonHeal();
            GameContext::SoundPlayer().PlaySoundNamed("se_heal");
            if (self) self->ClearTileItems();
            AnalyticsLogger::OnSpendGem("Recovery");
        },
        true, true);
}

// Restarts the entry display once the refill question reports back, so the texts follow the new
// count.
void dlg_dungeon::OnRefill() {
    eng::Ref<dlg_dungeon> self(this);
    AskRefill(kEntryKey, [self] {
        if (self) self->StartEntryRoutine();
    });
}

// The running routine is stopped first; two of them would write to the same two texts.
void dlg_dungeon::StartEntryRoutine() {
    if (entryRoutine_.isRunning()) StopCoroutine(entryRoutine_);
    entryRoutine_ =
        StartCoroutine(EntryCountRoutine(kEntryKey, txt_current_playcount, txt_playcount_remain));
}

// Updates the remaining time once a second in real time. At nextReset_ it shows league_end and
// stops; it does not reset the run itself, which happens in DailyCheck on the next SetData.
eng::Routine dlg_dungeon::ResetCountdown() {
    const std::string text =
        GameContext::LocalizeManager().GetSystemText(TextKey::UNTIL_DUNGEON_RESET);
    while (true) {
        const Util::DateTime now = Now();
        if (nextReset_ <= now) {
            if (league_end) league_end->SetActive(true);
            co_return;
        }
        UiUtil::SetText(txt_remaintime_end.get(),
                        text + GameUtil::FormatRemainTimeDetail(nextReset_, now));
        co_await eng::WaitForSecondsRealtime(1.0f);
    }
}

// The search includes inactive objects, so inUse is needed to skip cells that show no row. Returns
// null when the row is not among the cells now in use.
dlg_dungeon_stage_item* dlg_dungeon::RowAt(int index) {
    auto* sr = scrollRect.get();
    if (!sr) return nullptr;
    for (auto* row : sr->gameObject()->GetComponentsInChildren<dlg_dungeon_stage_item>(true))
        if (row->inUse() && row->dataIndex() == index) return row;
    return nullptr;
}

// The opponents decide the number of rows, not the stages of the master data.
int dlg_dungeon::GetNumberOfCells(eng::ui::ListView&) {
    return static_cast<int>(opponents_.size());
}

float dlg_dungeon::GetCellViewSize(eng::ui::ListView&, int) {
    return cellSize_;
}

// Returns null without a template. Both vectors are checked before the index is used, since one
// comes from the server and the other from the master data and their lengths can differ.
eng::ui::ListViewCell* dlg_dungeon::GetCellView(eng::ui::ListView& l, int dataIndex, int) {
    if (!cellTemplate_) return nullptr;
    auto* cell = static_cast<dlg_dungeon_stage_item*>(l.GetCellView(cellTemplate_.get()));
    if (!cell) return nullptr;
    cell->gameObject()->SetName("Cell_" + std::to_string(dataIndex));
    if (dataIndex >= 0 && dataIndex < static_cast<int>(opponents_.size()) &&
        dataIndex < static_cast<int>(stages_.size()))
        cell->SetData(dataIndex, stages_[static_cast<std::size_t>(dataIndex)], this,
                      opponents_[static_cast<std::size_t>(dataIndex)],
                      GameContext::UserDataManager().GetUserData().GetCurrentDungeon());
    return cell;
}

void dlg_dungeon::OnMaskClicked() {
    // The mask leaves as the close button does (in battle: the battle too).
    if (auto* b = btn_close.get()) b->onClick().Invoke();
}

// Acts when the app comes back, not when it is paused: the dialog is then left as if btn_close had
// been clicked.
void dlg_dungeon::OnApplicationPause(bool paused) {
    if (paused) return;
    if (auto* b = btn_close.get()) b->onClick().Invoke();
}

void dlg_dungeon::OnDestroy() {
    // The template was instantiated by this dialog, so it is destroyed here, before the base class
    // does its own cleanup.
    if (auto* c = cellTemplate_.get()) eng::Object::Destroy(c->gameObject());
    BattleLobbyDialog::OnDestroy();
}

}  // namespace Brevik
