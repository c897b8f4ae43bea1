/*
 * Converts the ranking records to and from their stored JSON and turns ranks and results into
 * display text. The writers and readers mirror each other's keys, so a changed name or type must
 * change on both sides. Readers throw on a bad form instead of repairing it, and the manager then
 * drops the whole value. Text goes through SystemFormat, which falls back to the unformatted
 * system text.
 */
#include "pvp/pvp_ranking_types.h"

#include <cmath>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "platform/codec/format.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"

namespace Brevik {

namespace {

// A system text with one or two arguments; the bare text when it takes them badly.
template <class... Args>
std::string SystemFormat(GameDefine::TextKey key, const Args&... args) {
    const std::string text = GameContext::LocalizeManager().GetSystemText(key);
    try {
        // The pattern is localized data, so a faulty one fails only at run time. The catch keeps
        // that from reaching the caller.
        return eng::codec::Format(text, args...);
    } catch (const std::exception& e) {
        eng::log::Get("PvpRanking")->warn("system text {} does not format: {}",
                                          static_cast<int>(key), e.what());
        return text;
    }
}

// Reads a required integer within plus or minus ten million. A missing key throws from at(), and a
// number such as 3.0 is refused because it is stored as a float.
int IntIn(const nlohmann::json& object, const char* key) {
    const auto& v = object.at(key);
    if (!v.is_number_integer()) throw std::invalid_argument(std::string(key) + ": not an integer");
    // Read in the wide type so the range is tested before narrowing: 4294967297 is refused here,
    // where a 32-bit int could turn it into 1.
    const auto n = v.get<long long>();
    if (n < -10'000'000 || n > 10'000'000)
        throw std::invalid_argument(std::string(key) + ": out of range");
    return static_cast<int>(n);
}

}  // namespace

std::string RankInfo::ToText() const {
    if (!valid) return "-";
    // A fraction of 0.25 is shown as 25, and 0.004 would be 0.4 but is raised to 1.
    if (kind == Fraction) return SystemFormat(GameDefine::TextKey::PVP_RATE, std::max(value * 100.0f, 1.0f));
    return SystemFormat(GameDefine::TextKey::PVP_RANK, value);
}

void MyScore::SetRecord(const PvpUserRecord::DTO& record) {
    if (!dto) {
        dto = record;
        return;
    }
    // The assignment below overwrites every field, so the held tid is set aside first and put back
    // after.
    const int tid = dto->tid;
    *dto = record;
    dto->tid = tid;
}

std::string MyScore::GetWinLoseText() const {
    return SystemFormat(GameDefine::TextKey::BATTLE_RESULT_FORMAT, dto ? dto->win : 0,
                        dto ? dto->lose : 0);
}

nlohmann::json ToJson(const RankInfo& rank) {
    return nlohmann::json{{"kind", rank.kind}, {"value", rank.value}, {"valid", rank.valid}};
}

RankInfo RankInfoFromJson(const nlohmann::json& value) {
    RankInfo rank;
    rank.kind = IntIn(value, "kind");
    // ToText treats any kind but Fraction as a position, so an unknown kind is refused here.
    if (rank.kind != RankInfo::Position && rank.kind != RankInfo::Fraction)
        throw std::invalid_argument("kind: no rank kind");
    const auto& v = value.at("value");
    // The JSON library writes NaN and infinity as null, so such a value fails here when read back.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw std::invalid_argument("value: not a number");
    rank.value = v.get<float>();
    rank.valid = value.at("valid").get<bool>();
    return rank;
}

nlohmann::json ToJson(const PvpRankScoreList& list) {
    // Created as an array so that an empty list is stored as [] and not as null.
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : list.list)
        rows.push_back(nlohmann::json{{"uid", row.uid}, {"dto", eng::codec::ToJson(row.dto)}});
    return nlohmann::json{{"week", list.week}, {"year", list.year}, {"list", std::move(rows)}};
}

PvpRankScoreList RankScoreListFromJson(const nlohmann::json& value) {
    PvpRankScoreList out;
    out.week = IntIn(value, "week");
    out.year = IntIn(value, "year");
    // Rows keep their stored order and are not sorted again. One bad row throws and so discards
    // the complete list.
    for (const auto& row : value.at("list"))
        out.list.push_back(PvpRankScore{row.at("uid").get<std::string>(),
                                        eng::codec::FromJson<PvpUserRecord::DTO>(row.at("dto"))});
    return out;
}

nlohmann::json ToJson(const MyScoreList& list) {
    nlohmann::json scores = nlohmann::json::array();
    // A score without a record writes null under "dto", which keeps it distinct from a record full
    // of zeros.
    for (const auto& s : list.myScores)
        scores.push_back(nlohmann::json{
            {"year", s.year},
            {"week", s.week},
            {"ranking", ToJson(s.ranking)},
            {"dto", s.dto ? eng::codec::ToJson(*s.dto) : nlohmann::json()}});
    return nlohmann::json{{"myScores", std::move(scores)}};
}

MyScoreList MyScoreListFromJson(const nlohmann::json& value) {
    MyScoreList out;
    for (const auto& s : value.at("myScores")) {
        MyScore score;
        score.year = IntIn(s, "year");
        score.week = IntIn(s, "week");
        score.ranking = RankInfoFromJson(s.at("ranking"));
        // A missing "dto" and a null one both mean no record; anything else must convert or the
        // whole list is refused.
        if (s.contains("dto") && !s.at("dto").is_null())
            score.dto = eng::codec::FromJson<PvpUserRecord::DTO>(s.at("dto"));
        out.myScores.push_back(std::move(score));
    }
    return out;
}

}  // namespace Brevik
