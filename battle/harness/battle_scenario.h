#pragma once
// BattleScenario: one headless battle to play, read from a scenario file (JSON, outside
// input: size and nesting capped, every number range-checked, unknown members refused):
//   {"name": "story_1_1", "mode": "NORMAL", "map": 1, "stage": 1, "seed": 7,
//    "step": 0.016666667, "battle_speed": 1, "player": {<save form>},
//    "opponent": {"profile": {<PvpProfile save form>}, "difficulty": "HARD"},
//    "dungeon_map": 12, "frame_limit": 36000}
// mode: NORMAL, PVP, BOSS, DEFENCE or DUNGEON. map and stage: NORMAL, BOSS, DEFENCE (each
// must name a stage of the master data). opponent: PVP and DUNGEON. dungeon_map: DUNGEON.
// player: the save form the run starts from (absent: a first-run player). step: 1/60 s when
// absent, in (0, 0.1]. battle_speed: 1, 2 or 3. frame_limit: 1..kMaxFrameLimit.
// seed: 0..kMaxSeed; the battle plays with seed + 1 (the battle generator takes 1..2^31-1, 0
// would draw one), so two scenario seeds never play one battle.
// ParseBattleScenario checks the form alone; CheckBattleScenario then checks it against the
// master data and reads the opponent snapshot (bad monster entries dropped, logged).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_define.h"
#include "pvp/pvp_opponent_snapshot.h"

namespace Brevik {

class MasterDatabase;

// The battle modes by their stored numbers (BattleMode's).
enum class ScenarioMode : int { NORMAL = 0, PVP = 1, BOSS = 2, DEFENCE = 3, DUNGEON = 4 };

std::string_view ScenarioModeName(ScenarioMode mode);
std::optional<ScenarioMode> ParseScenarioMode(std::string_view name);

struct BattleScenario {
    static constexpr std::size_t kMaxBytes = 4 << 20;
    static constexpr std::size_t kMaxDepth = 32;
    static constexpr std::int64_t kMaxFrameLimit = 60LL * 60 * 60 * 4;  // 4 h at 60 fps
    static constexpr float kDefaultStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 0.1f;
    static constexpr std::int64_t kMaxSeed = 0x7ffffffe;

    std::string name;
    ScenarioMode mode = ScenarioMode::NORMAL;
    int map = 0;
    int stage = 0;
    std::uint64_t seed = 0;
    // The battle's seed: 1..2^31-1.
    int BattleSeed() const { return static_cast<int>(seed) + 1; }
    float step = kDefaultStep;
    int battleSpeed = 1;
    // The save form, or null for a first-run player.
    nlohmann::json player;
    // PVP and DUNGEON: the opponent's PvpProfile save form and difficulty.
    nlohmann::json opponentProfile;
    GameDefine::PvpDifficultyLevel difficulty = GameDefine::PvpDifficultyLevel::EASY;
    int dungeonMap = 0;
    std::int64_t frameLimit = 0;

    // Filled by CheckBattleScenario.
    std::optional<PvpOpponentSnapshot> opponent;
};

// The scenario, or nullopt with `error` ("<source>: <reason>").
std::optional<BattleScenario> ParseBattleScenario(std::string_view text, std::string_view source,
                                                  std::string& error);
// Checks the stage, dungeon map and opponent against the master data; fills `opponent`.
bool CheckBattleScenario(BattleScenario& scenario, const MasterDatabase& database,
                         std::string_view source, std::string& error);

}  // namespace Brevik
