#include "battle/game_formula.h"

#include <algorithm>
#include <cmath>

#include "data/game_context.h"
#include "data/master_database.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

int GameFormula::LerpByLevel(int level, int maxLevel, int from, int to) {
    double p = 0.0;
    if (maxLevel > 1)
        p = std::clamp(static_cast<double>(level - 1) / static_cast<double>(maxLevel - 1), 0.0,
                       1.0);
    return static_cast<int>(std::floor(from + (to - from) * p));
}

int GameFormula::GetStageGold(float rate, bool roundToTens) const {
    const auto& database = GameContext::MasterDatabase();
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
