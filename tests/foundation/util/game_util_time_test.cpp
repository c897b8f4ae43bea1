// The week rules and the time texts of GameUtil, over a localisation file whose formats
// show every argument.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database_fixture.h"
#include "foundation/util/game_util.h"

namespace Brevik {
namespace {

using namespace std::chrono;
using nlohmann::json;
using DateTime = GameUtil::DateTime;
using TimeSpan = GameUtil::TimeSpan;

// Builds a calendar date with an optional time of day; without one the result is midnight, which
// is the form the expected week starts take.
DateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return DateTime(sys_days(year{y} / month{m} / day{d})) + hours(h) + minutes(min) + seconds(s);
}

// Dates are compared as text, so a failing check prints readable dates instead of tick counts.
std::string Show(DateTime t) {
    return Util::FormatDateTime(t);
}

// A week belongs to the year of its Monday. Week 1 runs from 1 January to the first Sunday,
// however short, and each Monday after that starts the next number.
TEST(GameUtilWeekTest, StartOfWeekAndWeekOfYearFromATableOfDates) {
    struct Case {
        DateTime date;
        DateTime monday;  // StartOfWeek(date, Monday)
        // Can be worked out from the Monday: 24 February 2020 is day 55 of a year starting on a
        // Wednesday, two days after a Monday, so (55 - 1 + 2) / 7 + 1 = 9.
        int week;
    };
    const std::vector<Case> cases = {
        {At(2024, 1, 1, 15), At(2024, 1, 1), 1},          // a Monday at 15:00
        {At(2024, 1, 7, 23, 59, 59), At(2024, 1, 1), 1},  // the Sunday after it
        {At(2024, 1, 8), At(2024, 1, 8), 2},
        {At(2025, 1, 1, 12), At(2024, 12, 30), 53},  // counted at the old year's Monday
        {At(2024, 12, 31, 23, 59, 59), At(2024, 12, 30), 53},
        {At(2025, 1, 6), At(2025, 1, 6), 2},     // 2025 starts on a Wednesday
        {At(2023, 1, 1), At(2022, 12, 26), 53},  // a Sunday new year's day
        {At(2023, 1, 2), At(2023, 1, 2), 2},
        {At(2020, 12, 31), At(2020, 12, 28), 53},  // leap year
        {At(2020, 2, 29, 6), At(2020, 2, 24), 9},
        {At(2018, 1, 1), At(2018, 1, 1), 1},  // 2018 starts on a Monday
        {At(2018, 12, 31), At(2018, 12, 31), 53},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Show(GameUtil::StartOfWeek(c.date, Monday)), Show(c.monday)) << Show(c.date);
        EXPECT_EQ(GameUtil::GetWeekOfYear(c.date), c.week) << Show(c.date);
    }
}

// The start is the latest given weekday on or before the date, at midnight. For a Wednesday, a
// Wednesday start is the same day without its 9:30, and a Thursday start lies six days back. Last
// and next week are seven days either side of Monday 30 December.
TEST(GameUtilWeekTest, OtherWeekStartsAndTheNeighbouringWeeks) {
    const DateTime wednesday = At(2025, 1, 1, 9, 30);
    EXPECT_EQ(Show(GameUtil::StartOfWeek(wednesday, Sunday)), Show(At(2024, 12, 29)));
    EXPECT_EQ(Show(GameUtil::StartOfWeek(wednesday, Wednesday)), Show(At(2025, 1, 1)));
    EXPECT_EQ(Show(GameUtil::StartOfWeek(wednesday, Thursday)), Show(At(2024, 12, 26)));
    EXPECT_EQ(Show(GameUtil::StartOfLastWeek(wednesday)), Show(At(2024, 12, 23)));
    EXPECT_EQ(Show(GameUtil::StartOfNextWeek(wednesday, Monday)), Show(At(2025, 1, 6)));
}

// The two dates differ by the smallest step a TimeSpan can hold. Equal dates separate the two
// methods: IsNotAfter accepts them, IsBefore does not.
TEST(GameUtilWeekTest, Comparisons) {
    const DateTime a = At(2024, 5, 1), b = a + TimeSpan(1);
    EXPECT_TRUE(GameUtil::IsNotAfter(a, a));
    EXPECT_TRUE(GameUtil::IsNotAfter(a, b));
    EXPECT_FALSE(GameUtil::IsNotAfter(b, a));
    EXPECT_FALSE(GameUtil::IsBefore(a, a));
    EXPECT_TRUE(GameUtil::IsBefore(a, b));
    EXPECT_FALSE(GameUtil::IsBefore(b, a));
}

// One localisation row, with the English column only; the fixture's language source always answers
// English.
json Text(const std::string& key, const std::string& english) {
    return {{"Key", key}, {"ENG", english}};
}

