/*
 * Checks the tick-based date type, its text form, and the game clock that supplies the current
 * time. Conversions are tested against fixed tick counts and by round trips, since saves hold such
 * counts. The clock reads the current run's time unless a source has been set, and that source
 * lasts no longer than its run.
 */
#include "foundation/util/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "foundation/util/game_clock.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util {
namespace {

using namespace std::chrono;

TEST(DateTime, TicksMatchTheStoredEpoch) {
    EXPECT_EQ(ToTicks(FromSystem(sys_days{year{1970} / January / 1})), kUnixEpochTicks);
    EXPECT_EQ(ToTicks(MinDateTime()), 0);
    EXPECT_EQ(ToTicks(FromTicks(kMaxTicks)), kMaxTicks);
    // A tick count the saves hold: 2024-01-01T00:00:00Z.
    EXPECT_EQ(ToTicks(FromSystem(sys_days{year{2024} / January / 1})), 638'396'640'000'000'000);
    // The valid range includes both ends, 0 and kMaxTicks, so these are the nearest values outside
    // it.
    EXPECT_FALSE(IsValidTicks(-1));
    EXPECT_FALSE(IsValidTicks(kMaxTicks + 1));
}

TEST(DateTime, ParsesTheUsualTextsAndNothingElse) {
    const auto may1 = FromSystem(sys_days{year{2024} / May / 1});
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // Text without a zone is read as UTC, and an offset is removed: 10:30 at -02:00 is 12:30 UTC.
    // Outer spaces are ignored, but trailing characters, an hour without minutes, 24:00 and year 0
    // are refused. February 29 passes in 2024 only, as 2023 is no leap year.
    const Case cases[] = {
        {"2024-05-01", may1},
        {"2024/5/1", may1},
        {" 2024-05-01 10:30 ", may1 + 10h + 30min},
        {"2024-05-01T10:30:15Z", may1 + 10h + 30min + 15s},
        {"2024-05-01T10:30:15.5Z", may1 + 10h + 30min + 15s + 500ms},
        {"2024-05-01T10:30:15-02:00", may1 + 12h + 30min + 15s},
        {"2024-02-29", FromSystem(sys_days{year{2024} / February / 29})},
        {"2023-02-29", std::nullopt},
        {"2024-05-01 24:00", std::nullopt},
        {"2024-05-01T10", std::nullopt},
        {"2024-05-01x", std::nullopt},
        {"05/01/2024", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
        {"0000-01-01", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParseDateTime(c.text), c.expected) << "'" << c.text << "'";
    }
}

TEST(DateTime, FormatReadsBack) {
    // The last seven digits of the count, 8901234, are the fraction of a second. The format has to
    // print all seven, or reading it back would lose ticks.
    const DateTime t = FromTicks(638'512'345'678'901'234);
    EXPECT_EQ(FormatDateTime(t), "2024-05-13T22:02:47.8901234Z");
    EXPECT_EQ(TryParseDateTime(FormatDateTime(t)), t);
    EXPECT_EQ(FormatDateTime(MinDateTime()), "0001-01-01T00:00:00.0000000Z");
}

TEST(GameClock, FollowsTheRunsClockUntilASourceIsSet) {
    auto clock = std::make_shared<eng::ManualClock>();
    // The clock is handed to the run, and GameClock finds it there without being told of it.
    eng::Runtime runtime(eng::RuntimeOptions{.clock = clock});
    EXPECT_EQ(GameClock::UtcNow(), FromSystem(clock->UtcNow()));
    clock->SetUtc(clock->UtcNow() - hours(5));
    EXPECT_EQ(GameClock::UtcNow(), FromSystem(clock->UtcNow())) << "it may go back";
    const DateTime server = FromTicks(638'600'000'000'000'000);
    GameClock::SetSource([server] { return server; });
    EXPECT_EQ(GameClock::UtcNow(), server);
    // Setting null removes the source and returns to the run's clock.
    GameClock::SetSource(nullptr);
    EXPECT_EQ(GameClock::UtcNow(), FromSystem(clock->UtcNow()));
}

TEST(GameClock, SourceBelongsToItsRun) {
    const DateTime server = FromTicks(638'600'000'000'000'000);
    {
        // This run ends with the block while its source is still set. The next run must show its
        // own clock's time, not the server value.
        eng::Runtime runtime;
        GameClock::SetSource([server] { return server; });
    }
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Runtime next(eng::RuntimeOptions{.clock = clock});
    EXPECT_EQ(GameClock::UtcNow(), FromSystem(clock->UtcNow()));
}

}  // namespace
}  // namespace Brevik::Util
