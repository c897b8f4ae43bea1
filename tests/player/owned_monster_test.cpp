/*
 * Checks how stored monster records become battle numbers, using the master data rows that the
 * shared fixture provides. MonsterSaveEntry holds the saved levels and builds an OwnedMonster from
 * them, which computes stats, cost and cool time. PlayerEquipItem decides whether an item applies
 * to such a monster for a given summon origin, and MonsterStat adds up the items that do.
 * UnitSlotList and UserDeck refer to monsters by uid or id, and GameFormula works on lists of
 * entries and upgrades. Ids and names unknown to the master data give empty or neutral results and
 * keep their saved values, while a monster whose type row is absent throws.
 */
#include "player/owned_monster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/game_formula.h"
#include "battle/monster_passive_skill.h"
#include "platform/codec/json_record.h"
#include "player/monster_save_entry.h"
#include "player/monster_stat.h"
#include "player/player_equip_item.h"
#include "player/player_fixture.h"
#include "player/saved_item_records.h"
#include "player/unit_slot_list.h"
#include "player/user_deck.h"

namespace Brevik {
namespace {

using GameDefine::SummonOrigin;
using testing::PlayerDataTest;

class OwnedMonsterTest : public PlayerDataTest {};

TEST_F(OwnedMonsterTest, StatsFollowTheLevelCurvesAndEvolutions) {
    struct Case {
        const char* id;
        int level, evolutions;
        int attack, defense, hp, move, interval, cost, maxLevel;
        float bonus, coolTime;
    };
    // The expected 50 for 50.5 means halves round to the even neighbour. With two evolutions the
    // cost falls from 8 to 6, the cool time from 5 s to 4 s and the level cap rises from 50 to 80.
    // The level itself is not held to the cap: the last row computes at level 200 with a cap of
    // 50.
    const Case cases[] = {
        // round(990 x 1/200 + 10) = round(14.95) = 15; the move speed 50.5 rounds to 50
        {"m_atk", 1, 0, 15, 5, 108, 50, 998, 8, 50, 1.0f, 5.0f},
        // two evolutions: bonus 1.2 on the curve tops, +5 attack each, -100 ms each...
        {"m_atk", 1, 2, 26, 10, 210, 58, 798, 6, 80, 1.0f + 0.1f + 0.1f, 4.0f},
        // ...and the count-3 row is ignored at evolution count 2
        // level 200 with a scale of 2: attack and HP pass their max, defence is clamped
        {"m_def", 200, 0, 2000, 100, 10000, 150, 600, 4, 50, 1.0f, 5.0f},
    };
    for (const auto& c : cases) {
        // The arguments are id, level, evolutions and extra levels, and the last is added to the
        // level.
        OwnedMonster m(c.id, c.level, c.evolutions, 0);
        SCOPED_TRACE(std::string(c.id) + " level " + std::to_string(c.level) + " ev " +
                     std::to_string(c.evolutions));
        EXPECT_EQ(m.GetAttack(), c.attack);
        EXPECT_EQ(m.GetDefense(), c.defense);
        EXPECT_EQ(m.GetHp(), c.hp);
        EXPECT_EQ(m.GetMoveSpeed(), c.move);
        EXPECT_EQ(m.GetAttackSpeed(), c.interval);
        EXPECT_EQ(m.GetCost(), c.cost);
        EXPECT_EQ(m.GetMaxLevel(), c.maxLevel);
        EXPECT_FLOAT_EQ(m.GetBonusRate(), c.bonus);
        EXPECT_FLOAT_EQ(m.GetSummonCooldown(), c.coolTime);
        EXPECT_FLOAT_EQ(m.GetSummonProgress(), 1.0f) << "a fresh monster is ready";
    }
}

TEST_F(OwnedMonsterTest, EvolutionsUnlockSkillsAndStrongerPassivesReplaceTheirSlot) {
    OwnedMonster fresh("m_atk", 1, 0, 0);
    EXPECT_TRUE(fresh.IsSkill1Unlocked());
    EXPECT_FALSE(fresh.IsSkill2Unlocked());
    // The base passives are p_atk10 and p_def5, in that order, each in a slot of its own.
    ASSERT_EQ(fresh.GetPassives().size(), 2u);
    EXPECT_EQ(fresh.GetPassives()[0]->GetMaster()->Key, "p_atk10");

    OwnedMonster evolved("m_atk", 1, 2, 0);
    EXPECT_TRUE(evolved.IsSkill2Unlocked());  // SKILL_UNLOCK_2 though Skill2Unlock is 0
    ASSERT_EQ(evolved.GetPassives().size(), 2u);
    // The stronger passive removes p_atk10 and goes to the end of the list, so it is found at
    // index 1 and p_def5 moves to index 0.
    EXPECT_EQ(evolved.GetPassives()[1]->GetMaster()->Key, "p_atk20");  // 20 beat 10
    evolved.AddPassive("p_atk10");                                     // lower: the held one stays
    EXPECT_EQ(evolved.GetPassives()[1]->GetValue(), 20);

    fresh.AddPassive("p_atk10");  // equal: the new one replaces it, at the end
    ASSERT_EQ(fresh.GetPassives().size(), 2u);
    EXPECT_EQ(fresh.GetPassives()[0]->GetMaster()->Key, "p_def5");
    EXPECT_EQ(fresh.GetPassives()[1]->GetMaster()->Key, "p_atk10");
    // Adds the monster's own passives again. Without the slot rule the list would grow with every
    // recompute.
    fresh.ComputeStats();  // recomputing keeps one passive per slot
    EXPECT_EQ(fresh.GetPassives().size(), 2u);
}

TEST_F(OwnedMonsterTest, SummonModifiersStartFromTheBaseValues) {
    struct Case {
        float costRate;
        int costReduction;
        float coolRate;
        int coolPoints;
        int cost;
        float coolTime;
    };
    const Case cases[] = {
        {1.0f, 0, 0.0f, 0, 8, 5.0f},
        {0.2f, 0, 0.0f, 0, 4, 5.0f},         // the cost rate is at least 0.5
        {1.0f, 0, 0.9f, 0, 8, 0.3f * 5.0f},  // the cool time at least 0.3 x base
        {1.0f, 0, 0.0f, 100, 8, 6.0f},       // points lengthen it by 0.01 s each
        {1.0f, 3, 0.5f, 0, 5, 2.5f},
        {1.0f, 20, 0.0f, 0, 0, 5.0f},  // never a negative cost
    };
    // One monster goes through all rows on purpose. If the modifiers built on the previous result,
    // the cost of 4 from the second row would leak into the third, which expects 8 again.
    OwnedMonster m("m_atk", 1, 0, 0);
    for (const auto& c : cases) {
        // The cost is 8 x rate, less the reduction: 8 x 1 - 3 = 5, and 8 - 20 stops at 0. The cool
        // rate is the part taken away, so 0.5 leaves 2.5 s of 5 s, while 0.9 would leave 0.5 s and
        // is held at 1.5 s.
        m.ApplySummonModifiers(c.costRate, c.costReduction, c.coolRate, c.coolPoints);
        EXPECT_EQ(m.GetCost(), c.cost) << c.costRate << " " << c.costReduction;
        EXPECT_FLOAT_EQ(m.GetSummonCooldown(), c.coolTime) << c.coolRate << " " << c.coolPoints;
        // A new cool time does not start a wait: the fourth row lengthens 5 s to 6 s and the
        // monster is still ready.
        EXPECT_FALSE(m.IsSummonCoolingDown());
    }
}

TEST_F(OwnedMonsterTest, StatModifiersScaleAttackAndHpAndMirrorTheSpeed) {
    struct Case {
        int speed;
        int move, interval;
    };
    // Speed is a percentage where lower is faster. The interval scales with it, 998 x 0.5 = 499,
    // while the move speed mirrors it around 100: 50 x (2 - 0.5) = 75. At 250 the mirror would
    // give -25, hence the stop at 0.
    const Case cases[] = {
        {100, 50, 998}, {0, 50, 998},   {50, 75, 499},
        {200, 0, 1996}, {250, 0, 2495},  // above 200 the speed stays at 0 instead of turning
                                         // negative
    };
    OwnedMonster m("m_atk", 1, 0, 0);
    for (const auto& c : cases) {
        // Applied five times to the same monster with the same attack and HP results, so each call
        // must start from the base stats.
        m.ApplyStatModifiers(1.5f, 0.5f, 5, 12, c.speed);
        EXPECT_EQ(m.GetAttack(), 30);  // (15 + 5) x 1.5
        EXPECT_EQ(m.GetHp(), 60);      // (108 + 12) x 0.5
        // Returns the rate as it was given: 0 is kept as 0, although the move speed and interval
        // are then computed as for 100.
        EXPECT_EQ(m.GetSpeedRate(), c.speed);
        EXPECT_EQ(m.GetMoveSpeed(), c.move) << c.speed;
        EXPECT_EQ(m.GetAttackSpeed(), c.interval) << c.speed;
    }
}

TEST_F(OwnedMonsterTest, SummonTimerAndProgress) {
    OwnedMonster m("m_atk", 1, 0, 0);
    m.ResetSummonTimer();
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 0.0f);
    EXPECT_TRUE(m.IsSummonCoolingDown());
    // Progress is the time gathered over the cool time: 2.5 / 5 = 0.5.
    m.AddSummonTime(2.5f);
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 0.5f);
    // The first argument is the cool time in seconds, the second the cost. The call also makes the
    // monster ready: the 2.5 s gathered so far would be only about 0.83 of the new 3 s.
    m.SetSummonCost(3.0f, 7);
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 1.0f);
    // A cool time of 0 (evolutions can reach it) is ready, not 0 / 0.
    m.SetSummonCost(0.0f, 7);
    // After a reset no time has been gathered, so this is the case that would divide 0 by 0.
    m.ResetSummonTimer();
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 1.0f);
    m.SetSummonCost(-1.0f, 7);
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 1.0f);
}

