#include "pvp/pvp_lobby_data.h"

#include "data/game_context.h"
#include "data/pvp_history_entry.h"
#include "foundation/util/game_util.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik::PvpLobbyData {

std::pair<int, int> LeagueWeekOf(Util::DateTime instant) {
    const Util::DateTime monday = GameUtil::StartOfWeek(instant, std::chrono::Monday);
    const auto days = std::chrono::floor<std::chrono::days>(monday);
    const std::chrono::year_month_day ymd{std::chrono::sys_days(days.time_since_epoch())};
    return {static_cast<int>(ymd.year()), GameUtil::GetWeekOfYear(monday)};
}

std::optional<Targets> GetTargets() {
    return std::nullopt;
}

void SetTargets(const Targets&) {}

Targets MakeTargets(const std::map<std::string, PvpProfile::DTO>& found, Util::DateTime fetched) {
    Targets t;
    t.fetched = fetched;
    for (const auto& [uid, dto] : found)
        t.entries.push_back(std::make_shared<PvpHistoryEntry>(uid, PvpProfile(dto), 0, 0, 0));
    return t;
}

std::optional<OwnScore> FindMyScore(int, int) {
    return std::nullopt;
}

bool IsRankingRefreshPending() {
    return true;
}

void ClearRankingRefresh() {}

bool IsRankScoreListOf(int, int) {
    return false;
}

std::optional<std::vector<PvpUserRecord>> GetRankRows() {
    return std::nullopt;
}

void LoadRanking(int, int, std::optional<PvpUserRecord::DTO>,
                 std::function<void(RankingAnswer, RankView)> done) {
    if (done) done(RankingAnswer::Failed, RankView{});
}

void Reset() {
    GameContext::PvpRanking().Init();
}

}  // namespace Brevik::PvpLobbyData
