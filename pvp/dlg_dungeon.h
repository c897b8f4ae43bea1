#pragma once
// dlg_dungeon: the dungeon's main dialog: the day's opponents as stage rows (weakest first),
// the entry counter with its gem refill, the once-a-day board heal, the countdown to the
// daily reset, help and the weekly ranking. Opened from the challenge hub (SetData(0)) and
// after a dungeon battle (SetData(1): its close leaves the battle for ScMain).
// - The dungeon day is the UTC date of the trusted clock. A run belongs to the date of the
//   dungeon stamp: a later date resets the run and fetches the opponents; the same date
//   shows the stored ones without asking. A stamp ahead of the clock on another date (a
//   device clock ahead before the first sync) reads as now and is stamped again.
// - Dungeon and ranking weeks are named by LeagueWeek.
// - The countdown and the entry routine run on real time and stop with the dialog.
// - No operation here starts a dungeon battle or spends an entry.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/pvp_history_entry.h"
#include "foundation/util/date_time.h"
#include "foundation/util/league_week.h"
#include "net/cloud_backend.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/coroutine.h"
#include "platform/routine/routine.h"
#include "platform/ui/list_view_data_source.h"
#include "player/dungeon_map_state.h"
#include "pvp/battle_lobby_dialog.h"

namespace eng::ui {
class GridLayoutGroup;
}

namespace Brevik {

class PvpTargetList;
class dlg_dungeon_stage_item;

// A board cell of the dungeon dialog (nothing fills the board yet).
class dlg_dungeon_tile_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon_tile_item>& t);
};

class dlg_dungeon : public BattleLobbyDialog, public eng::ui::IListViewDataSource {
  public:
    static constexpr const char* kDialogName = "dlg_dungeon";
    static constexpr const char* kEntryKey = "DUNGEON";
    static constexpr const char* kFirstPref = "DUNGEON_FIRST";
    static constexpr int kBoardColumns = 5;

    static void Reflect(eng::reflect::TypeBuilder<dlg_dungeon>& t);
    static void RegisterType();

    // 1: opened after a dungeon battle (in battle); 0: from the menu.
    void SetData(int inBattle);

    // Asks the backend for the week's opponents; the answer goes to OnTargetsReceived.
    void FetchTargets();
    // None: nothing happens. Otherwise the stamp becomes now and the opponents are stored
    // and shown.
    void OnTargetsReceived(CloudBackend::DtoMap<PvpProfile::DTO> answer);
    // Shows the opponents by battle rate, lowest first (equal rates keep their order), and
    // moves the list near the current stage.
    void RefreshStageList(const PvpTargetList& targets);
    // Empties the board and sizes its grid.
    void ClearTileItems();

    // Whether the dungeon stamp lies on the date of now (a stamp ahead of now counts as now).
    static bool IsStampToday(Util::DateTime stamp, Util::DateTime now);

    const std::vector<std::shared_ptr<DungeonMapState>>& Stages() const { return stages_; }
    const std::vector<PvpHistoryEntry>& Opponents() const { return opponents_; }
    LeagueWeek RankingWeek() const { return rankingWeek_; }
    Util::DateTime NextReset() const { return nextReset_; }
    eng::ui::ListView* List() const { return list_.get(); }
    // The row the list shows for the index; null when none shows it.
    dlg_dungeon_stage_item* RowAt(int index);
    int FetchCount() const { return fetches_; }

    int GetNumberOfCells(eng::ui::ListView& list) override;
    float GetCellViewSize(eng::ui::ListView& list, int dataIndex) override;
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex,
                                       int cellIndex) override;
    void OnMaskClicked() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    void DailyCheck(Util::DateTime now);
    void RequestRanking(Util::DateTime now);
    void OpenHelp();
    void OnRanking();
    void OnHeal();
    void OnRefill();
    void StartEntryRoutine();
    eng::Routine ResetCountdown();
    eng::Routine MoveToRow(int index);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_reset;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Button> btn_ranking;
    eng::Ref<eng::ui::Button> btn_recovery;
    eng::Ref<eng::ui::Button> btn_playrecovery;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_remaintime_end;
    eng::Ref<eng::ui::Text> txt_board;
    eng::Ref<eng::ui::Text> static_league_end;
    eng::Ref<eng::ui::Text> txt_current_playcount;
    eng::Ref<eng::ui::Text> txt_playcount_remain;
    eng::Ref<eng::ui::Text> static_challenge_count;
    eng::Ref<eng::ui::Text> wait_for_next_refresh;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::ScrollRect> board_scroll;
    eng::Ref<eng::ui::GridLayoutGroup> board_scroll_grid;
    eng::Ref<eng::GameObject> league_end;
    eng::Ref<eng::GameObject> empty_root;

    eng::Ref<eng::ui::ListView> list_;
    eng::Ref<dlg_dungeon_stage_item> cellTemplate_;
    float cellSize_ = 100;
    std::vector<std::shared_ptr<DungeonMapState>> stages_;
    std::vector<PvpHistoryEntry> opponents_;
    std::vector<eng::Ref<dlg_dungeon_tile_item>> tileItems_;
    Util::DateTime nextReset_{};
    LeagueWeek rankingWeek_;
    eng::Coroutine entryRoutine_;
    int fetches_ = 0;
};

}  // namespace Brevik
