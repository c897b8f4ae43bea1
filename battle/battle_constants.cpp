/*
 * Copies the battle's tuning values out of the master database into a plain struct, so the battle
 * can read them later without a lookup. The database is needed just for the duration of the call.
 */
#include "battle/battle_constants.h"

#include "data/master_database.h"

namespace Brevik {

BattleConstants BattleConstants::Read(const MasterDatabase& db) {
    using K = GameDefine::CommonValueKey;
    // A fresh object carries the defaults from the struct, and each field passes its own value as
    // the fallback: bossModeAtkRate hands over 5.0. A changed default therefore needs an edit in
    // the struct alone.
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
    c.monsterKillSoulGetRate =
        db.GetCommonFloat(K::MONSTERKILL_SOUL_GET_RATE, c.monsterKillSoulGetRate);
    c.pvpMonsterHpRate = db.GetCommonFloat(K::PVP_MONSTER_HP_RATE, c.pvpMonsterHpRate);
    c.pongBackPower = db.GetCommonFloat(K::PONG_BACK_POWER, c.pongBackPower);
    // The getter has to match the field's type: through the int getter this 0.4 fallback would
    // turn into 0.
    c.pongBackTime = db.GetCommonFloat(K::PONG_BACK_TIME, c.pongBackTime);
    c.bossStatusLimitCount = db.GetCommonInt(K::BOSS_STATUS_LIMIT_COUNT, c.bossStatusLimitCount);
    c.bossStatusIgnoreTime = db.GetCommonFloat(K::BOSS_STATUS_IGNORE_TIME, c.bossStatusIgnoreTime);
    return c;
}

}  // namespace Brevik
