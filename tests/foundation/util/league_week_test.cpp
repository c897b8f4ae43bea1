// League weeks: named by their Monday's calendar year and week number.
#include "foundation/util/league_week.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Brevik {
namespace {

using namespace std::chrono;

// The time is an offset from midnight, so 23 * 60 + 59 minutes gives 23:59 on that day.
Util::DateTime At(year_month_day day, minutes time = minutes(0)) {
    return Util::FromSystem(sys_days(day) + time);
}

// The cases sit on both sides of Monday midnight around two new years. 30 December 2024 is day 365
// of a year that began on a Monday, so its week is 364 / 7 + 1 = 53, and 1 January 2025 still
// belongs to it.
TEST(LeagueWeek, WeeksAreNamedByTheirMonday) {
    struct Case {
        const char* name;
        Util::DateTime at;
        int year, week;
        year_month_day monday;
    };
    const Case cases[] = {
        {"Wednesday 1 January 2025 is in the week of 30 December 2024", At(year(2025) / 1 / 1),
         2024, 53, year(2024) / 12 / 30},
        {"Sunday 5 January 2025, 23:59", At(year(2025) / 1 / 5, minutes(23 * 60 + 59)), 2024, 53,
         year(2024) / 12 / 30},
        {"Monday 6 January 2025, 00:00", At(year(2025) / 1 / 6), 2025, 2, year(2025) / 1 / 6},
        {"Monday 5 January 2026, 00:10: a new week", At(year(2026) / 1 / 5, minutes(10)), 2026, 2,
         year(2026) / 1 / 5},
        {"Monday 5 January 2026, 00:30", At(year(2026) / 1 / 5, minutes(30)), 2026, 2,
         year(2026) / 1 / 5},
        {"Sunday 4 January 2026, 23:30: the week of 29 December 2025",
         At(year(2026) / 1 / 4, minutes(23 * 60 + 30)), 2025, 53, year(2025) / 12 / 29},
    };
    for (const auto& c : cases) {
        const LeagueWeek w = LeagueWeek::Of(c.at);
        EXPECT_EQ(w.year, c.year) << c.name;
        EXPECT_EQ(w.week, c.week) << c.name;
        // The start is the Monday at midnight, whatever time of day was passed in.
        EXPECT_EQ(w.start, At(c.monday)) << c.name;
        EXPECT_TRUE(w.Contains(c.at)) << c.name;
    }
    const LeagueWeek first = LeagueWeek::Of(At(year(2026) / 1 / 5, minutes(10)));
    // The expected week leaves its start at the default, so equality here rests on year and week
    // alone.
    EXPECT_EQ(first.Previous(), (LeagueWeek{2025, 53, {}}));
    EXPECT_EQ(first.Previous().Next(), first);
    // The end is the following Monday at midnight.
    EXPECT_EQ(first.End(), At(year(2026) / 1 / 12));
}

}  // namespace
}  // namespace Brevik