TEST_F(OwnedMonsterTest, CloneKeepsTheLevelsAndCarriesTheCurrentCost) {
    OwnedMonster source("m_atk", 4, 1, 3);
    // Moves the cost and cool time away from their base values, so a clone that only recomputed
    // them from the master row would differ from its source.
    source.ApplySummonModifiers(0.5f, 1, 0.2f, 0);
    auto copy = OwnedMonster::Clone(source);
    // Level 4 plus 3 extra levels. The clone must not add the extra levels twice or lose them.
    EXPECT_EQ(copy->GetLevel(), 7);
    EXPECT_EQ(copy->GetLevel(), source.GetLevel());
    EXPECT_EQ(copy->GetCost(), source.GetCost());
    EXPECT_FLOAT_EQ(copy->GetSummonCooldown(), source.GetSummonCooldown());
    copy->ApplyStatModifiers(2.0f, 2.0f, 0, 0, 100);
    EXPECT_NE(copy->GetAttack(), source.GetAttack());  // its own stats
}

TEST_F(OwnedMonsterTest, AnUnknownIdIsAnEmptyRecordThatAnswersSafely) {
    OwnedMonster m("no_such_monster", 5, 2, 1);
    EXPECT_EQ(m.GetMaster(), nullptr);
    EXPECT_EQ(m.GetAttack(), 0);
    // The two evolutions passed in are dropped, since there is no row to count them against.
    EXPECT_EQ(m.GetEvolutionCount(), 0);
    EXPECT_EQ(m.GetSpeedRate(), 100);
    EXPECT_TRUE(m.GetPassives().empty());
    EXPECT_FLOAT_EQ(m.GetPriceRate(), 1.0f);
    EXPECT_EQ(m.GetMonsterIndex(), 0);
    // Recomputing without a master row must leave the zeros as they are.
    m.ComputeStats();
    EXPECT_EQ(m.GetAttack(), 0);
    EXPECT_FLOAT_EQ(m.GetSummonProgress(), 1.0f);
    // A cost-limited item needs the row's cost.
    EXPECT_FALSE(PlayerEquipItem(6, 1).AppliesTo(m, SummonOrigin::None));
    EXPECT_TRUE(PlayerEquipItem(1, 1).AppliesTo(m, SummonOrigin::None));

    // The same getters on a known id, to show that the neutral 1.0 and 0 above come from the
    // absent row and are not fixed answers.
    OwnedMonster known("m_atk", 1, 0, 0);
    EXPECT_FLOAT_EQ(known.GetPriceRate(), 1.5f);
    EXPECT_EQ(known.GetMonsterIndex(), 3);
    EXPECT_EQ(known.GetPower(1.0f, 1.0f), 123);
}

