#pragma once
// AnalyticsLogger: the game's analytics events. The new-monster hook is kept as a place
// for a future event; it sends nothing.
namespace Brevik {

class OwnedMonster;

class AnalyticsLogger {
  public:
    static void OnNewMonster(const OwnedMonster& monster) { (void)monster; }
};

}  // namespace Brevik
