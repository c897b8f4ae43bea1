// Player records: an OwnedMonster built from a row with three evolutions and two passives,
// its battle stat modifiers, the equipment stat block of six items, and one masked
// read-modify-write. The master rows live in a small data file of a temporary run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/master_database.h"
#include "platform/docdb/database.h"
#include "platform/protect/masked.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace {

using nlohmann::json;

constexpr const char* kKey = "x'3C5E7A9B1D2F4068ACE13579BDF02468ACE13579BDF02468ACE13579BDF02468'";

class PlayerRun {
  public:
    PlayerRun() {
        root_ =
            std::filesystem::temp_directory_path() / ("bench-player-" + std::to_string(::getpid()));
        eng::RuntimeOptions options;
        options.persistentDataPath = root_ / "persistent";
        runtime_ = std::make_unique<eng::Runtime>(options);
        Brevik::GameSettings::Current().Use(eng::Settings(json{{"docdb", {{"password", kKey}}}}));
        const auto folder = root_ / "persistent" / Brevik::LocalDatabaseFile::kDataFolderName;
        std::filesystem::create_directories(folder);
        {
            eng::docdb::Database db(folder / "masterdb.db", kKey, eng::docdb::OpenMode::Create);
            for (const auto& [name, rows] : Tables()) db.Collection(name).InsertMany(rows);
            db.Dispose();
        }
        Brevik::GameContext::MasterDatabase().Open();
    }
    ~PlayerRun() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

  private:
    static std::vector<std::pair<std::string, std::vector<json>>> Tables() {
        auto ref = [](const char* type, double f) {
            return json{{"MonsterType", type}, {"ATK", f},       {"HP", f}, {"DEF", f}, {"RES", f},
                        {"ATK_SPEED", f},      {"MOVE_SPEED", f}};
        };
        std::vector<json> evolutions;
        for (int i = 1; i <= 3; ++i)
            evolutions.push_back({{"pid", i},
                                  {"Key", "evo"},
                                  {"count", i},
                                  {"AllBonusRate", 10},
                                  {"AddMaxLevel", 10},
                                  {"Attack", 5},
                                  {"Def", 2},
                                  {"Hp", 40},
                                  {"AttackSpeed", 20},
                                  {"CostReduce", 1},
                                  {"CoolTimeReduce", 0.25},
                                  {"Type", i == 2 ? "SKILL_UNLOCK_2" : "NONE"}});
        std::vector<json> equipment;
        const char* kinds[] = {"ATTACK_UP",       "HP_UP",         "DEF_RES_UP",
                               "ATTACK_SPEED_UP", "MOVE_SPEED_UP", "COOLTIME_REDUCE"};
        for (int i = 0; i < 6; ++i)
            equipment.push_back({{"EquipId", i + 1},
                                 {"SkillType", kinds[i]},
                                 {"SkillValue", 50 + i},
                                 {"LevelUpValue", 5},
                                 {"CustomApply", "NONE"},
                                 {"ApplyMon", "DEFAULT"},
                                 {"ApplyDamageType", "DEFAULT"},
                                 {"MaxLevel", 10}});
        return {
            {"MonTypeRef", {ref("DEFAULT", 0.5), ref("ATK", 0.6)}},
            {"MonsterMaster",
             {json{{"MonsterId", "bench"},  {"MonType", "ATK"},    {"DamageType", "PHYSICAL"},
                   {"MonsterIndex", 1},     {"Cost", 9},           {"SummonTime", 6.0},
                   {"EvolutionId", "evo"},  {"AttackMin", 12},     {"AttackMax", 1400},
                   {"DefMin", 6},           {"DefMax", 120},       {"ResMin", 6},
                   {"ResMax", 110},         {"HpMin", 150},        {"HpMax", 6000},
                   {"MoveSpeedMin", 40},    {"MoveSpeedMax", 160}, {"AttackSpeedMin", 1100},
                   {"AttackSpeedMax", 700}, {"AttackRange", 3.0},  {"Passive1", "pa"},
                   {"Passive2", "pb"}}}},
            {"MonsterEvolution", evolutions},
            {"MonsterPassive",
             {json{{"Key", "pa"},
                   {"SkillType", "AttackUp"},
                   {"ApplyType", "Team"},
                   {"ApplyTarget", "ATK"},
                   {"SkillValue", 10}},
              json{{"Key", "pb"},
                   {"SkillType", "DefenceUp"},
                   {"ApplyType", "Self"},
                   {"SkillValue", 4}}}},
            {"PlayerEquipMaster", equipment},
        };
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
};

PlayerRun& Run() {
    static PlayerRun run;
    return run;
}

void BM_OwnedMonsterFromRow(benchmark::State& state) {
    Run();
    const auto& db = Brevik::GameContext::MasterDatabase();
    const auto row = *db.MonstersById.Find("bench");
    for (auto _ : state) {
        Brevik::OwnedMonster monster(db, row, 80, 3, 5);
        benchmark::DoNotOptimize(monster.GetAttack());
    }
}
BENCHMARK(BM_OwnedMonsterFromRow);

void BM_ApplyStatModifiers(benchmark::State& state) {
    Run();
    const auto& db = Brevik::GameContext::MasterDatabase();
    Brevik::OwnedMonster monster(db, "bench", 80, 3, 5);
    for (auto _ : state) {
        monster.ApplyStatModifiers(1.2f, 1.5f, 10, 100, 80);
        benchmark::DoNotOptimize(monster.GetHp());
    }
}
BENCHMARK(BM_ApplyStatModifiers);

void BM_MonsterStatSixItems(benchmark::State& state) {
    Run();
    const auto& db = Brevik::GameContext::MasterDatabase();
    Brevik::OwnedMonster monster(db, "bench", 80, 3, 5);
    std::vector<Brevik::PlayerEquipItem> items;
    for (int id = 1; id <= 6; ++id) items.emplace_back(db, id, 4);
    for (auto _ : state) {
        Brevik::MonsterStat stat(monster, items, GameDefine::SummonOrigin::BoardStart, 10, 20);
        benchmark::DoNotOptimize(stat.GetAttackBonus());
    }
}
BENCHMARK(BM_MonsterStatSixItems);

void BM_MaskedReadModifyWrite(benchmark::State& state) {
    eng::Masked<int> value(0);
    for (auto _ : state) {
        value.Set(value.Get() + 1);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_MaskedReadModifyWrite);

}  // namespace

BENCHMARK_MAIN();
