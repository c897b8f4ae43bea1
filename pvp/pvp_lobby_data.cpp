#include "pvp/pvp_lobby_data.h"

#include "data/game_context.h"
#include "data/pvp_history_entry.h"
#include "foundation/util/game_util.h"
#include "pvp/pvp_ranking_manager.h"
#include "app/save_dictionary.h"
#include "platform/codec/json_record.h"
#include <spdlog/spdlog.h>

namespace Brevik::PvpLobbyData {

std::pair<int, int> LeagueWeekOf(Util::DateTime instant) {
    const Util::DateTime monday = GameUtil::StartOfWeek(instant, std::chrono::Monday);
    const auto days = std::chrono::floor<std::chrono::days>(monday);
    const std::chrono::year_month_day ymd{std::chrono::sys_days(days.time_since_epoch())};
    return {static_cast<int>(ymd.year()), GameUtil::GetWeekOfYear(monday)};
}

namespace {

// The targets' save form: the entries' save forms and the fetch time's ticks.
constexpr const char* kTargetsKey = "targets";

}  // namespace

std::optional<Targets> GetTargets() {
    const auto& held = GameContext::PvpRanking().GetTargets();
    if (!held || !held->is_object()) return std::nullopt;
    Targets t;
    const auto ticks = held->value("ts", std::int64_t{0});
    t.fetched = Util::FromTicks(Util::IsValidTicks(ticks) ? ticks : 0);
    const auto list = held->find("list");
    if (list == held->end() || !list->is_array()) return t;
    for (const auto& e : *list) {
        try {
            t.entries.push_back(std::make_shared<PvpHistoryEntry>(
                eng::codec::FromJson<PvpHistoryEntry::DTO>(e)));
        } catch (const std::exception&) {
            GameContext::Log()->warn("pvp: a stored opponent entry does not read, left out");
        }
    }
    return t;
}

void SetTargets(const Targets& targets) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : targets.entries)
        if (e) list.push_back(eng::codec::ToJson(e->ToDto()));
    SaveDictionary store(PvpRankingManager::kStoreName);
    try {
        store.Load();
        store.SetRaw(kTargetsKey,
                     nlohmann::json{{"list", list}, {"ts", Util::ToTicks(targets.fetched)}}.dump());
        store.Save();
    } catch (const std::exception& e) {
        GameContext::Log()->error("pvp: the opponent list cannot be stored: {}", e.what());
    }
    GameContext::PvpRanking().Load();
}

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