TEST_F(OwnedMonsterTest, AMonsterTypeWithoutItsRowIsAMasterDataError) {
    // Replaces the master data with a monster of type HP and a type table that holds only DEFAULT.
    // Such data contradicts itself, so it throws, unlike an unknown monster id, which gives an
    // empty record.
    run.WriteDataFile("masterdb.db",
                      {{"MonsterMaster", {nlohmann::json{{"MonsterId", "x"}, {"MonType", "HP"}}}},
                       {"MonTypeRef", {nlohmann::json{{"MonsterType", "DEFAULT"}}}}});
    // The database is opened again so that the tables come from the file just written.
    GameContext::MasterDatabase().Open();
    EXPECT_THROW(OwnedMonster("x", 1, 0, 0), MasterDataError);
}

class EquipmentTest : public PlayerDataTest {};

TEST_F(EquipmentTest, SkillValuesGrowWithTheLevel) {
    struct Case {
        int id, level, value;
        float display;
    };
    // Level 0 counts as level 1. Item 9 gains 5 a level, so level 4 gives 30 + 3 x 5 = 45. Items 9
    // and 10 hold the same 45 but display it differently: item 9 shows a tenth, 4.5, and item 10
    // the whole number.
    for (const auto& c : {Case{9, 0, 30, 3.0f}, Case{9, 1, 30, 3.0f}, Case{9, 4, 45, 4.5f},
                          Case{10, 4, 45, 45.0f}, Case{4, 1, 15, 15.0f}}) {
        PlayerEquipItem item(c.id, c.level);
        EXPECT_EQ(item.GetSkillValue(), c.value) << c.id << " at " << c.level;
        EXPECT_FLOAT_EQ(item.GetDisplaySkillValue(), c.display) << c.id << " at " << c.level;
    }
    EXPECT_TRUE(PlayerEquipItem(9, 10).IsMaxLevel());
    EXPECT_FALSE(PlayerEquipItem(9, 9).IsMaxLevel());
    // The record lists the level first and then the id, the reverse of the two-argument
    // constructor: {4, 9} is item 9 at level 4.
    EXPECT_EQ(PlayerEquipItem(PlayerEquipItem::DTO{4, 9}).ToDto(), (PlayerEquipItem::DTO{4, 9}));
}

