/*
 * Builds each week through Of, which moves an instant back to its Monday and takes both year and
 * number from that Monday, so Previous and Next need only pass an instant in the neighbouring
 * week.
 */
#include "foundation/util/league_week.h"

#include <chrono>

#include "foundation/util/game_util.h"

namespace Brevik {

namespace {
constexpr auto kWeek = std::chrono::days(7);
}

LeagueWeek LeagueWeek::Of(Util::DateTime instant) {
    using namespace std::chrono;
    const Util::DateTime monday = GameUtil::StartOfWeek(instant, Monday);
    // A calendar date needs whole days, hence the floor.
    const year_month_day date(floor<days>(monday));
    return LeagueWeek{static_cast<int>(date.year()), GameUtil::GetWeekOfYear(monday), monday};
}

LeagueWeek LeagueWeek::Previous() const {
    return Of(start - kWeek);
}

LeagueWeek LeagueWeek::Next() const {
    return Of(End());
}

Util::DateTime LeagueWeek::End() const {
    return start + kWeek;
}

}  // namespace Brevik
