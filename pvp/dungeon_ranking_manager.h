#pragma once
// DungeonRankingManager: the weekly dungeon ranking state kept in the key store "dg": the
// scores (key "score"), the opponent targets ("dungeon_targets") and the saved board of
// the dungeon run ("dungeon_continue"). Load() reads what the store holds; an unreadable
// store is logged, kept aside by the storage, and read as empty. The values stay in their
// stored JSON form here. Frame-loop only.
#include <nlohmann/json.hpp>
#include <optional>

namespace Brevik {

class DungeonRankingManager {
  public:
    static constexpr const char* kStoreName = "dg";

    DungeonRankingManager() = default;

    void Load();

    const std::optional<nlohmann::json>& GetScores() const { return scores_; }
    const std::optional<nlohmann::json>& GetTargets() const { return targets_; }
    const std::optional<nlohmann::json>& GetTileSet() const { return tileSet_; }

  private:
    std::optional<nlohmann::json> scores_;
    std::optional<nlohmann::json> targets_;
    std::optional<nlohmann::json> tileSet_;
};

}  // namespace Brevik
