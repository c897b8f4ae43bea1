#pragma once
// AnalyticsLogger: the game's analytics events, sent through the cloud backend's analytics
// (nothing when the backend is not set up). Fire and forget.
#include <string_view>

namespace Brevik {

class OwnedMonster;

class AnalyticsLogger {
  public:
    // A place for a future new-monster event; sends nothing.
    static void OnNewMonster(const OwnedMonster& monster) { (void)monster; }
    // "BossBattle" / "DefenceBattle" with the map number and the result (1 win, 0 loss).
    static void LogBossBattle(int map, bool win);
    static void LogDefenceBattle(int map, bool win);
    // "ShowAds" with the ad kind.
    static void LogShowAds(std::string_view kind);
    // "StageProgress" with map and stage, when a stage battle starts.
    static void LogStageProgress(int map, int stage);
};

}  // namespace Brevik
