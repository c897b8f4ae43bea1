/*
 * Copies the master data's event rows into a list and answers queries by scanning it in row order.
 */
#include "player/game_event_list.h"

#include "data/game_context.h"
#include "data/master_database.h"

namespace Brevik {

void GameEventList::Init(const MasterDatabase& database) {
    // Built aside and moved in at the end, so an exception while converting a row leaves the
    // previous list intact.
    std::vector<GameEvent> events;
    events.reserve(database.Events.size());
    for (const auto& row : database.Events) events.emplace_back(*row);
    events_ = std::move(events);
}

void GameEventList::Init() {
    Init(GameContext::MasterDatabase());
}

bool GameEventList::IsActiveAt(GameDefine::EventKind kind, Util::DateTime now) const {
    for (const auto& event : events_)
        if (event.GetEventType() == kind && event.IsActiveAt(now)) return true;
    return false;
}

int GameEventList::GetValueAt(GameDefine::EventKind kind, Util::DateTime now) const {
    // The first match decides even if its value is 0, so a result of 0 alone does not prove that
    // no event is active.
    for (const auto& event : events_)
        if (event.GetEventType() == kind && event.IsActiveAt(now)) return event.GetValue();
    return 0;
}

}  // namespace Brevik