TEST_F(EquipmentTest, AppliesToRules) {
    OwnedMonster atk("m_atk", 1, 0, 0);      // ATK, PHYSICAL, master cost 8
    // Item 6 accepts a master cost of 5, as m_cheap shows. This monster reaches the same 5 only
    // through its evolutions, so it would pass if the check read the summon cost instead of the
    // master cost of 8.
    OwnedMonster atk3("m_atk", 1, 3, 0);     // evolutions lowered the summon cost to 5
    OwnedMonster cheap("m_cheap", 1, 2, 0);  // master cost 5, summon cost 3
    OwnedMonster def("m_def", 1, 0, 0);      // DEF, MAGIC
    struct Case {
        int item;
        const OwnedMonster* monster;
        SummonOrigin origin;
        bool applies;
    };
    // The origin matters for some items only: 5 needs Hero, 10 works on ManualBoard but not on
    // BoardStart, and 8 applies to its monster type from any origin tried here.
    const Case cases[] = {
        {1, &atk, SummonOrigin::None, true},
        {5, &atk, SummonOrigin::None, false},  // HERO_SUMMON needs the hero origin
        {5, &atk, SummonOrigin::Hero, true},
        {6, &cheap, SummonOrigin::None, true},
        {6, &atk, SummonOrigin::None, false},
        {6, &atk3, SummonOrigin::None, false},      // the master cost counts, not the evolved one
        {8, &def, SummonOrigin::BoardStart, true},  // DEF_ALL ignores the origin
        {8, &def, SummonOrigin::None, true},
        {8, &atk, SummonOrigin::Hero, false},
        {10, &def, SummonOrigin::ManualBoard, true},
        {10, &def, SummonOrigin::BoardStart, false},
        {10, &atk, SummonOrigin::ManualBoard, false},  // magic only
        // Names the master data has no value for, and an id it lacks: never "every monster".
        {7, &atk, SummonOrigin::None, false},
        {11, &atk, SummonOrigin::None, false},
        {99, &atk, SummonOrigin::None, false},
    };
    for (const auto& c : cases) {
        PlayerEquipItem item(c.item, 1);
        EXPECT_EQ(item.AppliesTo(*c.monster, c.origin), c.applies)
            << "item " << c.item << " origin " << static_cast<int>(c.origin);
    }
    EXPECT_FALSE(PlayerEquipItem(7, 1).IsUsable());
    EXPECT_FALSE(PlayerEquipItem(99, 1).IsUsable());
    // An unusable item still writes back its id and level, so loading and saving does not lose it.
    EXPECT_EQ(PlayerEquipItem(99, 3).ToDto(), (PlayerEquipItem::DTO{3, 99}));  // kept
}

