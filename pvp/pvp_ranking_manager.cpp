#include "pvp/pvp_ranking_manager.h"

#include "app/save_dictionary.h"
#include "platform/log/log.h"
#include "platform/storage/save_store.h"

namespace Brevik {

void PvpRankingManager::Load() {
    SaveDictionary store(kStoreName);
    try {
        if (!store.Load()) return;
    } catch (const eng::storage::StorageError& e) {
        eng::log::Get("PvpRanking")->error("the PVP ranking store cannot be read: {}", e.what());
        return;
    }
    nlohmann::json value;
    if (store.TryGet<nlohmann::json>("score", value)) ranking_ = value;
    if (store.TryGet<nlohmann::json>("targets", value)) targets_ = value;
    myScores_ = nlohmann::json::array();
    if (store.TryGet<nlohmann::json>("my_scores", value) && value.is_array()) myScores_ = value;
}

}  // namespace Brevik
