/*
 * Turns master-data rows, saved levels and battle stats into gold, upgrade, damage, rating and PvP
 * reward numbers. Most instance methods read their tunables through Database(), and nothing is
 * cached, so a result follows the data at the time of the call. The upgrade helpers build on one
 * another: a level is looked up in the player's list, then turned into a value by the
 * PlayerUpgrade row. GetBattleRate feeds the total monster level into flat bonuses, rates the
 * monsters, then adds soul and skill shares. GetPvpReward scales a base reward by a time bonus and
 * a rating bonus.
 */
#include "battle/game_formula.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/game_util.h"
#include "platform/core/math.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

int GameFormula::LerpByLevel(int level, int maxLevel, int from, int to) {
    return GameUtil::LerpByLevel(level, maxLevel, from, to);
}

// The pointer is borrowed, so a database passed to the constructor must outlive the formula.
// Without one the lookup is repeated at each call and follows whatever GameContext returns then.
const MasterDatabase& GameFormula::Database() const {
    return database_ ? *database_ : GameContext::MasterDatabase();
}

float GameFormula::GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind kind, int level) const {
    const auto& database = Database();
    const auto row = database.GetPlayerUpgrade(kind);
    if (!row) return 0.0f;
    // Levels count from 1 and list entries from 0. Without the lower bound, level 0 would become
    // -1, turn into a huge size_t below and pick the last entry instead of the first.
    const int i = std::max(level - 1, 0);
    if (!row->CommonTable.empty()) {
        // A row that names a missing or empty list does not fail; it drops through to the linear
        // formula at the end.
        if (const auto* list = database.CommonTablesByKey.Find(row->CommonTable);
            list && !list->empty()) {
            // With 5 entries, level 9 gives index 8, which is cut to 4. The subtraction relies on
            // the empty test above.
            const auto at = std::min(static_cast<std::size_t>(i), list->size() - 1);
            return static_cast<float>((*list)[at]->Value);
        }
    }
    // StartValue 10 and UpgradeValue 2.5 give 17.5 at level 4. The row's MaxLevel is not applied
    // here, so a higher level keeps growing.
    return row->StartValue + row->UpgradeValue * static_cast<float>(i);
}

float GameFormula::GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind kind,
                                           const std::vector<ItemAmount>& upgrades) const {
    return GetPlayerUpgradeValue(kind, GetUpgradeLevel(kind, upgrades));
}

int GameFormula::GetUpgradeLevel(GameDefine::PlayerUpgradeKind kind,
                                 const std::vector<ItemAmount>& upgrades) {
    // The first match wins, so a later duplicate of the same kind has no effect.
    for (const auto& upgrade : upgrades)
        if (upgrade.IsKind(kind)) return upgrade.GetLevel();
    return 1;
}

int GameFormula::GetTotalUpgradeLevel(
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& monsters) const {
    const int cap =
        Database().GetCommonInt(GameDefine::CommonValueKey::MAX_TOTAL_UPGRADE_LEVEL, 10000);
    // Summed in 64 bits so that many large levels cannot overflow before the clamp.
    std::int64_t total = 0;
    for (const auto& entry : monsters)
        if (entry) total += entry->GetTotalLevel();
    // The upper bound is raised to at least 0 because std::clamp needs ordered bounds; a negative
    // cap therefore gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(total, 0, std::max(cap, 0)));
}

int GameFormula::GetUpgradeAttackBonus(int totalLevel) const {
    const float factor =
        Database().GetCommonFloat(GameDefine::CommonValueKey::UPGRADE_LEVEL_ATK_BONUS_FACTOR, 1.0f);
    return RoundToInt(factor * static_cast<float>(totalLevel));
}

int GameFormula::GetUpgradeHpBonus(int totalLevel) const {
    const float factor =
        Database().GetCommonFloat(GameDefine::CommonValueKey::UPGRADE_LEVEL_HP_BONUS_FACTOR, 2.0f);
    return RoundToInt(factor * static_cast<float>(totalLevel));
}

