/*
 * Builds the stage list in one pass over the story maps: a view per map, with a priced cell per
 * stage marked from the player's last map and stage. The same shared view is handed to both output
 * lists. A map whose stage group is not found still gets a view, with no cells.
 */
#include "player/stage_list_cells.h"

#include <algorithm>

#include "player/game_math.h"
#include "player/treasure_progress.h"

namespace Brevik {

StageListCells BuildStageListCells(const MasterDatabase& database, int lastMap, int lastStage,
                                   const TreasureLookup& treasures) {
    StageListCells out;
    for (const auto& map : database.GetMapsOfKind(GameDefine::MapType::Story)) {
        auto view = std::make_shared<StageMapView>();
        view->mapId = map->MapId;
        view->treasure = database.GetTreasure(map->MapId);
        const TreasureProgress* record = treasures ? treasures(map->MapId) : nullptr;
        if (const auto* groups = database.StageGroupsById.Find(map->StageGroupId)) {
            for (const auto& group : *groups) {
                StageGroupView cell;
                cell.mapId = map->MapId;
                cell.stageId = group->stage_id;
                cell.group = group;
                const float t = std::clamp(group->CostRate, 0.0f, 1.0f);
                const auto min = static_cast<float>(map->CostMin);
                // Linear between the map's two costs: CostMin 10, CostMax 20 and a rate of 0.5
                // give 15. The clamp above keeps the price between the two.
                cell.cost = RoundToInt(min + (static_cast<float>(map->CostMax) - min) * t);
                if (record) {
                    const int stars = std::clamp(record->GetStageStars(group->stage_id), 0, 3);
                    cell.treasureGrade = static_cast<TreasureGrade>(stars);
                }
                // With last map 3 and last stage 5, stage 6 of map 3 is locked, stage 4 is
                // cleared, and stage 5 is neither.
                cell.locked =
                    map->MapId > lastMap || (map->MapId == lastMap && group->stage_id > lastStage);
                cell.cleared =
                    map->MapId < lastMap || (map->MapId == lastMap && group->stage_id < lastStage);
                view->cells.push_back(std::move(cell));
            }
        }
        out.items.push_back(StageListCarouselItemData{view, view->mapId, view->treasure});
        out.maps.push_back(std::move(view));
    }
    return out;
}

}  // namespace Brevik
