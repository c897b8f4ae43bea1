#include "pvp/pvp_opponent_snapshot.h"

#include <set>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "platform/log/log.h"

namespace Brevik {

namespace {

bool Fail(std::string& error, std::string_view source, std::string_view reason) {
    error = std::string(source) + ": " + std::string(reason);
    return false;
}

}  // namespace

std::optional<GameDefine::PvpDifficultyLevel> ParsePvpDifficulty(std::string_view name) {
    return GameDefine::TryParseEnum<GameDefine::PvpDifficultyLevel>(name);
}

std::optional<PvpOpponentSnapshot> PvpOpponentSnapshot::Read(std::string_view text,
                                                             const MasterDatabase& database,
                                                             std::string_view source,
                                                             std::string& error) {
    if (text.size() > kMaxBytes) {
        Fail(error, source, "the snapshot is larger than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    nlohmann::json value;
    try {
        value = eng::codec::ParseJsonChecked(text, {.maxDepth = kMaxDepth});
    } catch (const std::exception& e) {
        Fail(error, source, std::string("not a readable snapshot: ") + e.what());
        return std::nullopt;
    }
    return FromJson(value, database, source, error);
}

std::optional<PvpOpponentSnapshot> PvpOpponentSnapshot::FromJson(const nlohmann::json& value,
                                                                 const MasterDatabase& database,
                                                                 std::string_view source,
                                                                 std::string& error) {
    if (eng::codec::JsonDepth(value, kMaxDepth + 1) > kMaxDepth) {
        Fail(error, source, "the snapshot nests deeper than " + std::to_string(kMaxDepth));
        return std::nullopt;
    }
    if (!value.is_object()) {
        Fail(error, source, "the snapshot is not a JSON object");
        return std::nullopt;
    }
    PvpProfile::DTO dto;
    try {
        dto = eng::codec::FromJson<PvpProfile::DTO>(value);
    } catch (const std::exception& e) {
        Fail(error, source, std::string("not a PvpProfile: ") + e.what());
        return std::nullopt;
    }
    for (const auto* list : {&dto.monsters, &dto.heroes, &dto.upgrade, &dto.treasure, &dto.p_equip,
                             &dto.summon_order}) {
        if (!list->is_array()) {
            Fail(error, source, "a record list of the snapshot is not an array");
            return std::nullopt;
        }
    }
    if (dto.monsters.size() > kMaxMonsters) {
        Fail(error, source, "more than " + std::to_string(kMaxMonsters) + " monsters");
        return std::nullopt;
    }
    PvpOpponentSnapshot out;
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < dto.monsters.size(); ++i) {
        const std::string where = "monsters[" + std::to_string(i) + "]";
        MonsterSaveEntry::DTO entry;
        try {
            entry = eng::codec::FromJson<MonsterSaveEntry::DTO>(dto.monsters[i]);
        } catch (const std::exception& e) {
            Fail(error, source, where + ": " + e.what());
            return std::nullopt;
        }
        std::string reason;
        if (database.MonstersById.Find(entry.id) == nullptr) {
            reason = "unknown monster id '" + entry.id + "'";
        } else if (entry.level < 0 || entry.ev_count < 0 || entry.add_lv < 0) {
            reason = "negative level";
        } else if (!seen.insert(entry.uid).second) {
            reason = "duplicate uid " + std::to_string(entry.uid);
        }
        if (!reason.empty()) {
            out.dropped.push_back(where + ": " + reason);
            GameContext::Log()->warn("{}: {} dropped: {}", source, where, reason);
            continue;
        }
        // Numbers past the master data's range are brought into it, as for the own save.
        for (const auto& note : MonsterSaveEntry::ClampToMaster(database, entry)) {
            out.clamped.push_back(where + " " + entry.id + ": " + note);
            GameContext::Log()->warn("{}: {} {}: {}", source, where, entry.id, note);
        }
        out.monsters.push_back(std::move(entry));
    }
    // The profile carries only the kept entries: nothing downstream meets a dropped one.
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& entry : out.monsters) kept.push_back(eng::codec::ToJson(entry));
    dto.monsters = std::move(kept);
    out.profile = PvpProfile(std::move(dto));
    return out;
}

}  // namespace Brevik
