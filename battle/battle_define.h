#pragma once
// The battle's own GameDefine enumerations (the data files do not name them).
namespace GameDefine {

enum class AttackRangeType : int { MELEE = 0, RANGE = 1, SPLASH = 2 };
enum class Direction : int { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
enum class BattleMode : int { NORMAL = 0, PVP = 1, BOSS = 2, DEFENCE = 3, DUNGEON = 4 };
enum class PlayerSkillKind : int {
    ALL_SUMMON = 0,
    HERO_SUMMON = 1,
    FROZEN = 2,
    RECOVERY_HEAL = 3,
    TORNADO = 4
};

}  // namespace GameDefine
