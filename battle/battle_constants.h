#pragma once
// The game constants a battle reads, taken once when the battle is built (never per hit or
// frame), with their defaults.
namespace Brevik {

class MasterDatabase;

struct BattleConstants {
    float healCustomAddFactor = 10.0f;
    float skillDelayReduceRate = 1.0f;
    int bossModeAiChangeTime = 20;
    float bossModeChangeDistance = 200.0f;
    float bossModeAtkRate = 5.0f;
    float bossModeHpRate = 50.0f;
    int bossModeAtkBonus = 300;
    int bossModeHpBonus = 2500;
    float bossBattleScale = 2.0f;
    float monsterKillSoulGetRate = 0.5f;
    float pvpMonsterHpRate = 2.0f;
    float pongBackPower = 120.0f;
    float pongBackTime = 0.4f;
    int bossStatusLimitCount = 10;
    float bossStatusIgnoreTime = 5.0f;

    static BattleConstants Read(const MasterDatabase& database);
};

}  // namespace Brevik