class MonsterStatTest : public PlayerDataTest {};

TEST_F(MonsterStatTest, EachItemAddsItsShareRoundedOnItsOwn) {
    OwnedMonster m("m_atk", 1, 0, 0);  // HP 108
    // 130 makes the 5 % share of item 1 exactly 6.5, which rounds to the even 6. Two such items
    // give 6 + 6 = 12, whereas rounding the sum would give 13, the result of the single 10 % item
    // 2.
    m.SetAttack(130);
    struct Case {
        std::vector<int> ids;
        SummonOrigin origin;
        int extraAttack;
        int attack, hp, defense, resistance;
    };
    // Item 4 adds its skill value of 15 as plain points to defence and resistance, not as a share:
    // the monster's own defence is only 5. The extra attack joins the base before the share is
    // taken, 130 + 50 = 180, and is not itself part of the bonus.
    const Case cases[] = {
        {{}, SummonOrigin::None, 0, 0, 0, 0, 0},
        {{1, 1}, SummonOrigin::None, 0, 12, 0, 0, 0},  // round(6.5) twice
        {{2}, SummonOrigin::None, 0, 13, 0, 0, 0},
        {{3}, SummonOrigin::None, 50, 18, 11, 0, 0},  // ATK_HP_UP: 0.1 x 180, 0.1 x 108
        {{4}, SummonOrigin::None, 0, 0, 0, 15, 15},
        {{5}, SummonOrigin::None, 0, 0, 0, 0, 0},  // a hero item on another origin
        {{5}, SummonOrigin::Hero, 0, 13, 0, 0, 0},
        {{7, 11, 99}, SummonOrigin::None, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<PlayerEquipItem> list;
        for (int id : c.ids) list.emplace_back(id, 1);
        // The items are built at level 1, so their skill values are the starting ones.
        MonsterStat stat(m, list, c.origin, c.extraAttack, 0);
        EXPECT_EQ(stat.GetAttackBonus(), c.attack) << c.ids.size();
        EXPECT_EQ(stat.GetHpBonus(), c.hp);
        EXPECT_EQ(stat.GetDefenseBonus(), c.defense);
        EXPECT_EQ(stat.GetResistanceBonus(), c.resistance);
        // The unknown skill type does not read as SPLASH_REDUCE.
        EXPECT_FLOAT_EQ(stat.GetSplashReduce(), 0.0f);
    }
}

class MonsterRecordsTest : public PlayerDataTest {};

TEST_F(MonsterRecordsTest, EvolveNeedsTheCapAndANextEvolutionRow) {
    // The arguments are uid, monster id, level, evolutions and extra levels. Level 49 is one short
    // of the cap of 50, so the first Evolve must refuse and leave the level alone.
    MonsterSaveEntry entry(11, "m_atk", 49, 0, 0);
    EXPECT_FALSE(entry.Evolve());
    EXPECT_EQ(entry.GetLevel(), 49);
    entry.LevelUp();
    EXPECT_TRUE(entry.CanEvolve());
    EXPECT_TRUE(entry.Evolve());
    EXPECT_EQ(entry.GetEvolutionCount(), 1);
    // Evolving starts the level again at 1.
    EXPECT_EQ(entry.GetLevel(), 1);
    // The entry's monster was rebuilt with the new evolution count, so it reports the cap of 60
    // and not the old 50.
    EXPECT_EQ(entry.GetOwnedMonster()->GetMaxLevel(), 60);

    // m_def has no evolution rows: at its cap it cannot evolve, and nothing changes.
    MonsterSaveEntry plain(12, "m_def", 50, 0, 0);
    EXPECT_FALSE(plain.CanEvolve());
    EXPECT_FALSE(plain.Evolve());
    EXPECT_EQ(plain.GetEvolutionCount(), 0);
    EXPECT_EQ(plain.GetLevel(), 50);
    // Past the last row of m_atk: no evolution 4.
    MonsterSaveEntry last(13, "m_atk", 110, 3, 0);
    EXPECT_FALSE(last.Evolve());
    EXPECT_EQ(last.GetEvolutionCount(), 3);
}

TEST_F(MonsterRecordsTest, TotalLevelAndExtraLevels) {
    MonsterSaveEntry entry(1, "m_atk", 5, 2, 0);
    // The sum equals the caps of the two finished stages, 50 and 60, plus the 4 levels gained
    // above level 1.
    EXPECT_EQ(entry.GetTotalLevel(), 114);  // 50 x 2 + 10 + 4
    MonsterSaveEntry capped(2, "m_atk", 5, 0, 50);
    auto before = capped.GetOwnedMonster();
    capped.AddExtraLevel();
    // Extra levels stop at 50.
    EXPECT_EQ(capped.GetAddLevel(), 50);
    EXPECT_NE(capped.GetOwnedMonster(), before);  // still rebuilt
    MonsterSaveEntry negative(3, "m_atk", 5, 0, -3);
    // -3 + 1 is still below zero and is raised to 0, so a negative saved value never lowers the
    // monster's level of 5.
    negative.AddExtraLevel();
    EXPECT_EQ(negative.GetAddLevel(), 0);
    EXPECT_EQ(negative.GetOwnedMonster()->GetLevel(), 5);

    GameFormula formula;
    std::vector<std::shared_ptr<MonsterSaveEntry>> list{std::make_shared<MonsterSaveEntry>(entry),
                                                        std::make_shared<MonsterSaveEntry>(capped)};
    // The second entry adds only 5 - 1 = 4. Its 50 extra levels do not count towards the total.
    EXPECT_EQ(formula.GetTotalUpgradeLevel(list), 114 + 4);
    // Each upgrade level is worth 1 attack and 2 HP: 118 levels give 118 and 236.
    EXPECT_EQ(formula.GetUpgradeAttackBonus(118), 118);
    EXPECT_EQ(formula.GetUpgradeHpBonus(118), 236);
}

TEST_F(MonsterRecordsTest, AnUnknownMonsterKeepsItsSavedValues) {
    const MonsterSaveEntry::DTO saved{7, "from_a_newer_build", 12, 2, 3};
    MonsterSaveEntry entry(saved);
    // An entry has no monster at all for an unknown id, while an OwnedMonster built directly from
    // such an id is an empty record. Callers of GetOwnedMonster must expect null.
    EXPECT_EQ(entry.GetOwnedMonster(), nullptr);
    EXPECT_EQ(entry.GetMonsterIndex(), 0);
    // Levels, evolutions and extra levels come back as saved, both directly and through JSON, so a
    // save with an unfamiliar monster is not damaged by loading it.
    EXPECT_EQ(entry.ToDto(), saved);
    EXPECT_EQ(eng::codec::FromJson<MonsterSaveEntry::DTO>(eng::codec::ToJson(saved)), saved);
}

TEST_F(MonsterRecordsTest, TeamSlots) {
    // 0 marks a free slot. AddUnit takes the first one, so 12 lands between 5 and 9, and a uid
    // already in the team is ignored.
    UnitSlotList team(1, {5, 0, 9});
    team.AddUnit(12);
    EXPECT_EQ(team.GetUnits(), (std::vector<std::int64_t>{5, 12, 9}));
    team.AddUnit(9);
    EXPECT_EQ(team.GetUnits(), (std::vector<std::int64_t>{5, 12, 9}));
    // Removing leaves a 0 behind instead of closing the gap, so the other units keep their
    // positions.
    team.RemoveUnit(5);
    EXPECT_EQ(team.GetUnits(), (std::vector<std::int64_t>{0, 12, 9}));
    // The hole at the front is filled first with 20, then 21 to 24 extend the list up to the limit
    // of 7 slots.
    for (std::int64_t uid = 20; !team.IsFull(); ++uid) team.AddUnit(uid);
    EXPECT_EQ(team.GetUnits(), (std::vector<std::int64_t>{20, 12, 9, 21, 22, 23, 24}));
    // A full team ignores a further unit, without an error or a replacement.
    team.AddUnit(99);
    EXPECT_EQ(team.GetUnits().size(), 7u);

    // A saved list longer than the limit is cut to its first 7 slots.
    const UnitSlotList::DTO ten{3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    UnitSlotList saved(ten);
    EXPECT_EQ(saved.ToDto(), (UnitSlotList::DTO{3, {1, 2, 3, 4, 5, 6, 7}}));

    // Each team owns its list: two teams made from one list do not share it.
    std::vector<std::int64_t> shared{1, 0};
    UnitSlotList a(1, shared), b(2, shared);
    a.AddUnit(8);
    EXPECT_EQ(b.GetUnits(), (std::vector<std::int64_t>{1, 0}));
}

TEST_F(MonsterRecordsTest, AHeroFindsTheFirstMonsterOfItsIdInTheSharedList) {
    auto monsters = std::make_shared<MonsterEntryList>();
    monsters->push_back(std::make_shared<MonsterSaveEntry>(1, "m_def", 3, 0, 0));
    monsters->push_back(std::make_shared<MonsterSaveEntry>(2, "m_atk", 3, 0, 0));
    monsters->push_back(std::make_shared<MonsterSaveEntry>(3, "m_atk", 9, 0, 0));
    // Two entries match m_atk. The first in list order wins, uid 2, even though uid 3 has the
    // higher level.
    UserDeck hero(UserDeck::DTO{77, "m_atk", true}, monsters);
    ASSERT_NE(hero.GetMonsterEntry(), nullptr);
    EXPECT_EQ(hero.GetMonsterEntry()->GetUid(), 2);
    EXPECT_EQ(hero.ToDto(), (UserDeck::DTO{77, "m_atk", true}));
    monsters.reset();  // the save model let go of its list: the hero still holds it
    EXPECT_EQ(hero.GetMonsterEntry()->GetUid(), 2);
    // Applying a record looks the monster up again. The entry found before must not stay when the
    // new id matches nothing.
    hero.ApplyDto(UserDeck::DTO{78, "m_none", false});
    EXPECT_EQ(hero.GetMonsterEntry(), nullptr);
}

TEST_F(MonsterRecordsTest, UpgradeValuesAndAnUnknownUpgradeRecordMatchesNoKind) {
    GameFormula formula;
    using GameDefine::PlayerUpgradeKind;
    struct Case {
        PlayerUpgradeKind kind;
        int level;
        float value;
    };
    // Level 0 counts as level 1, and a level beyond the table keeps the last value: SOUL_MAX at 9
    // gives the same 75 as at 3. COIN_ADD gives 0.
    for (const auto& c :
         {Case{PlayerUpgradeKind::TOWER_HP, 0, 100.0f},
          Case{PlayerUpgradeKind::TOWER_HP, 1, 100.0f},
          Case{PlayerUpgradeKind::TOWER_HP, 3, 150.0f}, Case{PlayerUpgradeKind::SOUL_MAX, 1, 40.0f},
          Case{PlayerUpgradeKind::SOUL_MAX, 3, 75.0f}, Case{PlayerUpgradeKind::SOUL_MAX, 9, 75.0f},
          Case{PlayerUpgradeKind::COIN_ADD, 4, 0.0f}}) {
        EXPECT_FLOAT_EQ(formula.GetPlayerUpgradeValue(c.kind, c.level), c.value)
            << static_cast<int>(c.kind) << " at " << c.level;
    }
    // A record of a newer build comes first; it must not read as SOUL_MAX.
    const std::vector<ItemAmount> upgrades{ItemAmount(ItemAmount::DTO{9, "SOUL_OVERDRIVE"}),
                                           ItemAmount(PlayerUpgradeKind::SOUL_MAX, 2)};
    EXPECT_EQ(GameFormula::GetUpgradeLevel(PlayerUpgradeKind::SOUL_MAX, upgrades), 2);
    // A kind absent from the list counts as level 1, not 0.
    EXPECT_EQ(GameFormula::GetUpgradeLevel(PlayerUpgradeKind::TOWER_HP, upgrades), 1);
    // Level 2 gives 55. Had the unknown record with its 9 been taken for SOUL_MAX, the result
    // would be 75.
    EXPECT_FLOAT_EQ(formula.GetPlayerUpgradeValueIn(PlayerUpgradeKind::SOUL_MAX, upgrades), 55.0f);
    const IUpgradeValueSource& source = formula;
    EXPECT_FLOAT_EQ(source.GetPlayerUpgradeValue(PlayerUpgradeKind::TOWER_HP, 2), 125.0f);
}

}  // namespace
}  // namespace Brevik
