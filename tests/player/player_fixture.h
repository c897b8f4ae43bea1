/*
 * Builds small master tables as JSON rows, writes them out as masterdb.db and opens the shared
 * database over them before each test. Test classes derive from the fixture and look rows up
 * through db(), while the records they build draw on the same database. A test that needs other
 * rows writes the same file name again and reopens, as two of the login-bonus tests do. Many
 * expected numbers in the tests are worked out from these rows, so changing a value or the order
 * of rows here can break tests far from this header.
 */
#pragma once
// A run with a few master rows: monsters with evolutions and passives, equipment, story
// maps with treasures, missions, login-bonus maps, rewards and a dungeon map. The master
// data is GameContext's, opened over these rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/game_context.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"

namespace Brevik::testing {

// Inline because the function is defined in a header that several test sources may include. The
// result is returned by value, so a caller can change its copy without touching another test's
// rows. The helpers below take the columns that vary between rows and fix the rest.
inline Tables PlayerTables() {
    using nlohmann::json;
    // The three monsters share these stat ranges and differ in the arguments alone, so a
    // difference between their results comes from type, damage, index, cost, evolution or
    // passives. AttackSpeed runs downwards, from 1000 to 600, while the other ranges rise.
    auto monster = [](const char* id, const char* type, const char* damage, int index, int cost,
                      const char* evolution, const char* p1, const char* p2) {
        // nlohmann builds an object from such a list because each element is a pair that starts
        // with a string; one element of another shape would turn the whole row into an array. The
        // text arguments are copied into the row and must not be null.
        return json{{"MonsterId", id},
                    {"MonType", type},
                    {"DamageType", damage},
                    {"MonsterIndex", index},
                    {"Cost", cost},
                    {"PriceRate", 1.5},
                    {"SummonTime", 5.0},
                    {"EvolutionId", evolution},
                    {"AttackMin", 10},
                    {"AttackMax", 1000},
                    {"DefMin", 5},
                    {"DefMax", 100},
                    {"ResMin", 5},
                    {"ResMax", 100},
                    {"HpMin", 100},
                    {"HpMax", 5000},
                    {"MoveSpeedMin", 50},
                    {"MoveSpeedMax", 150},
                    {"AttackSpeedMin", 1000},
                    {"AttackSpeedMax", 600},
                    {"AttackRange", 2.5},
                    {"Passive1", p1},
                    {"Passive2", p2},
                    {"Skill1Unlock", 1},
                    {"Skill2Unlock", 0}};
    };
    // The arguments include runs of ints and of strings that the compiler cannot tell apart, so
    // check their order when adding a row. Rows 9 and 10 alone have a levelUp, 5 on top of a value
    // of 30. Row 6 alone has a cost range: 3 to 5 takes in m_def at 4 and m_cheap at 5, but not
    // m_atk at 8.
    auto equip = [](int id, const char* skill, int value, int levelUp, const char* custom,
                    const char* mon, const char* damage, int minCost, int maxCost) {
        return json{{"EquipId", id},
                    {"SkillType", skill},
                    {"SkillValue", value},
                    {"LevelUpValue", levelUp},
                    {"CustomApply", custom},
                    {"ApplyMon", mon},
                    {"ApplyDamageType", damage},
                    {"MinCost", minCost},
                    {"MaxCost", maxCost},
                    {"MaxLevel", 10}};
    };
    // The key is fixed, so the rows form one group, which both m_atk and m_cheap name as their
    // EvolutionId. Count tells the steps apart and runs 1, 2, 3 in the table below.
    auto evolution = [](int pid, int count, int bonus, int addMax, const char* type,
                        const char* passive) {
        return json{{"pid", pid},
                    {"Key", "evo_a"},
                    {"count", count},
                    {"AllBonusRate", bonus},
                    {"AddMaxLevel", addMax},
                    {"Type", type},
                    {"PassiveSkill", passive},
                    {"Attack", 5},
                    {"Def", 2},
                    {"Res", 3},
                    {"Hp", 50},
                    {"MoveSpeed", 4},
                    {"AttackSpeed", 100},
                    {"CostReduce", 1},
                    {"CoolTimeReduce", 0.5}};
    };
    // The rate places a stage between its map's CostMin and CostMax. Map 1 uses g5 with costs 10
    // to 20, so stage 2 at 0.25 gives 12.5, which the stage list test expects as 12, and stage 4
    // at 0.75 gives 17.5, expected as 18. That test also counts five cells for g5, one per row.
    auto group = [](int pid, const char* id, int stage, double costRate) {
        return json{{"pid", pid}, {"GroupId", id}, {"stage_id", stage}, {"CostRate", costRate}};
    };
    // LoginId links a map to its day rows in LoginBonus. Maps 1 and 2 share id 100 and so have two
    // days each, while map 5 names 999, which has no day rows, and is finished after its first
    // claim. Among the Once maps the higher priority goes first, so 2 comes before 1.
    auto loginMap = [](int index, int loginId, int priority, const char* type) {
        return json{{"index", index}, {"LoginId", loginId}, {"Priority", priority}, {"Type", type}};
    };
    // Rows refer to each other by id, so change both ends together: RewardId 7 leads to two items,
    // and dungeon map 12 reaches the RUBY item through reward 8. The missions cover the goal
    // rules. Mission 1 starts at 10 and adds 5 per clear up to 30, giving 10, 15, 20, 25, 30, 30.
    // Mission 2 has a MaxCount of 8 below its first goal of 10, and the tests expect 10 when it is
    // built from the row but 8 when restored from a save. Mission 3 has a goal of 0, which counts
    // as reached.
    return {
        {"MonTypeRef",
         {json{{"MonsterType", "DEFAULT"},
               {"ATK", 0.5},
               {"HP", 0.5},
               {"DEF", 0.5},
               {"RES", 0.5},
               {"ATK_SPEED", 0.5},
               {"MOVE_SPEED", 0.5}},
          json{{"MonsterType", "ATK"},
               {"ATK", 0.5},
               {"HP", 0.5},
               {"DEF", 0.5},
               {"RES", 0.5},
               {"ATK_SPEED", 0.5},
               {"MOVE_SPEED", 0.5}},
          json{{"MonsterType", "DEF"},
               {"ATK", 1.5},
               {"HP", 1.5},
               {"DEF", 1.5},
               {"RES", 1.5},
               {"ATK_SPEED", 0.5},
               {"MOVE_SPEED", 0.5}}}},
        {"MonsterMaster",
         {monster("m_atk", "ATK", "PHYSICAL", 3, 8, "evo_a", "p_atk10", "p_def5"),
          monster("m_def", "DEF", "MAGIC", 4, 4, "", "", ""),
          monster("m_cheap", "ATK", "PHYSICAL", 5, 5, "evo_a", "", "")}},
        {"MonsterEvolution",
         {evolution(1, 1, 10, 10, "NONE", ""), evolution(2, 2, 10, 20, "SKILL_UNLOCK_2", "p_atk20"),
          evolution(3, 3, 50, 30, "NONE", "")}},
        {"MonsterPassive",
         {json{{"Key", "p_atk10"},
               {"SkillType", "AttackUp"},
               {"ApplyType", "Team"},
               {"ApplyTarget", "ATK"},
               {"SkillValue", 10}},
          json{{"Key", "p_atk20"},
               {"SkillType", "AttackUp"},
               {"ApplyType", "Team"},
               {"ApplyTarget", "ATK"},
               {"SkillValue", 20}},
          json{{"Key", "p_def5"},
               {"SkillType", "DefenceUp"},
               {"ApplyType", "Self"},
               {"ApplyTarget", ""},
               {"SkillValue", 5}},
          json{{"Key", "p_start"},
               {"SkillType", "StartDefUp"},
               {"ApplyType", "Team"},
               {"ApplyTarget", ""},
               {"SkillValue", 3},
               {"SkillValue2", 9}}}},
        {"PlayerEquipMaster",
         {equip(1, "ATTACK_UP", 50, 0, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(2, "ATTACK_UP", 100, 0, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(3, "ATK_HP_UP", 100, 0, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(4, "DEF_RES_UP", 15, 0, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(5, "ATTACK_UP", 100, 0, "HERO_SUMMON", "DEFAULT", "DEFAULT", 0, 0),
          equip(6, "HP_UP", 100, 0, "NONE", "DEFAULT", "DEFAULT", 3, 5),
          equip(7, "SHIELD_BASH", 100, 0, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(8, "DEF_UP", 7, 0, "DEF_ALL", "DEFAULT", "DEFAULT", 0, 0),
          equip(9, "ATTACK_UP", 30, 5, "NONE", "DEFAULT", "DEFAULT", 0, 0),
          equip(10, "DEF_UP", 30, 5, "MANUAL_SUMMON", "DEFAULT", "MAGIC", 0, 0),
          equip(11, "ATTACK_UP", 100, 0, "NONE", "TANKER", "DEFAULT", 0, 0)}},
        {"MapMaster",
         {json{{"pid", 1},
               {"MapType", "Story"},
               {"MapId", 1},
               {"StageGroupId", "g5"},
               {"CostMin", 10},
               {"CostMax", 20},
               {"SoulRate", 150},
               {"LevelMin", 1},
               {"LevelMax", 9},
               {"GoldMin", 100},
               {"GoldMax", 500}},
          json{{"pid", 2},
               {"MapType", "Story"},
               {"MapId", 2},
               {"StageGroupId", "g2"},
               {"CostMin", 5},
               {"CostMax", 5}},
          json{{"pid", 3}, {"MapType", "Boss"}, {"MapId", 4}, {"StageGroupId", "g2"}}}},
        {"StageGroupMaster",
         {group(1, "g5", 1, 0.0), group(2, "g5", 2, 0.25), group(3, "g5", 3, 0.5),
          group(4, "g5", 4, 0.75), group(5, "g5", 5, 1.0), group(6, "g2", 1, 0.0),
          group(7, "g2", 2, 1.0)}},
        {"TreasureMaster",
         {json{{"MapId", 1}, {"TreasureType", "TOWER_HP"}, {"Point", 10}, {"Rate", 200}},
          json{{"MapId", 2}, {"TreasureType", "TOWER_HP"}, {"Point", 3}, {"Rate", 0}}}},
        {"MissionMaster",
         {json{{"MissionId", 1},
               {"MissionType", "STAGE_COUNT"},
               {"IsRepeat", 1},
               {"MissionValue", 10},
               {"AddCount", 5},
               {"MaxCount", 30},
               {"RewardId", 7}},
          json{{"MissionId", 2},
               {"MissionType", "BOSS_COUNT"},
               {"IsRepeat", 1},
               {"MissionValue", 10},
               {"AddCount", 5},
               {"MaxCount", 8}},
          json{{"MissionId", 3},
               {"MissionType", "PVP_COUNT"},
               {"IsRepeat", 1},
               {"MissionValue", 0},
               {"AddCount", 0},
               {"MaxCount", 0}}}},
        {"LoginBonusMap",
         {loginMap(1, 100, 10, "Once"), loginMap(2, 100, 20, "Once"), loginMap(3, 200, 0, "Repeat"),
          loginMap(4, 300, 0, "Repeat"), loginMap(5, 999, 0, "Repeat")}},
        {"LoginBonus",
         {json{{"pid", 1}, {"LoginId", 100}, {"RewardId", 7}},
          json{{"pid", 2}, {"LoginId", 100}, {"RewardId", 8}},
          json{{"pid", 3}, {"LoginId", 200}, {"RewardId", 7}},
          json{{"pid", 4}, {"LoginId", 300}, {"RewardId", 7}}}},
        {"RewardItemMaster",
         {json{{"RewardId", 7}, {"ItemCategory", "GEM"}, {"ItemNum", 30}},
          json{{"RewardId", 7}, {"ItemCategory", "COIN"}, {"ItemNum", 500}},
          json{{"RewardId", 8}, {"ItemCategory", "RUBY"}, {"ItemNum", 2}}}},
        {"DungeonMap", {json{{"pid", 1}, {"MapId", 12}, {"Difficulty", "HARD"}, {"Reward", 8}}}},
        {"PVP_Difficulty",
         {json{{"pid", 1},
               {"Difficulty", "HARD"},
               {"Attack", 1.5},
               {"Hp", 2.0},
               {"SummonSpeed", 1.25},
               {"SummonSpeedForDungeon", 0.75},
               {"score", 700},
               {"lose_score", 30}}}},
        {"PlayerUpgrade",
         {json{
              {"Key", "TOWER_HP"}, {"MaxLevel", 10}, {"StartValue", 100.0}, {"UpgradeValue", 25.0}},
          json{{"Key", "SOUL_MAX"}, {"MaxLevel", 10}, {"CommonTable", "soul_max"}}}},
        {"CommonTable",
         {json{{"Pid", 1}, {"Key", "soul_max"}, {"Level", 1}, {"Value", 40}},
          json{{"Pid", 2}, {"Key", "soul_max"}, {"Level", 2}, {"Value", 55}},
          json{{"Pid", 3}, {"Key", "soul_max"}, {"Level", 3}, {"Value", 75}}}},
    };
}

// GoogleTest makes a new fixture object for each test, but the database belongs to GameContext and
// is shared by them all. A derived class that overrides SetUp must call this one first, or its
// tests run on whatever rows were opened last.
class PlayerDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file has to be written before Open, which works from what is on disk.
        run.WriteDataFile("masterdb.db", PlayerTables());
        // Needed for each test, since the database outlives the fixture and an earlier test may
        // have left it open over other rows.
        GameContext::MasterDatabase().Open();
    }
    // Gives a reference to the shared database rather than a copy, so after a test reopens it the
    // next db() call sees the new rows.
    const MasterDatabase& db() const { return GameContext::MasterDatabase(); }

    // Built before SetUp runs and kept until the test object is destroyed. It is protected so that
    // tests can write a replacement masterdb.db through it.
    DataRun run;
};

}  // namespace Brevik::testing
