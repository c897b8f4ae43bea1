#pragma once
// DungeonRankingManager: the weekly dungeon ranking state kept in the key store "dg": the
// scores (key "score"), the opponent targets ("dungeon_targets") and the saved board of
// the dungeon run ("dungeon_continue"). Load() reads what the store holds; an unreadable
// store is logged, kept aside by the storage, and read as empty. The values stay in their
// stored JSON form here. The current dungeon map and match are set by the dungeon dialog
// before the battle opens (memory only). Tile sets: the board of one opponent, stored with
// its uid under "dungeon_continue"; SaveTileSet writes the store. Frame-loop only.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/pvp_history_entry.h"
#include "data/tile_record.h"
#include "player/dungeon_map_state.h"

namespace Brevik {

class DungeonRankingManager {
  public:
    static constexpr const char* kStoreName = "dg";

    DungeonRankingManager() = default;

    void Load();

    const std::optional<nlohmann::json>& GetScores() const { return scores_; }
    const std::optional<nlohmann::json>& GetTargets() const { return targets_; }
    const std::optional<nlohmann::json>& GetTileSet() const { return tileSet_; }

    // Null when none was chosen.
    const DungeonMapState* GetCurrentMap() const { return currentMap_.get(); }
    void SetCurrentMap(std::shared_ptr<DungeonMapState> map) { currentMap_ = std::move(map); }
    const PvpHistoryEntry* GetCurrentMatchRecord() const { return currentMatch_.get(); }
    void SetCurrentMatchRecord(std::shared_ptr<PvpHistoryEntry> match) {
        currentMatch_ = std::move(match);
    }
    // The stored board of that opponent; empty for another uid or a malformed entry (logged).
    std::vector<TileRecord> GetTileSet(const std::string& uid) const;
    // Replaces the stored board and writes the store; false when the write failed (logged).
    bool SaveTileSet(const std::string& uid, const std::vector<TileRecord>& tiles);

  private:
    std::optional<nlohmann::json> scores_;
    std::optional<nlohmann::json> targets_;
    std::optional<nlohmann::json> tileSet_;
    std::shared_ptr<DungeonMapState> currentMap_;
    std::shared_ptr<PvpHistoryEntry> currentMatch_;
};

}  // namespace Brevik
