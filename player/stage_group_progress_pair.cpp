/*
 * Stores the chosen boss stage group and resets its map's stored mark, while a null choice or a
 * group without a map leaves the preferences untouched.
 */
#include "player/stage_group_progress_pair.h"

#include <string>
#include <utility>

#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "data/prefs_store.h"

namespace Brevik {

void StageGroupProgressPair::SetBoss(std::shared_ptr<StageGroupProgress> progress,
                                     IPrefsStore& prefs) {
    boss_ = std::move(progress);
    if (!boss_) return;
    if (const auto& map = boss_->GetMapIndex().GetMap())
        prefs.SetInt("boss_" + std::to_string(map->MapId), 0);
}

void StageGroupProgressPair::SetBoss(std::shared_ptr<StageGroupProgress> progress) {
    SetBoss(std::move(progress), GameContext::Prefs());
}

}  // namespace Brevik
