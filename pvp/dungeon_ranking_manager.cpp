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

namespace {
constexpr std::size_t kMaxTiles = 4096;
}

std::vector<TileRecord> DungeonRankingManager::GetTileSet(const std::string& uid) const {
    std::vector<TileRecord> tiles;
    if (!tileSet_ || !tileSet_->is_object()) return tiles;
    const auto who = tileSet_->find("uid");
    const auto list = tileSet_->find("tiles");
    if (who == tileSet_->end() || !who->is_string() || who->get<std::string>() != uid) return tiles;
    if (list == tileSet_->end() || !list->is_array() || list->size() > kMaxTiles) {
        eng::log::Get("DungeonRanking")->error("the stored dungeon board is malformed: ignored");
        return tiles;
    }
    try {
        for (const auto& item : *list) {
            TileRecord::DTO dto;
            dto.r = item.at("r").get<std::int32_t>();
            dto.c = item.at("c").get<std::int32_t>();
            dto.h = item.at("h").get<std::int32_t>();
            dto.mh = item.at("mh").get<std::int32_t>();
            dto.set = item.value("set", 0);
            tiles.emplace_back(dto);
        }
    } catch (const nlohmann::json::exception& e) {
        eng::log::Get("DungeonRanking")
            ->error("the stored dungeon board is malformed: {}", e.what());
        tiles.clear();
    }
    return tiles;
}

bool DungeonRankingManager::SaveTileSet(const std::string& uid,
                                        const std::vector<TileRecord>& tiles) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : tiles) {
        const auto d = t.ToDto();
        list.push_back({{"r", d.r}, {"c", d.c}, {"h", d.h}, {"mh", d.mh}, {"set", d.set}});
    }
    nlohmann::json value = {{"uid", uid}, {"tiles", std::move(list)}};
    tileSet_ = value;
    SaveDictionary store(kStoreName);
    try {
        store.Load();
        store.SetRaw("dungeon_continue", value.dump());
        store.Save();
    } catch (const std::exception& e) {
        eng::log::Get("DungeonRanking")->error("the dungeon board was not stored: {}", e.what());
        return false;
    }
    return true;
}

}  // namespace Brevik