int GameFormula::GetStageGold(float rate, bool roundToTens) const {
    const auto& database = Database();
    const auto& user = GameContext::UserDataManager().GetUserData();
    int mapNumber = user.GetLastMap();
    int stage = user.GetLastStage();

    auto map = database.GetMap(mapNumber, GameDefine::MapKind::Story);
    // Only the map steps back here and the stage stays as saved. If it is past the end of this
    // map's group, LerpByLevel clamps it, which gives GoldMax.
    if (!map) map = database.GetMap(mapNumber - 1, GameDefine::MapKind::Story);
    if (!map) {
        if (mapNumber <= 0) {
            map = database.GetMap(1, GameDefine::MapKind::Story);
        } else {
            auto story = database.GetMapsOfKind(GameDefine::MapKind::Story);
            if (!story.empty()) {
                // This takes the last element of the list, so the choice depends on the order
                // GetMapsOfKind returns.
                map = story.back();
                const auto* groups = database.StageGroupsById.Find(map->StageGroupId);
                stage = groups ? static_cast<int>(groups->size()) : 1;
            }
        }
    }
    if (!map) return 0;

    const auto* groups = database.StageGroupsById.Find(map->StageGroupId);
    // A map without a stage group counts as one stage, for which LerpByLevel returns GoldMin.
    const int stages = groups ? static_cast<int>(groups->size()) : 1;
    // The interpolation is already a whole number before the rate applies. Gold 100 to 200 at
    // stage 3 of 5 is 150; a rate of 1.5 makes 225, and roundToTens cuts that to 220.
    const double gold =
        LerpByLevel(stage, stages, map->GoldMin, map->GoldMax) * static_cast<double>(rate);
    int coins = static_cast<int>(std::nearbyint(gold));  // the default rounding: halves to even
    if (roundToTens) coins -= coins % 10;
    return coins;
}

}  // namespace Brevik

#include "battle/soul_system.h"
#include "battle_view/go_monster.h"
#include "foundation/util/game_util.h"
#include "player/monster_stat.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"
#include "player/pvp_difficulty_state.h"
#include "player/treasure_progress.h"

namespace Brevik {

int GameFormula::GetDamageTaken(GameDefine::AttackRangeType range, GameDefine::DamageType type,
                                int damage, const GoMonster& target) {
    using GameDefine::PassiveKind;
    using Range = GameDefine::AttackRangeType;
    using Type = GameDefine::DamageType;
    // A type that is neither physical nor magic gets defence 0, so its damage passes this step
    // unchanged and later skips the type reduction too.
    const int a = type == Type::PHYSICAL ? target.Def() : type == Type::MAGIC ? target.Res() : 0;
    // Defence divides rather than subtracts: 200 damage against 100 defence becomes 100. This is
    // the same curve as GetDefenceFactor, written out here, so the two must be changed together.
    const int base = RoundToInt(100.0f / static_cast<float>(a + 100) * static_cast<float>(damage));
    const auto& equip = target.monsterEquip();
    const auto& passive = target.passive();
    float r = 0.0f;
    switch (range) {
        case Range::MELEE:
            // Equipment values are added as fractions while passive values are percentages: a
            // passive value of 15 adds 0.15. The other reductions below mix the two units in the
            // same way.
            r = equip.GetMeleeDamageReduce() +
                0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::MeleeReduce));
            break;
        case Range::RANGE:
            r = equip.GetRangeDamageReduce() +
                0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::RangeReduce));
            break;
        case Range::SPLASH:
            r = equip.GetSplashReduce() +
                0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::SplashReduce));
            break;
    }
    if (type == Type::PHYSICAL || type == Type::MAGIC) {
        const float t =
            type == Type::PHYSICAL
                ? equip.GetPhysicalDamageReduce() +
                      0.01f *
                          static_cast<float>(passive.GetValueOfKind(PassiveKind::PhysicalReduce))
                : equip.GetMagicDamageReduce() +
                      0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::MagicRecuce));
        // When both reductions are positive, the larger counts in full and the smaller by half:
        // 0.3 and 0.2 give 0.4, not 0.5. If either is zero or negative they are simply added, so a
        // penalty is not halved.
        if (r > 0.0f && t > 0.0f)
            r = r > t ? r + 0.5f * t : 0.5f * r + t;
        else
            r = r + t;
    }
    // These two passives come on top in full, after the halving, and only when their sum is
    // positive.
    const float g =
        0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::StartDamageReduce)) +
        0.01f * static_cast<float>(passive.GetValueOfKind(PassiveKind::HpUnderDamageReduce));
    if (g > 0.0f) r += g;
    // At most 80% is taken off, and a negative total counts as 0, so reductions cannot raise the
    // damage above base.
    const float rate = std::clamp(r, 0.0f, 0.8f);
    // Rounding the cut down favours the attacker: base 7 at rate 0.4 cuts 2, not 2.8, and 5 gets
    // through.
    const int cut = static_cast<int>(std::floor(rate * static_cast<float>(base)));
    // The upper bound is kept at 0 or more for std::clamp, so a negative base yields 0.
    return std::clamp(base - cut, 0, std::max(base, 0));
}

float GameFormula::GetDefenceFactor(int value) {
    // Expects a value above -100, where the divisor stays positive. 0 gives 1, 100 gives 0.5 and
    // 300 gives 0.25.
    return 100.0f / static_cast<float>(value + 100);
}

