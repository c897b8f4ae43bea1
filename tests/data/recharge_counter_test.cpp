/*
 * Drives RechargeCounter with a clock and constants that the tests set by hand, so hours of
 * refilling are checked without waiting. The counter's behaviour rests on a stored count and the
 * time of the last charge; current points and countdowns follow from these and the clock at the
 * moment of asking. Without constants the maximum is 5 points and the period 1800 seconds. Most
 * tests describe a timeline of steps and compare the count and both countdowns after every step.
 */
#include "data/recharge_counter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/json_record.h"
#include "platform/log/log.h"

namespace Brevik {
namespace {

using Util::DateTime;
using namespace std::chrono_literals;

// 2024-05-01T10:00:00Z.
const DateTime kTen =
    Util::FromSystem(std::chrono::sys_days{std::chrono::year{2024} / std::chrono::May / 1} + 10h);

// The constants and the clock a counter reads.
struct World {
    // The key of a counter gives its maximum before the bonus, and the same key with "_TIME" gives
    // its period in seconds. A key that is not in the map answers the default passed by the
    // counter.
    std::map<std::string, int> constants;
    DateTime now = kTen;
    int lookups = 0;

    // Both functions capture this World by pointer, so it must outlive the counter and stay where
    // it is. In return, a changed clock or constant is seen by counters that already exist.
    std::shared_ptr<const RechargeCounter::Environment> Environment() {
        auto env = std::make_shared<RechargeCounter::Environment>();
        env->commonInt = [this](const std::string& key, int defaultValue) {
            ++lookups;
            auto it = constants.find(key);
            return it == constants.end() ? defaultValue : it->second;
        };
        env->now = [this] { return now; };
        return env;
    }
    // The offset counts from kTen, not from the previous time, and may be negative to set the
    // clock back.
    void At(std::chrono::seconds offset) { now = kTen + offset; }
};

TEST(RechargeCounter, NewCounterWithoutSettingsIsFullAtTheDefaults) {
    World world;
    RechargeCounter counter("BOSS", 0, world.Environment());
    EXPECT_EQ(counter.GetMax(), 5);
    EXPECT_EQ(counter.GetCurrent(), 5);
    EXPECT_TRUE(counter.IsFull());
    EXPECT_EQ(counter.GetSecondsToNext(), 0);
    EXPECT_EQ(counter.GetSecondsToFull(), 0);
    EXPECT_EQ(counter.GetTimeText(), "FULL");
    EXPECT_EQ(counter.ToText(), "5/5");
    // A full counter is written with time 0, which stands for "no timer running".
    EXPECT_EQ(counter.ToDto(), (RechargeCounter::DTO{"BOSS", 5, 0}));

    RechargeCounter withBonus("PLAYTICKET", 3, world.Environment());
    EXPECT_EQ(withBonus.ToText(), "8/8");
    // The counter already exists when the constant changes, yet the maximum follows at once: 7 + 3
    // = 10.
    world.constants["PLAYTICKET"] = 7;
    EXPECT_EQ(withBonus.GetMax(), 10) << "max = the key's constant + bonus";
}

// One step of a timeline: move the clock, act, then check.
struct Step {
    int atSeconds;  // from 10:00:00
    enum Action { Look, Use, Refill, Bonus } action = Look;
    int n = 0;  // points to use, or the new bonus
    // Left empty, the result of Use is not checked.
    std::optional<bool> used = std::nullopt;
    // This and the two fields below are the values expected after the action, with the clock still
    // at atSeconds; both countdowns are in seconds.
    int current = 0;
    int toNext = 0;
    int toFull = 0;
};

// Each step moves the clock before it acts, so an action sees the points refilled up to that
// moment. Steps share one counter and build on each other, so changing one can shift the expected
// values of all that follow.
void RunTimeline(World& world, RechargeCounter& counter, std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        world.At(std::chrono::seconds(s.atSeconds));
        const std::string where = "at +" + std::to_string(s.atSeconds) + " s";
        switch (s.action) {
            case Step::Use: {
                const bool used = counter.Use(s.n);
                if (s.used) {
                    EXPECT_EQ(used, *s.used) << where;
                }
                break;
            }
            case Step::Refill:
                counter.Refill();
                break;
            case Step::Bonus:
                counter.SetBonus(s.n);
                break;
            case Step::Look:
                break;
        }
        EXPECT_EQ(counter.GetCurrent(), s.current) << where;
        EXPECT_EQ(counter.GetSecondsToNext(), s.toNext) << where;
        EXPECT_EQ(counter.GetSecondsToFull(), s.toFull) << where;
        EXPECT_EQ(counter.IsFull(), s.current >= counter.GetMax()) << where;
    }
}

TEST(RechargeCounter, RefillsOnePointPerPeriod) {
    World world;
    world.constants = {{"DUNGEON", 5}, {"DUNGEON_TIME", 1800}};
    RechargeCounter counter("DUNGEON", 0, world.Environment());
    // At +2400 s, 600 s of the period begun at +1800 s have passed: 1800 - 600 = 1200 to the next
    // point, and one more period, 3000, until full.
    RunTimeline(world, counter,
                {
                    {0, Step::Use, 1, true, 4, 1800, 1800},
                    {1799, Step::Look, 0, {}, 4, 1, 1},
                    {1800, Step::Look, 0, {}, 5, 0, 0},
                    // Used from full again: the timer starts at this moment.
                    {1800, Step::Use, 2, true, 3, 1800, 3600},
                    {2400, Step::Look, 0, {}, 3, 1200, 3000},
                    {3600, Step::Look, 0, {}, 4, 1800, 1800},
                    {5400, Step::Look, 0, {}, 5, 0, 0},
                    // Long after: capped at max, no overflow.
                    {50 * 365 * 86400, Step::Look, 0, {}, 5, 0, 0},
                });
}

TEST(RechargeCounter, UseWhileRefillingKeepsThePartOfAPeriodWaited) {
    World world;
    const RechargeCounter::DTO saved{"BOSS", 2, Util::ToTicks(kTen)};
    RechargeCounter counter(saved, 0, world.Environment());
    // At 10:45 one whole period has passed since 10:00, giving 2 + 1 = 3 points, and 900 s of the
    // next are already waited. Using a point must leave these 900 s alone; starting a new period
    // would push the next point from 11:00 to 11:15.
    RunTimeline(world, counter,
                {
                    {2700, Step::Look, 0, {}, 3, 900, 900 + 1800},  // 10:45
                    {2700, Step::Use, 1, true, 2, 900, 900 + 2 * 1800},
                    {3599, Step::Look, 0, {}, 2, 1, 1 + 2 * 1800},
                    {3600, Step::Look, 0, {}, 3, 1800, 3600},  // the point came at 11:00
                });
    EXPECT_EQ(counter.GetLastChargeTime(), kTen + 30min);
    // GetCurrent has just answered 3 at 11:00, but the stored state still says 2 points as of
    // 10:30. Looking does not write the refilled points back, so the count in a DTO must be read
    // together with its time.
    EXPECT_EQ(counter.ToDto(), (RechargeCounter::DTO{"BOSS", 2, Util::ToTicks(kTen + 30min)}));
}

TEST(RechargeCounter, TooFewPointsTakesNothing) {
    World world;
    RechargeCounter counter(RechargeCounter::DTO{"DEFENCE", 2, Util::ToTicks(kTen)}, 0,
                            world.Environment());
    world.At(10min);
    // Ten minutes are less than a period, so there are still 2 points. A refused use leaves the
    // stored time untouched as well, so the wait already done is not lost.
    EXPECT_FALSE(counter.Use(3));
    EXPECT_EQ(counter.GetCurrent(), 2);
    EXPECT_EQ(counter.ToDto(), (RechargeCounter::DTO{"DEFENCE", 2, Util::ToTicks(kTen)}));
    EXPECT_FALSE(counter.Use(-2)) << "a negative use would add points";
    EXPECT_EQ(counter.GetCurrent(), 2);
    // Using nothing succeeds, even though it changes neither the count nor the time.
    EXPECT_TRUE(counter.Use(0));
    EXPECT_EQ(counter.ToDto(), (RechargeCounter::DTO{"DEFENCE", 2, Util::ToTicks(kTen)}));
}

TEST(RechargeCounter, BonusMovesTheMaximumAtOnce) {
    World world;
    RechargeCounter counter("PLAYTICKET", 0, world.Environment());
    // The cap applies when the count is read and does not cut the stored points. At +5400 s there
    // are 4 points; a bonus of -2 lowers the maximum to 3 and shows 3, and a bonus of 0 at the
    // same moment shows 4 again.
    RunTimeline(world, counter,
                {
                    {0, Step::Use, 4, true, 1, 1800, 1800 + 3 * 1800},
                    {1800, Step::Bonus, 2, {}, 2, 1800, 1800 + 4 * 1800},  // max 7
                    {5400, Step::Look, 0, {}, 4, 1800, 1800 + 2 * 1800},
                    {5400, Step::Bonus, -2, {}, 3, 0, 0},       // max 3: capped
                    {5400, Step::Bonus, 0, {}, 4, 1800, 1800},  // max 5 again
                    {5400, Step::Use, 1, true, 3, 1800, 3600},
                });
}

TEST(RechargeCounter, RefillFillsAtOnceAndStopsTheTimer) {
    World world;
    RechargeCounter counter("BOSS", 0, world.Environment());
    RunTimeline(world, counter,
                {
                    {0, Step::Use, 5, true, 0, 1800, 5 * 1800},
                    {60, Step::Refill, 0, {}, 5, 0, 0},
                });
    EXPECT_EQ(counter.ToDto(), (RechargeCounter::DTO{"BOSS", 5, 0}));
    EXPECT_EQ(counter.GetTimeText(), "FULL");
}

TEST(RechargeCounter, ClockSetBackGainsNothingAndLosesNothing) {
    World world;
    RechargeCounter counter("BOSS", 0, world.Environment());
    // The last charge stays at +0 s and the next point is due at +1800 s whatever the clock says,
    // so at -3600 s the countdown is 1800 + 3600 = 5400. Using a point there must not move the
    // last charge back to the earlier time, or points would be gained once the clock is right
    // again.
    RunTimeline(world, counter,
                {
                    {0, Step::Use, 2, true, 3, 1800, 3600},
                    // Before the last charge: still 3, the next point a period after it.
                    {-1, Step::Look, 0, {}, 3, 1801, 1801 + 1800},
                    {-3600, Step::Look, 0, {}, 3, 5400, 5400 + 1800},
                    {-3600, Step::Use, 1, true, 2, 5400, 5400 + 2 * 1800},
                    // Time passes the last charge again: the refill resumes from it.
                    {1800, Step::Look, 0, {}, 3, 1800, 3600},
                    {5400, Step::Look, 0, {}, 5, 0, 0},
                });
}

TEST(RechargeCounter, PeriodOfZeroOrLessDoesNotRefillByTime) {
    for (int period : {0, -30}) {
        World world;
        world.constants = {{"BOSS_TIME", period}};
        // Set up before the counter, so a warning given during construction would be counted too.
        eng::log::TestSink sink;
        RechargeCounter counter("BOSS", 0, world.Environment());
        // Both countdowns are 0 here although points are missing, so 0 seconds alone does not mean
        // full; IsFull tells the two cases apart.
        RunTimeline(world, counter,
                    {
                        {0, Step::Use, 2, true, 3, 0, 0},
                        {86400, Step::Look, 0, {}, 3, 0, 0},
                        {86400, Step::Use, 1, true, 2, 0, 0},
                    });
        EXPECT_EQ(counter.GetTimeText(), "") << "no countdown, and not full";
        std::size_t warnings = 0;
        for (const auto& r : sink.Records())
            if (r.message.find("BOSS") != std::string::npos) ++warnings;
        // The period is needed again at every step, yet the warning must appear only once for the
        // counter.
        EXPECT_EQ(warnings, 1u) << "logged once, period " << period;
        // Without a usable period Refill still fills the counter at once.
        counter.Refill();
        EXPECT_EQ(counter.GetCurrent(), 5);
        EXPECT_EQ(counter.GetTimeText(), "FULL");
    }
}

TEST(RechargeCounter, TransferObjectReadBack) {
    World world;
    // ts 0: full whatever cur holds.
    RechargeCounter full(RechargeCounter::DTO{"BOSS", 1, 0}, 0, world.Environment());
    EXPECT_EQ(full.GetCurrent(), 5);
    // A negative stored count is taken as 0.
    RechargeCounter negative(RechargeCounter::DTO{"BOSS", -4, Util::ToTicks(kTen)}, 0,
                             world.Environment());
    EXPECT_EQ(negative.GetCurrent(), 0);
    // The correction reaches the stored state too: the DTO written back holds 0 and not -4.
    EXPECT_EQ(negative.ToDto().cur, 0);
    // A stored time that is no date-time keeps the count and restarts the period now.
    world.At(5min);
    eng::log::TestSink sink;
    RechargeCounter broken(RechargeCounter::DTO{"BOSS", 2, -77}, 0, world.Environment());
    EXPECT_EQ(broken.GetCurrent(), 2);
    EXPECT_EQ(broken.GetLastChargeTime(), kTen + 5min);
    EXPECT_EQ(broken.GetSecondsToNext(), 1800);
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 1u);
}

