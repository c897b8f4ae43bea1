#include "pvp/dungeon_ranking_manager.h"

#include "app/save_dictionary.h"
#include "platform/log/log.h"
#include "platform/storage/save_store.h"

namespace Brevik {

void DungeonRankingManager::Load() {
    SaveDictionary store(kStoreName);
    try {
        if (!store.Load()) return;
    } catch (const eng::storage::StorageError& e) {
        eng::log::Get("DungeonRanking")
            ->error("the dungeon ranking store cannot be read: {}", e.what());
        return;
    }
    nlohmann::json value;
    if (store.TryGet<nlohmann::json>("dungeon_targets", value)) targets_ = value;
    if (store.TryGet<nlohmann::json>("dungeon_continue", value)) tileSet_ = value;
    if (store.TryGet<nlohmann::json>("score", value)) scores_ = value;
}

}  // namespace Brevik
