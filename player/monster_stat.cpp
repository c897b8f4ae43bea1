/*
 * Adds up what a list of equipment gives one monster. The constructor reads the monster's base
 * figures, lets each applicable item add to running totals according to its skill type, and stores
 * the totals in the masked members at the end. Percentages are taken from the base figures and not
 * from the running totals, so items add up without compounding.
 */
#include "player/monster_stat.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "player/game_math.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

namespace {

// Equipment bonuses add up in a wide sum and saturate when stored.
int Saturated(std::int64_t sum) {
    // Clamps while the value is still 64 bits wide; narrowing first would wrap a large sum into an
    // unrelated number.
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

bool MonsterStat::IsApplicableEquipment(const PlayerEquipItem& item, const OwnedMonster& monster,
                                        GameDefine::SummonOrigin origin) {
    return item.AppliesTo(monster, origin);
}

MonsterStat::MonsterStat(const OwnedMonster& monster, const std::vector<PlayerEquipItem>& equipment,
                         GameDefine::SummonOrigin origin, int extraAttack, int extraHp) {
    using GameDefine::EquipSkillType;
    // Widened before adding so that the sum cannot overflow int. The extra amount enlarges the
    // base that percentage items work on but is not itself part of the bonus. A float holds whole
    // numbers exactly only up to 16,777,216.
    const float attack = static_cast<float>(std::int64_t{monster.GetAttack()} + extraAttack);
    const float hp = static_cast<float>(std::int64_t{monster.GetHp()} + extraHp);
    const float interval = static_cast<float>(monster.GetAttackSpeed());
    const float moveSpeed = static_cast<float>(monster.GetMoveSpeed());
    const float range = monster.GetAttackRange();

    std::int64_t attackBonus = 0, defense = 0, hpBonus = 0, resistance = 0, attackSpeed = 0,
                 move = 0;
    float melee = 0, ranged = 0, splash = 0, physical = 0, magic = 0, rangeBonus = 0, cool = 0;
    for (const auto& item : equipment) {
        // Entries are not checked for duplicates: an item listed twice counts twice.
        if (!IsApplicableEquipment(item, monster, origin)) continue;
        const int v = item.GetSkillValue();
        // Per mille to fraction: a skill value of 50 becomes 0.05.
        const float rate = static_cast<float>(v) * 0.001f;
        switch (item.GetSkillType()) {
            case EquipSkillType::SPLASH_REDUCE:
                // Reductions are summed as fractions with no limit applied here: items of 100 and
                // 150 give 0.25.
                splash += rate;
                break;
            case EquipSkillType::ATTACK_UP:
                // Rounding per item can differ from rounding the total: two items of 50 on an
                // attack of 333 add 17 each, 34 in all, while 10% of 333 would round to 33.
                attackBonus += RoundToInt(rate * attack);
                break;
            case EquipSkillType::HP_UP:
                hpBonus += RoundToInt(rate * hp);
                break;
            case EquipSkillType::DEF_UP:
                defense += v;
                break;
            case EquipSkillType::ATTACK_SPEED_UP:
                // A positive skill value gives a positive amount although it shortens the
                // interval: 100 on an interval of 1500 adds 150.
                attackSpeed += RoundToInt(rate * interval);
                break;
            case EquipSkillType::RES_UP:
                resistance += v;
                break;
            case EquipSkillType::RANGE_DAMAGE_REDUCE:
                ranged += rate;
                break;
            case EquipSkillType::MELEE_DAMAGE_REDUCE:
                melee += rate;
                break;
            case EquipSkillType::MAGIC_DAMAGE_REDUCE:
                magic += rate;
                break;
            case EquipSkillType::PHYSICAL_DAMAGE_REDUCE:
                physical += rate;
                break;
            // This type, like COST_REDUCE below, changes none of the totals collected here.
            case EquipSkillType::FROZEN_UP:
                break;
            case EquipSkillType::RANGE_UP:
                // Kept as a fraction, unlike the attack and health bonuses: a range of 2.5 with a
                // value of 100 adds 0.25.
                rangeBonus += range * rate;
                break;
            case EquipSkillType::MOVE_SPEED_UP:
                move += RoundToInt(rate * moveSpeed);
                break;
            case EquipSkillType::ATK_HP_UP:
                // One skill value is applied to both bases, and each result is rounded on its own.
                attackBonus += RoundToInt(rate * attack);
                hpBonus += RoundToInt(rate * hp);
                break;
            case EquipSkillType::DEF_RES_UP:
                defense += v;
                resistance += v;
                break;
            case EquipSkillType::COST_REDUCE:
                break;
            case EquipSkillType::COOLTIME_REDUCE:
                cool += rate;
                break;
        }
    }
    // Integer totals are narrowed here, once all items are in; the float totals are stored as
    // summed.
    attack_.Set(Saturated(attackBonus));
    defense_.Set(Saturated(defense));
    hp_.Set(Saturated(hpBonus));
    meleeReduce_.Set(melee);
    rangeReduce_.Set(ranged);
    splashReduce_.Set(splash);
    physicalReduce_.Set(physical);
    magicReduce_.Set(magic);
    resistance_.Set(Saturated(resistance));
    attackSpeed_.Set(Saturated(attackSpeed));
    moveSpeed_.Set(Saturated(move));
    range_.Set(rangeBonus);
    coolTimeReduce_.Set(cool);
}

}  // namespace Brevik
