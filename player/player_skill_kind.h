#pragma once
// The player's battle skills are the battle's enumeration (battle/battle_define.h); the
// player data names it only.
namespace GameDefine {

enum class PlayerSkillKind : int;

}  // namespace GameDefine