int GameFormula::GetPlayerUpgradePrice(const AutoGenerated::DB::PlayerUpgrade& row,
                                       int level) const {
    return Database().GetPrice(row.PriceTable, level);
}

int GameFormula::GetCreateMax(const std::vector<ItemAmount>& upgrades) const {
    // The cast drops any fraction, so 12.9 allows 12.
    return static_cast<int>(
        GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind::CREATE_MAX, upgrades));
}

float GameFormula::GetCreateTime(const std::vector<ItemAmount>& upgrades) const {
    return GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind::CREATE_TIME, upgrades);
}

int GameFormula::GetBattleRate(const std::vector<std::shared_ptr<MonsterSaveEntry>>& monsters,
                               const std::vector<ItemAmount>& upgrades,
                               const std::vector<TreasureProgress>& /*treasures*/,
                               const std::vector<PlayerEquipItem>& equipment) const {
    using K = GameDefine::PlayerUpgradeKind;
    const auto& db = Database();
    // The total covers the whole list, including monsters the loop below leaves out of the rating.
    const int n = GetTotalUpgradeLevel(monsters);
    const int attackBonus = GetUpgradeAttackBonus(n);
    const int hpBonus = GetUpgradeHpBonus(n);
    const float evRate = db.GetCommonFloat(GameDefine::CommonValueKey::BATTLE_RATE_EV_RATE, 0.1f);
    const auto soulRows = db.GetSoulList();
    const int soulMaxLevel = GetUpgradeLevel(K::SOUL_MAX, upgrades);
    std::vector<int> ratings;
    for (const auto& entry : monsters) {
        if (!entry || !entry->GetOwnedMonster()) continue;
        const OwnedMonster& m = *entry->GetOwnedMonster();
        // A monster too costly for the soul limit at this SOUL_MAX level gets no rating, though
        // its levels still raised the bonuses above.
        if (!GameUtil::IsCostWithinSoulMax(soulRows, m.GetCost(), soulMaxLevel)) continue;
        const MonsterStat stat(m, equipment, GameDefine::SummonOrigin::BoardStart, attackBonus,
                               hpBonus);
        // A speed rate of 0 or less is replaced by 100, which also keeps the division below from
        // hitting zero.
        const float speed = static_cast<float>(m.GetSpeedRate() > 0 ? m.GetSpeedRate() : 100);
        const float value =
            (0.001f / speed *
                 static_cast<float>(m.GetAttack() + attackBonus + stat.GetAttackBonus()) +
             static_cast<float>(m.GetHp() + hpBonus + stat.GetHpBonus()) * 0.5f) *
            (evRate * static_cast<float>(m.GetEvolutionCount()) + 1.0f);
        ratings.push_back(RoundToInt(value));
    }
    // Highest first, so that the resize below drops the weakest ratings.
    std::sort(ratings.begin(), ratings.end(), std::greater<>());
    const int keep = db.GetCommonInt(GameDefine::CommonValueKey::BATTLE_RATE_MONSTER_COUNT, 5);
    // A negative count would wrap to a huge size_t, so it becomes 0, which empties the list and
    // leaves the average at 0.
    if (static_cast<int>(ratings.size()) > keep)
        ratings.resize(static_cast<std::size_t>(std::max(keep, 0)));
    float average = 0.0f;
    if (!ratings.empty()) {
        double sum = 0;
        for (int r : ratings) sum += r;
        // The divisor is the number kept, not the configured count. Ratings 100, 90 and 80 average
        // 90; a fourth monster rated 50 lowers that to 80.
        average = static_cast<float>(sum / static_cast<double>(ratings.size()));
    }
    auto maxLevel = [&](K kind) {
        const auto row = db.GetPlayerUpgrade(kind);
        return row ? row->MaxLevel : 1;
    };
    // Progress runs from 2, both upgrades at level 1, to the sum of their maximum levels. With
    // maxima of 10 each and levels 5 and 6 it is 9 / 18 = 0.5.
    const float p = eng::Mathf::InverseLerp(
        2.0f, static_cast<float>(maxLevel(K::SOUL_SPEED) + maxLevel(K::SOUL_MAX)),
        static_cast<float>(GetUpgradeLevel(K::SOUL_SPEED, upgrades) + soulMaxLevel));
    const float soul = db.GetCommonFloat(GameDefine::CommonValueKey::BATTLE_RATE_SOUL, 0.5f);
    // At the default 0.5, a progress of 0.5 multiplies the average by 1.25, so 200 becomes 250.
    const int h = RoundToInt(average * (soul * p + 1.0f));
    const float skill =
        db.GetCommonFloat(GameDefine::CommonValueKey::BATTLE_RATE_BATTLE_SKILL, 5.0f);
    // The kill-soul upgrade counts twice. An absent upgrade counts as level 1, so a player with
    // none of the three still gets 5 x 4 = 20 at the default factor.
    const int l = RoundToInt(
        skill * static_cast<float>(2 * GetUpgradeLevel(K::MONSTER_KILL_SOUL_UP, upgrades) +
                                   GetUpgradeLevel(K::MONSTER_COOLTIME, upgrades) +
                                   GetUpgradeLevel(K::CR_MONDIE, upgrades)));
    // The rating never falls below 1, even without a single rated monster.
    return h + l < 2 ? 1 : h + l;
}

