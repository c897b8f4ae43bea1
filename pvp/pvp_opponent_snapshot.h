#pragma once
// PvpOpponentSnapshot: an opponent's PvpProfile save form read as outside input for a battle.
// - The text is capped (kMaxBytes, nesting kMaxDepth) and must parse as a PvpProfile whose
//   record lists are arrays; otherwise Read refuses it with a clear error naming the source,
//   and the battle is not played.
// - Monster entries are checked one by one: a monster id the master data lacks, a negative
//   level, evolution count or added level, or a uid already seen drops the entry (logged
//   with its position); the rest keep their order, and the profile carries only them. More than
//   kMaxMonsters entries refuse the snapshot, and so does a monster entry that is no record.
//   Levels, added levels and evolution counts past the master data's range are clamped into
//   it (MonsterSaveEntry::ClampToMaster), logged.
// - The profile is read with PvpProfile's peer checks (the other lists too: upgrade levels
//   past their last level clamped, unreadable entries dropped); the battle builds the side
//   from its typed lists.
// - The difficulty must name a PvpDifficultyLevel value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_define.h"
#include "player/monster_save_entry.h"
#include "pvp/pvp_profile.h"

namespace Brevik {

class MasterDatabase;

struct PvpOpponentSnapshot {
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxDepth = 16;
    static constexpr std::size_t kMaxMonsters = 500;

    PvpProfile profile;
    // The monster entries that passed the checks, in profile order.
    std::vector<MonsterSaveEntry::DTO> monsters;
    // One line per dropped entry ("monsters[2]: unknown monster id 'x'").
    std::vector<std::string> dropped;
    // One line per value brought into the master data's range ("monsters[0] mon_golem: level
    // 999999 read as 100").
    std::vector<std::string> clamped;

    // The snapshot, or nullopt with `error` set. `source` names the input in messages.
    static std::optional<PvpOpponentSnapshot> Read(std::string_view text,
                                                   const MasterDatabase& database,
                                                   std::string_view source, std::string& error);
    // The same from an already parsed value (a scenario file's member).
    static std::optional<PvpOpponentSnapshot> FromJson(const nlohmann::json& value,
                                                       const MasterDatabase& database,
                                                       std::string_view source, std::string& error);
};

// The PvpDifficultyLevel of its value name ("HARD"), nullopt for any other text.
std::optional<GameDefine::PvpDifficultyLevel> ParsePvpDifficulty(std::string_view name);

}  // namespace Brevik
