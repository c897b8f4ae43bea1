#pragma once
// The game-wide list of the master data's events, filled once at start-up by Init().
#include <vector>

#include "data/game_define.h"
#include "player/game_event.h"

namespace Brevik {

class MasterDatabase;

class GameEventList {
  public:
    GameEventList() = default;

    // Empties the list and adds one event per row of the master data's Events, in order.
    void Init(const MasterDatabase& database);
    // The same over GameContext's master database.
    void Init();

    const std::vector<GameEvent>& GetEvents() const { return events_; }
    bool IsActiveAt(GameDefine::EventKind kind, Util::DateTime now) const;
    // The value of the first active event of the kind; 0 when none runs.
    int GetValueAt(GameDefine::EventKind kind, Util::DateTime now) const;

  private:
    std::vector<GameEvent> events_;
};

}  // namespace Brevik
