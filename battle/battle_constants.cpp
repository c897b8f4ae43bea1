#include "battle/battle_constants.h"

#include "data/master_database.h"

namespace Brevik {

BattleConstants BattleConstants::Read(const MasterDatabase& db) {
    using K = GameDefine::CommonValueKey;
    BattleConstants c;
    c.healCustomAddFactor = db.GetCommonFloat(K::HEAL_CUSTOM_ADD_FACTOR, c.healCustomAddFactor);
    c.skillDelayReduceRate =
        db.GetCommonFloat(K::MONSTER_SKILL_DELAY_REDUCE_RATE, c.skillDelayReduceRate);
    c.bossModeAiChangeTime = db.GetCommonInt(K::BOSS_MODE_AI_CHANGE_TIME, c.bossModeAiChangeTime);
    c.bossModeChangeDistance =
        db.GetCommonFloat(K::BOSS_MODE_CHANGE_DISTANCE, c.bossModeChangeDistance);
    c.bossModeAtkRate = db.GetCommonFloat(K::BOSS_MODE_ATK_RATE, c.bossModeAtkRate);
    c.bossModeHpRate = db.GetCommonFloat(K::BOSS_MODE_HP_RATE, c.bossModeHpRate);
    c.bossModeAtkBonus = db.GetCommonInt(K::BOSS_MODE_ATK_BONUS, c.bossModeAtkBonus);
    c.bossModeHpBonus = db.GetCommonInt(K::BOSS_MODE_HP_BONUS, c.bossModeHpBonus);
    c.bossBattleScale = db.GetCommonFloat(K::BOSS_BATTLE_SCALE, c.bossBattleScale);
    return c;
}

}  // namespace Brevik
