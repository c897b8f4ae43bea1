#pragma once
// MonsterStat: what the player's equipment adds to (or takes from) one monster summoned in
// a given way. Computed once in the constructor from the items that apply to the monster
// and origin, then only read. Percentage items are per mille of the monster's value, each
// rounded (halves to even) before it is summed; DEF_UP, RES_UP and DEF_RES_UP are flat.
#include <vector>

#include "data/game_define.h"
#include "platform/protect/masked.h"

namespace Brevik {

class OwnedMonster;
class PlayerEquipItem;

class MonsterStat {
  public:
    MonsterStat() = default;
    MonsterStat(const OwnedMonster& monster, const std::vector<PlayerEquipItem>& equipment,
                GameDefine::SummonOrigin origin, int extraAttack, int extraHp);

    static bool IsApplicableEquipment(const PlayerEquipItem& item, const OwnedMonster& monster,
                                      GameDefine::SummonOrigin origin);

    int GetAttackBonus() const { return attack_.Get(); }
    void SetAttackBonus(int value) { attack_.Set(value); }
    int GetDefenseBonus() const { return defense_.Get(); }
    int GetHpBonus() const { return hp_.Get(); }
    float GetMeleeDamageReduce() const { return meleeReduce_.Get(); }
    void SetMeleeDamageReduce(float value) { meleeReduce_.Set(value); }
    float GetRangeDamageReduce() const { return rangeReduce_.Get(); }
    float GetSplashReduce() const { return splashReduce_.Get(); }
    float GetPhysicalDamageReduce() const { return physicalReduce_.Get(); }
    float GetMagicDamageReduce() const { return magicReduce_.Get(); }
    int GetResistanceBonus() const { return resistance_.Get(); }
    // Milliseconds taken off the attack interval.
    int GetAttackSpeedBonus() const { return attackSpeed_.Get(); }
    int GetMoveSpeedBonus() const { return moveSpeed_.Get(); }
    float GetRangeBonus() const { return range_.Get(); }
    float GetCooltimeReduce() const { return coolTimeReduce_.Get(); }

  private:
    eng::Masked<int> attack_;
    eng::Masked<int> defense_;
    eng::Masked<int> hp_;
    eng::Masked<float> meleeReduce_;
    eng::Masked<float> rangeReduce_;
    eng::Masked<float> splashReduce_;
    eng::Masked<float> physicalReduce_;
    eng::Masked<float> magicReduce_;
    eng::Masked<int> resistance_;
    eng::Masked<int> attackSpeed_;
    eng::Masked<int> moveSpeed_;
    eng::Masked<float> range_;
    eng::Masked<float> coolTimeReduce_;
};

}  // namespace Brevik
