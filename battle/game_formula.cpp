#include "battle/game_formula.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/game_context.h"
#include "data/master_database.h"
#include "foundation/util/game_util.h"
#include "player/game_math.h"
#include "player/monster_save_entry.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

int GameFormula::LerpByLevel(int level, int maxLevel, int from, int to) {
    return GameUtil::LerpByLevel(level, maxLevel, from, to);
}

const MasterDatabase& GameFormula::Database() const {
    return database_ ? *database_ : GameContext::MasterDatabase();
}

float GameFormula::GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind kind, int level) const {
    const auto& database = Database();
    const auto row = database.GetPlayerUpgrade(kind);
    if (!row) return 0.0f;
    const int i = std::max(level - 1, 0);
    if (!row->CommonTable.empty()) {
        if (const auto* list = database.CommonTablesByKey.Find(row->CommonTable);
            list && !list->empty()) {
            const auto at = std::min(static_cast<std::size_t>(i), list->size() - 1);
            return static_cast<float>((*list)[at]->Value);
        }
    }
    return row->StartValue + row->UpgradeValue * static_cast<float>(i);
}

float GameFormula::GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind kind,
                                           const std::vector<ItemAmount>& upgrades) const {
    return GetPlayerUpgradeValue(kind, GetUpgradeLevel(kind, upgrades));
}

int GameFormula::GetUpgradeLevel(GameDefine::PlayerUpgradeKind kind,
                                 const std::vector<ItemAmount>& upgrades) {
    for (const auto& upgrade : upgrades)
        if (upgrade.IsKind(kind)) return upgrade.GetLevel();
    return 1;
}

int GameFormula::GetTotalUpgradeLevel(
    const std::vector<std::shared_ptr<MonsterSaveEntry>>& monsters) const {
    const int cap =
        Database().GetCommonInt(GameDefine::CommonValueKey::MAX_TOTAL_UPGRADE_LEVEL, 10000);
    std::int64_t total = 0;
    for (const auto& entry : monsters)
        if (entry) total += entry->GetTotalLevel();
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
    if (!map) map = database.GetMap(mapNumber - 1, GameDefine::MapKind::Story);
    if (!map) {
        if (mapNumber <= 0) {
            map = database.GetMap(1, GameDefine::MapKind::Story);
        } else {
            auto story = database.GetMapsOfKind(GameDefine::MapKind::Story);
            if (!story.empty()) {
                map = story.back();
                const auto* groups = database.StageGroupsById.Find(map->StageGroupId);
                stage = groups ? static_cast<int>(groups->size()) : 1;
            }
        }
    }
    if (!map) return 0;

    const auto* groups = database.StageGroupsById.Find(map->StageGroupId);
    const int stages = groups ? static_cast<int>(groups->size()) : 1;
    const double gold =
        LerpByLevel(stage, stages, map->GoldMin, map->GoldMax) * static_cast<double>(rate);
    int coins = static_cast<int>(std::nearbyint(gold));  // the default rounding: halves to even
    if (roundToTens) coins -= coins % 10;
    return coins;
}

}  // namespace Brevik