TEST(RechargeCounter, TransferObjectJsonKeysAreExact) {
    // The time is odd and far beyond 2^53, so it survives only if the JSON holds it as an integer
    // and not as a double.
    const RechargeCounter::DTO dto{"PLAYTICKET", 3, 638'500'000'000'000'001};
    const nlohmann::json json = eng::codec::ToJson(dto);
    EXPECT_EQ(json,
              nlohmann::json::parse(R"({"key":"PLAYTICKET","cur":3,"ts":638500000000000001})"));
    EXPECT_EQ(eng::codec::FromJson<RechargeCounter::DTO>(json), dto);
    // Missing members keep their defaults.
    EXPECT_EQ(
        eng::codec::FromJson<RechargeCounter::DTO>(nlohmann::json::parse(R"({"key":"BOSS"})")),
        (RechargeCounter::DTO{"BOSS", 0, 0}));
}

TEST(RechargeCounter, UnreadableConstantFallsBackToItsDefault) {
    auto env = std::make_shared<RechargeCounter::Environment>();
    env->commonInt = [](const std::string& key, int defaultValue) -> int {
        // Only the period fails; the maximum still gets its default of 5, so there is a point to
        // use below.
        if (key == "BOSS_TIME") throw std::runtime_error("CommonValue 'x' is not an integer");
        return defaultValue;
    };
    env->now = [] { return kTen; };
    eng::log::TestSink sink;
    RechargeCounter counter("BOSS", 0, env);
    ASSERT_TRUE(counter.Use(1));
    EXPECT_EQ(counter.GetSecondsToNext(), 1800);
    // The text of the exception does not name the constant, so the key in the log has to be added
    // where the exception is caught.
    EXPECT_TRUE(sink.Contains("BOSS_TIME"));
}

}  // namespace
}  // namespace Brevik
