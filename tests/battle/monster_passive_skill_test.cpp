/*
 * Builds passives from their ids alone and checks the parsed fields, which monster types each one
 * reaches and what an unknown id leaves behind.
 */
#include "battle/monster_passive_skill.h"

#include <gtest/gtest.h>

#include "player/player_fixture.h"

namespace Brevik {
namespace {

using GameDefine::MonsterTypeKind;
using GameDefine::PassiveKind;

class MonsterPassiveSkillTest : public testing::PlayerDataTest {};

TEST_F(MonsterPassiveSkillTest, RowsParseAndTargetsSelectTypes) {
    const MonsterPassiveSkill team("p_atk10");
    EXPECT_EQ(team.GetKind(), PassiveKind::AttackUp);
    EXPECT_EQ(team.GetApplyType(), MonsterPassiveSkill::PassiveApplyType::Team);
    EXPECT_EQ(team.GetValue(), 10);
    EXPECT_TRUE(team.AppliesToType(MonsterTypeKind::ATK));
    EXPECT_FALSE(team.AppliesToType(MonsterTypeKind::DEF));
    EXPECT_FALSE(team.IsStartKind());

    const MonsterPassiveSkill self("p_def5");
    EXPECT_TRUE(self.AppliesToType(MonsterTypeKind::DEF));  // Self: every type

    const MonsterPassiveSkill start("p_start");  // a Team passive with an empty target
    EXPECT_TRUE(start.IsStartKind());
    EXPECT_EQ(start.GetApplyTarget(), MonsterTypeKind::DEFAULT);
    EXPECT_TRUE(start.AppliesToType(MonsterTypeKind::BALANCE));
    EXPECT_EQ(start.GetSkillValue2(), 9);

    // An id without a row still builds an object that can be queried: no master, value 0. Its kind
    // reads as RangeAvoid, so that kind alone does not tell a found passive from a missing one;
    // GetMaster does.
    const MonsterPassiveSkill missing("no_such_passive");
    EXPECT_EQ(missing.GetMaster(), nullptr);
    EXPECT_EQ(missing.GetKind(), PassiveKind::RangeAvoid);
    EXPECT_EQ(missing.GetValue(), 0);
}

}  // namespace
}  // namespace Brevik
