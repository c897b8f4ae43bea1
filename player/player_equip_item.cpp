/*
 * Builds an equipment item from its master row and decides which monsters it affects. Setup looks
 * the row up and turns its text columns into enum values; if the row is missing or a column names
 * no value, the item still exists but is marked unusable and reported. AppliesTo then requires the
 * usable mark and every condition of the row to hold, while the value getters depend only on the
 * row and the level.
 */
#include "player/player_equip_item.h"

#include <mutex>
#include <set>
#include <string>

#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/master_database.h"
#include "platform/log/log.h"
#include "player/owned_monster.h"

namespace Brevik {

namespace {

using GameDefine::EquipSkillType;

// Each unusable id is reported once per process: items are rebuilt often.
void ReportUnusable(int equipId, const std::string& reason) {
    static std::mutex mutex;
    static std::set<int> reported;
    std::lock_guard lock(mutex);
    // The insertion doubles as the test: second is false for an id already in the set, so only the
    // first reason for an id is logged. The mutex guards the set against concurrent callers.
    if (!reported.insert(equipId).second) return;
    eng::log::Get("PlayerEquipItem")
        ->error("equipment {} adds nothing: {} (master data of another version?)", equipId, reason);
}

// Parses one text column into an enum. On failure it sets out to the enum's zero value, so the
// field is never left unset, and records the problem only if no earlier column has failed.
template <class E>
bool ParseName(const std::string& text, E& out, std::string& problem, const char* column) {
    auto value = GameDefine::TryParseEnum<E>(text);
    // Parsing alone is not enough: the result must also be a named value of the enum.
    if (value && GameDefine::IsNamedValue(*value)) {
        out = *value;
        return true;
    }
    out = static_cast<E>(0);
    if (problem.empty()) problem = std::string(column) + " '" + text + "' names no value";
    return false;
}

}  // namespace

PlayerEquipItem::PlayerEquipItem(const MasterDatabase& database, int equipId, int level) {
    Setup(database, equipId, level);
}

PlayerEquipItem::PlayerEquipItem(const MasterDatabase& database, const DTO& dto)
    : PlayerEquipItem(database, dto.id, dto.lv) {}

PlayerEquipItem::PlayerEquipItem(int equipId, int level)
    : PlayerEquipItem(GameContext::MasterDatabase(), equipId, level) {}

PlayerEquipItem::PlayerEquipItem(const DTO& dto)
    : PlayerEquipItem(GameContext::MasterDatabase(), dto) {}

void PlayerEquipItem::Setup(const MasterDatabase& database, int equipId, int level) {
    equipId_ = equipId;
    level_.Set(level);
    master_ = database.GetPlayerEquip(equipId);
    // Without a row the enum fields still get definite values, so getters and switches have
    // something to read; usable_ is what keeps the item from applying.
    if (!master_) {
        usable_ = false;
        skillType_ = EquipSkillType::SPLASH_REDUCE;
        applyMonType_ = GameDefine::MonsterTypeKind::DEFAULT;
        applyDamageType_ = GameDefine::DamageType::DEFAULT;
        customApply_ = GameDefine::EquipCustomApply::NONE;
        ReportUnusable(equipId, "the master data has no such equipment");
        return;
    }
    std::string problem;
    bool ok = ParseName(master_->SkillType, skillType_, problem, "SkillType");
    // ParseName stands left of && so that it runs even after an earlier failure; the other way
    // round, later fields would be left unassigned.
    ok = ParseName(master_->ApplyMon, applyMonType_, problem, "ApplyMon") && ok;
    ok = ParseName(master_->ApplyDamageType, applyDamageType_, problem, "ApplyDamageType") && ok;
    ok = ParseName(master_->CustomApply, customApply_, problem, "CustomApply") && ok;
    usable_ = ok;
    if (!ok) ReportUnusable(equipId, problem);
}

int PlayerEquipItem::GetSkillValue() const {
    if (!master_) return 0;
    const int level = level_.Get();
    // Levels of 0 and below count as level 1, which has no level-up share. With a base of 50 and 5
    // per level, level 4 gives 50 + 5 * 3 = 65.
    if (level <= 0) return master_->SkillValue;
    return master_->SkillValue + master_->LevelUpValue * (level - 1);
}

float PlayerEquipItem::GetDisplaySkillValue() const {
    const auto value = static_cast<float>(GetSkillValue());
    switch (skillType_) {
        case EquipSkillType::DEF_UP:
        case EquipSkillType::RES_UP:
        case EquipSkillType::DEF_RES_UP:
            return value;
        default:
            // Per mille to percent, so 65 is shown as 6.5; the flat types above are shown
            // unchanged.
            return value * 0.1f;
    }
}

bool PlayerEquipItem::IsMaxLevel() const {
    // An item without a master row never counts as being at its maximum level.
    return master_ && level_.Get() >= master_->MaxLevel;
}

bool PlayerEquipItem::AppliesTo(const OwnedMonster& monster,
                                GameDefine::SummonOrigin origin) const {
    // usable_ is tested first because the fallback values DEFAULT and NONE would otherwise match
    // any monster.
    return usable_ && MatchesMonsterClass(monster) && MatchesDamageType(monster) &&
           MatchesCustomApply(monster, origin) && MatchesCost(monster);
}

bool PlayerEquipItem::MatchesMonsterClass(const OwnedMonster& monster) const {
    // DEFAULT in the item's column means no restriction, and the damage type check below works the
    // same way.
    return applyMonType_ == GameDefine::MonsterTypeKind::DEFAULT ||
           applyMonType_ == monster.GetMonType();
}

bool PlayerEquipItem::MatchesDamageType(const OwnedMonster& monster) const {
    return applyDamageType_ == GameDefine::DamageType::DEFAULT ||
           applyDamageType_ == monster.GetDamageType();
}

bool PlayerEquipItem::MatchesCustomApply(const OwnedMonster& monster,
                                         GameDefine::SummonOrigin origin) const {
    using GameDefine::EquipCustomApply;
    using GameDefine::SummonOrigin;
    switch (customApply_) {
        case EquipCustomApply::NONE:
            return true;
        case EquipCustomApply::MANUAL_SUMMON:
            return origin == SummonOrigin::ManualBoard;
        case EquipCustomApply::BOARD_SUMMON:
            return origin == SummonOrigin::BoardStart;
        case EquipCustomApply::HERO_SUMMON:
            return origin == SummonOrigin::Hero;
        // Looks at the monster's class and ignores the origin; it holds in addition to the
        // ApplyMon condition.
        case EquipCustomApply::DEF_ALL:
            return monster.GetMonType() == GameDefine::MonsterTypeKind::DEF ||
                   monster.GetMonType() == GameDefine::MonsterTypeKind::RES;
    }
    // Reached only for a value without a case above; such an item applies to nothing.
    return false;
}

bool PlayerEquipItem::MatchesCost(const OwnedMonster& monster) const {
    if (!master_) return false;
    // Only both bounds at zero mean no cost limit. This comes before the monster's row is read, so
    // a monster without one still passes.
    if (master_->MinCost == 0 && master_->MaxCost == 0) return true;
    const auto& row = monster.GetMaster();
    if (!row) return false;
    // Both ends are included: bounds of 2 and 4 accept costs 2, 3 and 4.
    return master_->MinCost <= row->Cost && row->Cost <= master_->MaxCost;
}

}  // namespace Brevik
