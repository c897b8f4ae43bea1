#include "battle/stage_group_progress.h"

#include <utility>

#include "battle/game_formula.h"
#include "data/game_context.h"

namespace Brevik {

StageGroupProgress::StageGroupProgress(const MasterDatabase& database, int mapNumber, int stage,
                                       GameDefine::MapType kind)
    : map_(database, mapNumber, kind), stage_(stage) {
    Build();
}

StageGroupProgress::StageGroupProgress(MapIndex map, int stage)
    : map_(std::move(map)), stage_(stage) {
    Build();
}

StageGroupProgress::StageGroupProgress(int mapNumber, int stage, GameDefine::MapType kind)
    : StageGroupProgress(GameContext::MasterDatabase(), mapNumber, stage, kind) {}

void StageGroupProgress::Build() {
    const auto& groups = map_.GetStageGroups();
    for (const auto& group : groups) {
        if (group->stage_id == stage_) {
            stageGroup_ = group;
            break;
        }
    }
    const auto& row = map_.GetMap();
    if (!row) return;
    const int count = static_cast<int>(groups.size());
    level_ = GameFormula::LerpByLevel(stage_, count, row->LevelMin, row->LevelMax);
    soulRate_.Set(static_cast<float>(row->SoulRate) * 0.01f);
    gold_ = GameFormula::LerpByLevel(stage_, count, row->GoldMin, row->GoldMax);
}

}  // namespace Brevik