// The databases are opened once for the whole suite, and its tests only read them.
class GameUtilTimeTextTest : public ::testing::Test {
  protected:
    // Both files must be written before OpenDatabases reads them.
    static void SetUpTestSuite() {
        run_ = new testing::DataRun();
        run_->WriteDataFile("masterdb.db", {{"CommonValueMaster", {}}});
        // The letter in each format tells which text was chosen and which argument went where:
        // upper case for remaining times, lower case for durations. In the save format only the
        // minute is padded to two digits.
        run_->WriteDataFile(
            "localize.db",
            {{"L_System",
              {Text("REMAIN_TIME_FORMAT_DAY", "D{0}"), Text("REMAIN_TIME_FORMAT_HOUR", "H{0}"),
               Text("REMAIN_TIME_FORMAT_MINUTE", "M{0}"),
               Text("REMAIN_TIME_FORMAT_DAY_HOUR", "D{0}H{1}"),
               Text("REMAIN_TIME_FORMAT_HOUR_MINUTE_SEC", "H{0}M{1}S{2}"),
               Text("REMAIN_TIME_FORMAT_MINUTE_SEC", "M{0}S{1}"), Text("TIME_FORMAT_DAY", "d{0}"),
               Text("TIME_FORMAT_HOUR", "h{0}"), Text("TIME_FORMAT_MINUTE", "m{0}"),
               Text("PERIOD_EXPIRED", "expired"),
               Text("SAVE_DATA_TIME_FORMAT", "{0}/{1}/{2} {3}:{4:D2}")}}});
        GameContext::OpenDatabases();
        GameContext::LocalizeManager().SetLanguageSource([] { return GameDefine::Language::Eng; });
    }
    // Runs after the last test of the suite, since every test uses the same run.
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static inline testing::DataRun* run_ = nullptr;
};

// From 24 hours on, all three texts show the whole days plus one, so exactly one day is D2 and
// 71:59:59 is D3; the detail adds the hours left over, as in D2H12 for 36:30. Below a day, values
// are cut, not rounded.
TEST_F(GameUtilTimeTextTest, RemainingTimeAndDurationTextsFromATableOfSpans) {
    struct Case {
        std::string what;
        TimeSpan span;
        // The remaining time shows at least M1 while a single tick is left, whereas the detail
        // shows M0S0. At zero or below both say "expired"; the duration has no such case and
        // prints m0 or m-5.
        std::string remain, detail, duration;
    };
    const std::vector<Case> cases = {
        {"23 h 59 min", hours(23) + minutes(59), "H23", "H23M59S0", "h23 m59"},
        {"just under a day", hours(24) - TimeSpan(1), "H23", "H23M59S59", "h23 m59"},
        {"exactly one day", hours(24), "D2", "D2H0", "d2"},
        {"a day and a half", hours(36) + minutes(30), "D2", "D2H12", "d2"},
        {"two days 23:59:59", hours(71) + minutes(59) + seconds(59), "D3", "D3H23", "d3"},
        {"one hour", hours(1), "H1", "H1M0S0", "h1 m0"},
        {"59:59", minutes(59) + seconds(59), "M59", "M59S59", "m59"},
        {"30 seconds", seconds(30), "M1", "M0S30", "m0"},
        {"one tick", TimeSpan(1), "M1", "M0S0", "m0"},
        {"zero", TimeSpan(0), "expired", "expired", "m0"},
        {"five minutes late", -minutes(5), "expired", "expired", "m-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtil::FormatRemainTime(c.span), c.remain) << c.what;
        EXPECT_EQ(GameUtil::FormatRemainSpan(c.span), c.detail) << c.what;
        EXPECT_EQ(GameUtil::FormatDuration(c.span), c.duration) << c.what;
    }
}

// The span is end minus now: from 00:01 on 31 December to midnight is 23:59, hence H23. Swapping
// the two in the last check makes it negative, which reads as expired.
TEST_F(GameUtilTimeTextTest, EndAndNowAcrossTheYearBoundary) {
    const DateTime now = At(2024, 12, 31, 0, 1);
    const DateTime end = At(2025, 1, 1);
    EXPECT_EQ(GameUtil::FormatRemainTime(end, now), "H23");
    EXPECT_EQ(GameUtil::FormatRemainTimeDetail(end, now), "H23M59S0");
    EXPECT_EQ(GameUtil::FormatRemainTime(end, end - hours(24)), "D2");
    EXPECT_EQ(GameUtil::FormatRemainTime(now, end), "expired");
}

TEST_F(GameUtilTimeTextTest, SecondsAndSaveTimes) {
    // Minutes are not carried into hours: 3725 = 62 x 60 + 5.
    EXPECT_EQ(GameUtil::FormatSeconds(3725), "M62S5");
    EXPECT_EQ(GameUtil::FormatSeconds(59), "M0S59");
    // Seconds are dropped, and the hour stays unpadded beside a two-digit minute.
    EXPECT_EQ(GameUtil::FormatSaveDataTime(At(2024, 3, 5, 7, 8, 9)), "2024/3/5 7:08");
    EXPECT_EQ(GameUtil::FormatSaveDataTime(At(1999, 12, 31, 23, 59, 59)), "1999/12/31 23:59");
}

}  // namespace
}  // namespace Brevik
