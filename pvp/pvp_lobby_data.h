#pragma once
// PvpLobbyData: what the lobby and its dialogs read and write of the device's PVP state
// (PvpRankingManager) and of the league calendar, in the forms the dialogs show.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/game_define.h"
#include "foundation/util/date_time.h"
#include "net/pvp_user_record.h"
#include "pvp/pvp_profile.h"

namespace Brevik {
class PvpHistoryEntry;
}

namespace Brevik::PvpLobbyData {

// The offered opponents and when they were fetched.
struct Targets {
    std::vector<std::shared_ptr<PvpHistoryEntry>> entries;
    Util::DateTime fetched{};
};
// A rank as shown ("-" when not valid).
struct RankView {
    bool valid = false;
    std::string text = "-";
};
// The own score of a week.
struct OwnScore {
    PvpUserRecord::DTO record;
    RankView rank;
    std::string winLose;  // BATTLE_RESULT_FORMAT with the record's wins and losses
};
// The ranking read's answer: a ranking (and the own rank), a failed read (nothing changed),
// or the week's record posted from another device.
enum class RankingAnswer { Success, Failed, Conflict };

// (year, week) of the league week holding the instant: the Monday 00:00 on or before it.
std::pair<int, int> LeagueWeekOf(Util::DateTime instant);

std::optional<Targets> GetTargets();
// Keeps and stores the list.
void SetTargets(const Targets& targets);
// One entry per opponent, in the map's order, not yet played.
Targets MakeTargets(const std::map<std::string, PvpProfile::DTO>& found, Util::DateTime fetched);

std::optional<OwnScore> FindMyScore(int year, int week);
bool IsRankingRefreshPending();
void ClearRankingRefresh();
bool IsRankScoreListOf(int year, int week);
// The held ranking's rows (uid and record), in the held order; none when none is held.
std::optional<std::vector<PvpUserRecord>> GetRankRows();
// Reads the week's ranking, which becomes the held one on success; `done` runs once, on the
// frame loop.
void LoadRanking(int year, int week, std::optional<PvpUserRecord::DTO> known,
                 std::function<void(RankingAnswer, RankView)> done);
// Empties the device's PVP store (another device played the week).
void Reset();

}  // namespace Brevik::PvpLobbyData
