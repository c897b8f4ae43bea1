/*
 * Reads a battle scenario from JSON text and decides whether it can be played, in two passes.
 * ParseBattleScenario needs no game data: it limits size and depth, then Parse checks names, types
 * and ranges, with the mode deciding which members are required. CheckBattleScenario follows once
 * the master database is open, looks up the map, stage or dungeon map, and builds the opponent
 * snapshot from the raw profile kept by the first pass. Inside the parser a refusal travels as a
 * thrown ScenarioError; callers see only an empty or false return and a reason in `error`.
 */
#include "battle/harness/battle_scenario.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "battle/stage_group_progress.h"
#include "data/master_database.h"
#include "platform/codec/json_limits.h"

namespace Brevik {

namespace {

// Indexed by the numeric value of ScenarioMode in both directions, so the order here has to follow
// the enumerators. A mode added to one without the other would print or parse under the wrong
// name.
constexpr std::array<std::string_view, 5> kModeNames{"NORMAL", "PVP", "BOSS", "DEFENCE", "DUNGEON"};
const std::set<std::string, std::less<>> kMembers{
    "name",         "mode",   "map",      "stage",       "seed",       "step",
    "battle_speed", "player", "opponent", "dungeon_map", "frame_limit"};

// Not derived from std::exception, which lets ParseBattleScenario tell a refused member from text
// the JSON reader could not take and word the two messages differently.
struct ScenarioError {
    std::string reason;
};

[[noreturn]] void Refuse(std::string reason) {
    throw ScenarioError{std::move(reason)};
}

// An explicit null counts as absent, so "step": null keeps the default and "mode": null is
// reported as missing. The pointer refers into root and is valid only while root lives unchanged.
const nlohmann::json* Member(const nlohmann::json& root, const char* key) {
    auto it = root.find(key);
    return it == root.end() || it->is_null() ? nullptr : &*it;
}

// Both bounds are inclusive, and an empty fallback makes the member required. A number written as
// 3.0 is a float to the JSON library and is refused. Values above INT64_MAX are caught while still
// unsigned, since converting 9223372036854775808 to int64 would turn it negative and the range
// message would show a number the scenario never held.
std::int64_t Integer(const nlohmann::json& root, const char* key, std::int64_t lo, std::int64_t hi,
                     std::optional<std::int64_t> fallback) {
    const nlohmann::json* v = Member(root, key);
    if (v == nullptr) {
        if (!fallback) Refuse(std::string("'") + key + "' is missing");
        return *fallback;
    }
    if (!v->is_number_integer()) Refuse(std::string("'") + key + "' is not an integer");
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        Refuse(std::string("'") + key + "' is out of range");
    const std::int64_t n = v->get<std::int64_t>();
    if (n < lo || n > hi) {
        Refuse(std::string("'") + key + "' is " + std::to_string(n) + ", not in " +
               std::to_string(lo) + ".." + std::to_string(hi));
    }
    return n;
}

bool IsStageMode(ScenarioMode m) {
    return m == ScenarioMode::NORMAL || m == ScenarioMode::BOSS || m == ScenarioMode::DEFENCE;
}

// Called only after IsStageMode has passed, so the default branch stands for NORMAL; PVP and
// DUNGEON do not get here.
GameDefine::MapKind KindOf(ScenarioMode m) {
    switch (m) {
        case ScenarioMode::BOSS:
            return GameDefine::MapKind::Boss;
        case ScenarioMode::DEFENCE:
            return GameDefine::MapKind::Defence;
        default:
            return GameDefine::MapKind::Story;
    }
}

BattleScenario Parse(const nlohmann::json& root) {
    if (!root.is_object()) Refuse("a scenario is a JSON object");
    // Unknown names are refused before anything is read, so a misspelt optional member such as
    // "stepp" cannot silently leave its default in force. A new member must be added to kMembers
    // as well as read below.
    for (const auto& [key, value] : root.items()) {
        if (!kMembers.contains(key)) Refuse("unknown member '" + key + "'");
    }
    BattleScenario s;
    if (const auto* name = Member(root, "name")) {
        if (!name->is_string() || name->get<std::string>().size() > 128)
            Refuse("'name' is not a text of at most 128 bytes");
        s.name = name->get<std::string>();
    }
    const auto* mode = Member(root, "mode");
    if (mode == nullptr || !mode->is_string()) Refuse("'mode' is missing");
    const auto parsed = ParseScenarioMode(mode->get<std::string>());
    if (!parsed) Refuse("unknown mode '" + mode->get<std::string>().substr(0, 32) + "'");
    s.mode = *parsed;
    if (IsStageMode(s.mode)) {
        s.map = static_cast<int>(Integer(root, "map", 1, 10000, std::nullopt));
        s.stage = static_cast<int>(Integer(root, "stage", 1, 10000, std::nullopt));
    }
    // Read without Integer because the field is unsigned. The sign is tested on the signed value
    // first, as -1 read as uint64 would become 18446744073709551615.
    const auto* seed = Member(root, "seed");
    if (seed == nullptr || !seed->is_number_integer())
        Refuse("'seed' is missing or not an integer");
    // Refused, never folded onto another seed: each scenario seed is its own battle.
    if ((!seed->is_number_unsigned() && seed->get<std::int64_t>() < 0) ||
        seed->get<std::uint64_t>() > static_cast<std::uint64_t>(BattleScenario::kMaxSeed))
        Refuse("'seed' is outside the battle generator's range 0.." +
               std::to_string(BattleScenario::kMaxSeed));
    s.seed = seed->get<std::uint64_t>();
    if (const auto* step = Member(root, "step")) {
        if (!step->is_number()) Refuse("'step' is not a number");
        const double v = step->get<double>();
        if (!std::isfinite(v) || v <= 0.0 || v > BattleScenario::kMaxStep)
            Refuse("'step' is not in (0, 0.1] seconds");
        s.step = static_cast<float>(v);
    }
    s.battleSpeed = static_cast<int>(Integer(root, "battle_speed", 1, 3, 1));
    if (const auto* player = Member(root, "player")) {
        if (!player->is_object()) Refuse("'player' is not a save form (a JSON object)");
        s.player = *player;
    }
    const bool needsOpponent = s.mode == ScenarioMode::PVP || s.mode == ScenarioMode::DUNGEON;
    const auto* opponent = Member(root, "opponent");
    if (needsOpponent) {
        if (opponent == nullptr || !opponent->is_object())
            Refuse("'opponent' is missing (PVP and DUNGEON play against a snapshot)");
        for (const auto& [key, value] : opponent->items()) {
            if (key != "profile" && key != "difficulty")
                Refuse("unknown member 'opponent." + key + "'");
        }
        const auto* profile = Member(*opponent, "profile");
        if (profile == nullptr) Refuse("'opponent.profile' is missing");
        // Kept as raw JSON of whatever type was given; its content can only be judged with the
        // master data, so CheckBattleScenario does that.
        s.opponentProfile = *profile;
        const auto* difficulty = Member(*opponent, "difficulty");
        if (difficulty == nullptr || !difficulty->is_string())
            Refuse("'opponent.difficulty' is missing");
        const auto level = ParsePvpDifficulty(difficulty->get<std::string>());
        if (!level) {
            Refuse("unknown difficulty '" + difficulty->get<std::string>().substr(0, 32) + "'");
        }
        s.difficulty = *level;
    } else if (opponent != nullptr) {
        Refuse("'opponent' is only for PVP and DUNGEON");
    }
    if (s.mode == ScenarioMode::DUNGEON) {
        s.dungeonMap = static_cast<int>(Integer(root, "dungeon_map", 1, 100000, std::nullopt));
    } else if (Member(root, "dungeon_map") != nullptr) {
        Refuse("'dungeon_map' is only for DUNGEON");
    }
    // Required in every mode, because it is what ends a battle whose result dialog does not open.
    s.frameLimit = Integer(root, "frame_limit", 1, BattleScenario::kMaxFrameLimit, std::nullopt);
    return s;
}

}  // namespace

// A value outside the table gives "?"; a negative one becomes a huge index through the cast and
// ends there too.
std::string_view ScenarioModeName(ScenarioMode mode) {
    const auto i = static_cast<std::size_t>(mode);
    return i < kModeNames.size() ? kModeNames[i] : std::string_view("?");
}

// The match is exact and case-sensitive: "PVP" is found, "pvp" is not.
std::optional<ScenarioMode> ParseScenarioMode(std::string_view name) {
    for (std::size_t i = 0; i < kModeNames.size(); ++i) {
        if (kModeNames[i] == name) return static_cast<ScenarioMode>(i);
    }
    return std::nullopt;
}

std::optional<BattleScenario> ParseBattleScenario(std::string_view text, std::string_view source,
                                                  std::string& error) {
    error.clear();
    // The size is tested before parsing, so an oversized text costs no parsing work; the depth
    // limit then bounds nesting while it is read.
    if (text.size() > BattleScenario::kMaxBytes) {
        error = std::string(source) + ": larger than " + std::to_string(BattleScenario::kMaxBytes) +
                " bytes";
        return std::nullopt;
    }
    try {
        const nlohmann::json root =
            eng::codec::ParseJsonChecked(text, {.maxDepth = BattleScenario::kMaxDepth});
        return Parse(root);
    } catch (const ScenarioError& e) {
        error = std::string(source) + ": " + e.reason;
    } catch (const std::exception& e) {
        error = std::string(source) + ": not a readable scenario: " + e.what();
    }
    return std::nullopt;
}

bool CheckBattleScenario(BattleScenario& scenario, const MasterDatabase& database,
                         std::string_view source, std::string& error) {
    error.clear();
    if (IsStageMode(scenario.mode)) {
        const GameDefine::MapKind kind = KindOf(scenario.mode);
        if (!database.GetMap(scenario.map, kind)) {
            error = std::string(source) + ": unknown " +
                    std::string(ScenarioModeName(scenario.mode)) + " map " +
                    std::to_string(scenario.map);
            return false;
        }
        // An exception while the stage is looked up is treated like a null stage group: both end
        // as an unknown stage with its map and stage number, for example "unknown stage 3-12".
        bool known = false;
        try {
            known =
                StageGroupProgress(database, scenario.map, scenario.stage, kind).GetStageGroup() !=
                nullptr;
        } catch (const std::exception&) {
            known = false;
        }
        if (!known) {
            error = std::string(source) + ": unknown stage " + std::to_string(scenario.map) + "-" +
                    std::to_string(scenario.stage);
            return false;
        }
    }
    if (scenario.mode == ScenarioMode::DUNGEON && !database.GetDungeonMap(scenario.dungeonMap)) {
        error =
            std::string(source) + ": unknown dungeon map " + std::to_string(scenario.dungeonMap);
        return false;
    }
    if (scenario.mode == ScenarioMode::PVP || scenario.mode == ScenarioMode::DUNGEON) {
        std::string why;
        // This is why the scenario is taken by non-const reference. After a true return, a PVP or
        // DUNGEON scenario has its opponent set.
        scenario.opponent = PvpOpponentSnapshot::FromJson(scenario.opponentProfile, database,
                                                          std::string(source) + ": opponent", why);
        if (!scenario.opponent) {
            error = "malformed snapshot: " + why;
            return false;
        }
    }
    return true;
}

}  // namespace Brevik
