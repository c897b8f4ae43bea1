/*
 * Hands the lobby plain values in place of the ranking manager's own types, and converts them back
 * on the way in. Nothing is kept here, so each call reads the manager's state at that moment.
 * Opponent lists go out through FromList and return through SetTargets as a DTO; MakeTargets
 * builds the same form without touching the manager, so its result is held only once SetTargets is
 * called.
 */
#include "pvp/pvp_lobby_data.h"

#include "data/game_context.h"
#include "data/pvp_history_entry.h"
#include "foundation/util/league_week.h"
#include "pvp/pvp_ranking_manager.h"
#include "pvp/pvp_target_list.h"

namespace Brevik::PvpLobbyData {

namespace {

PvpRankingManager& Manager() {
    return GameContext::PvpRanking();
}

Targets FromList(const PvpTargetList& list) {
    Targets t;
    t.fetched = list.GetFetchTime();
    for (const auto& e : list.GetEntries()) t.entries.push_back(std::make_shared<PvpHistoryEntry>(e));
    return t;
}

RankView View(const RankInfo& rank) {
    return RankView{rank.valid, rank.ToText()};
}

}  // namespace

std::pair<int, int> LeagueWeekOf(Util::DateTime instant) {
    const LeagueWeek week = LeagueWeek::Of(instant);
    return {week.year, week.week};
}

std::optional<Targets> GetTargets() {
    const auto& held = Manager().GetTargets();
    // No value means that no list is held; a held list without entries still gives Targets with
    // its fetch time.
    if (!held) return std::nullopt;
    return FromList(*held);
}

void SetTargets(const Targets& targets) {
    PvpTargetList::DTO dto;
    dto.ts = Util::ToTicks(targets.fetched);
    // Null entries are skipped, so the stored list can be shorter than the one given.
    for (const auto& e : targets.entries)
        if (e) dto.list.push_back(e->ToDto());
    Manager().SetTargets(PvpTargetList(dto));
}

Targets MakeTargets(const std::map<std::string, PvpProfile::DTO>& found, Util::DateTime fetched) {
    return FromList(PvpTargetList(found, fetched));
}

std::optional<OwnScore> FindMyScore(int year, int week) {
    const MyScore* own = Manager().FindMyScore(year, week);
    if (own == nullptr) return std::nullopt;
    // A score held without a record still gives a value: a default record beside its rank and
    // text.
    return OwnScore{own->dto.value_or(PvpUserRecord::DTO{}), View(own->ranking),
                    own->GetWinLoseText()};
}

bool IsRankingRefreshPending() {
    return Manager().IsRankingRefreshPending();
}

void ClearRankingRefresh() {
    Manager().ClearRankingRefresh();
}

bool IsRankScoreListOf(int year, int week) {
    return Manager().IsRankScoreListOf(year, week);
}

std::optional<std::vector<PvpUserRecord>> GetRankRows() {
    const auto& held = Manager().GetRankScoreList();
    if (!held) return std::nullopt;
    std::vector<PvpUserRecord> rows;
    rows.reserve(held->list.size());
    for (const auto& r : held->list) rows.emplace_back(r.uid, r.dto);
    return rows;
}

void LoadRanking(int year, int week, std::optional<PvpUserRecord::DTO> known,
                 std::function<void(RankingAnswer, RankView)> done) {
    Manager().LoadRanking(
        false, year, week,
        [done](PvpRankingManager::RankingAnswer answer, RankInfo rank) {
            // Only Success passes the rank on; the other answers send an invalid view showing "-".
            // A new manager answer needs its own case, or `done` would not run for it.
            switch (answer) {
                case PvpRankingManager::RankingAnswer::Success:
                    return done(RankingAnswer::Success, View(rank));
                case PvpRankingManager::RankingAnswer::Conflict:
                    return done(RankingAnswer::Conflict, RankView{});
                case PvpRankingManager::RankingAnswer::Failed:
                    return done(RankingAnswer::Failed, RankView{});
            }
        },
        std::move(known));
}

void Reset() {
    Manager().Reset();
}

}  // namespace Brevik::PvpLobbyData
