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

void PvpRankingManager::Init() {
    ranking_.reset();
    targets_.reset();
    myScores_ = nlohmann::json::array();
    SaveDictionary store(kStoreName);
    try {
        // Nothing of the old store is read: an empty one replaces it.
        store.Save();
    } catch (const eng::storage::StorageError& e) {
        eng::log::Get("PvpRanking")->error("the PVP ranking store cannot be emptied: {}", e.what());
    }
}

}  // namespace Brevik
