#pragma once
// PvpRankingManager: the weekly PVP ranking state kept in the key store "pp": the ranking
// (key "score"), the opponent targets ("targets") and the player's own weekly scores
// ("my_scores"). Load() reads what the store holds; an unreadable store is logged, kept
// aside by the storage, and read as empty (the ranking comes back from the server).
// The values stay in their stored JSON form here. Frame-loop only.
#include <nlohmann/json.hpp>
#include <optional>

namespace Brevik {

class PvpRankingManager {
  public:
    static constexpr const char* kStoreName = "pp";

    // An empty own-score list.
    PvpRankingManager() = default;

    void Load();
    // Starts over (a server copy of the save came in): the store "pp" is written empty and
    // the lists are dropped. A failed write is logged; the lists are dropped anyway.
    void Init();

    // nullopt when the store holds none.
    const std::optional<nlohmann::json>& GetRanking() const { return ranking_; }
    const std::optional<nlohmann::json>& GetTargets() const { return targets_; }
    // A JSON array; empty when the store holds none.
    const nlohmann::json& GetMyScores() const { return myScores_; }

  private:
    std::optional<nlohmann::json> ranking_;
    std::optional<nlohmann::json> targets_;
    nlohmann::json myScores_ = nlohmann::json::array();
};

}  // namespace Brevik
