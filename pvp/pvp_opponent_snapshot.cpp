/*
 * Turns an opponent's JSON into a profile and a monster list for a battle, or refuses it with one
 * message. Read limits and parses the text, then hands the value to FromJson, which also takes
 * values parsed elsewhere. FromJson first makes the checks that refuse the whole snapshot, and
 * only then builds the profile, whose checked read drops or clamps single entries. `error` is
 * written only on refusal, so callers must test the returned optional and not the string.
 */
#include "pvp/pvp_opponent_snapshot.h"

#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "platform/codec/json_limits.h"
#include "platform/codec/json_record.h"
#include "player/monster_save_entry.h"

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
    // Tested before parsing, so an oversized text costs no parse; exactly 1,048,576 bytes still
    // pass.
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
    // Repeated here for values that did not come through Read. The limit handed over is 17 for a
    // cap of 16, so that a result above the cap can be told from one that just reaches it.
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
    // PvpProfile would read a member that is no list as empty and go on, which here would mean a
    // battle against a side with parts missing.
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
    // A monster record that is no record at all refuses the battle: the team is not the
    // peer's team any more. Entries that read but name nothing playable are dropped below.
    for (std::size_t i = 0; i < dto.monsters.size(); ++i) {
        // The decoded value is thrown away. The profile decodes each entry again, but there a
        // failure only drops the entry.
        try {
            (void)eng::codec::FromJson<MonsterSaveEntry::DTO>(dto.monsters[i]);
        } catch (const std::exception& e) {
            Fail(error, source, "monsters[" + std::to_string(i) + "]: " + e.what());
            return std::nullopt;
        }
    }
    PvpOpponentSnapshot out;
    PvpProfile::ReadNotes notes;
    out.profile = PvpProfile(database, std::move(dto), source, &notes);
    // Only the notes of the monster list, as before: the other lists' entries are the
    // profile's own business.
    for (auto& line : notes.dropped)
        if (line.rfind("monsters[", 0) == 0) out.dropped.push_back(std::move(line));
    // The filter relies on the position text that the profile's read puts first: "monsters[0]
    // mon_golem: ..." is kept, "upgrade[1] ..." is not.
    for (auto& line : notes.clamped)
        if (line.rfind("monsters[", 0) == 0) out.clamped.push_back(std::move(line));
    // Taken from the profile, after drops and clamps, so indexes can differ from those in the
    // notes: if monsters[1] of three is dropped, the input's monsters[2] is found here at 1.
    for (const auto& entry : out.profile.GetMonsters()) out.monsters.push_back(entry->ToDto());
    return out;
}

}  // namespace Brevik