int GameFormula::GetPvpBaseReward(GameDefine::PvpDifficultyLevel difficulty, bool win) const {
    const auto state = Database().GetPvpDifficulty(difficulty);
    // Without a row for the difficulty a win still pays 400 and a loss nothing.
    if (!state) return win ? 400 : 0;
    return win ? state->GetWinScore() : state->GetLoseScore();
}

float GameFormula::GetPvpTimeBonus(float battleTime, bool win) const {
    const auto& db = Database();
    const float maxRate = db.GetCommonFloat(GameDefine::CommonValueKey::PVP_BONUS_MAX_RATE, 0.2f);
    // The bounds run backwards so that a faster win earns more: 120 s gives 0, 15 s the full rate,
    // and 67.5 s half of it, 0.1 by default.
    if (win)
        return eng::Mathf::Lerp(0.0f, maxRate, eng::Mathf::InverseLerp(120.0f, 15.0f, battleTime));
    const float from =
        static_cast<float>(db.GetCommonInt(GameDefine::CommonValueKey::PVP_TIME_MIN, 20));
    const float to =
        static_cast<float>(db.GetCommonInt(GameDefine::CommonValueKey::PVP_TIME_MAX, 300));
    // A loss is rewarded for holding out instead: with the default bounds 160 s lies halfway
    // between 20 and 300 and gives 0.1.
    return eng::Mathf::Lerp(0.0f, maxRate, eng::Mathf::InverseLerp(from, to, battleTime));
}

float GameFormula::GetPvpBattleRateBonus(int battleRate) const {
    const auto& db = Database();
    const float bonus = db.GetCommonFloat(GameDefine::CommonValueKey::PVP_BONUS_BATTLE_RATE, 0.4f);
    const float check = static_cast<float>(
        db.GetCommonInt(GameDefine::CommonValueKey::PVP_BONUS_BATTLE_RATE_CHECK_MAX, 30000));
    // With the defaults, a battle rate of 15000 is half of 30000 and gives half of 0.4, so 0.2.
    return eng::Mathf::Lerp(0.0f, bonus,
                            eng::Mathf::InverseLerp(0.0f, check, static_cast<float>(battleRate)));
}

int GameFormula::GetPvpReward(bool win, GameDefine::PvpDifficultyLevel difficulty, int, int, int,
                              int, float battleTime, int battleRate) const {
    // The two bonuses are added to 1 before multiplying, not compounded: base 400 with bonuses of
    // 0.1 and 0.2 pays 520. A base of 0 stays 0 whatever the bonuses.
    return RoundToInt(
        (GetPvpTimeBonus(battleTime, win) + 1.0f + GetPvpBattleRateBonus(battleRate)) *
        static_cast<float>(GetPvpBaseReward(difficulty, win)));
}

float GameFormula::GetPvpRatioBonus(int whole, int part, bool win) const {
    // Returning early for an empty whole also avoids dividing by zero below.
    if (part == 0 || !win || whole == 0) return 0.0f;
    const float maxRate =
        Database().GetCommonFloat(GameDefine::CommonValueKey::PVP_BONUS_MAX_RATE, 0.2f);
    return eng::Mathf::Lerp(0.0f, maxRate, static_cast<float>(part) / static_cast<float>(whole));
}

float GameFormula::GetPvpRemainBonus(int whole, int remaining) const {
    const float maxRate =
        Database().GetCommonFloat(GameDefine::CommonValueKey::PVP_BONUS_MAX_RATE, 0.2f);
    // Nothing remaining earns the full rate, and so does an empty whole, the opposite of
    // GetPvpRatioBonus. By default 50 left of 200 gives 0.15.
    if (remaining == 0 || whole == 0) return maxRate;
    return eng::Mathf::Lerp(0.0f, maxRate,
                            1.0f - static_cast<float>(remaining) / static_cast<float>(whole));
}

}  // namespace Brevik
