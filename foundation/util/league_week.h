#pragma once
// LeagueWeek: the week a league, a weekly ranking and the backend's week nodes belong to:
// the Monday 00:00 (UTC) on or before an instant, named by that Monday's calendar year and
// GameUtil::GetWeekOfYear of it. 1 January 2025 (a Wednesday) is in (2024, 53), the week of
// Monday 30 December 2024; 5 January 2026 00:10 is in (2026, 2), the Sunday before in
// (2025, 53). Every reader of a week (lobby, result, payout, dungeon, backend paths) names it
// this way, so a week never has two names.
#include <compare>

#include "foundation/util/date_time.h"

namespace Brevik {

struct LeagueWeek {
    int year = 0;
    int week = 0;
    // Monday 00:00 of the week.
    Util::DateTime start{};

    static LeagueWeek Of(Util::DateTime instant);
    LeagueWeek Previous() const;
    LeagueWeek Next() const;
    // The next week's start.
    Util::DateTime End() const;
    bool Contains(Util::DateTime instant) const { return instant >= start && instant < End(); }

    bool operator==(const LeagueWeek& other) const {
        return year == other.year && week == other.week;
    }
};

}  // namespace Brevik
