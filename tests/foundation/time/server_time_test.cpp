/*
 * Runs ServerTime and ServerClock on a hand-moved clock, with a local HTTP server and a local
 * cloud backend as time sources, to pin which source wins and what the time follows afterwards.
 * The fixture's Make builds the clock, the backend and the server time in that order, each using
 * what came before. A test scripts the mirrors or the `date` function, calls Sync and runs frames
 * until its Outcome is called. Those frames have to poll the backend for its answers to arrive.
 * The ServerClock tests at the end do without the fixture.
 */
#include "foundation/time/server_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clock_run.h"
#include "foundation/time/server_clock.h"
#include "foundation/util/game_clock.h"
#include "platform/cloud/local_backend.h"
#include "platform/cloud/local_functions.h"
#include "support/http_test_server.h"

namespace Brevik {
namespace {

using namespace std::chrono;
using eng::testing::ClosedPort;
using eng::testing::HttpReply;
using eng::testing::HttpTestServer;
using testing::ClockRun;
using Util::DateTime;

// Fractions are kept down to a tick and anything finer is cut toward zero, so Unix(-0.5) lies half
// a second before the epoch.
DateTime Unix(double seconds) {
    return Util::FromTicks(Util::kUnixEpochTicks) +
           duration_cast<Util::TickDuration>(duration<double>(seconds));
}

DateTime Utc(sys_days day, int h, int m = 0) {
    return Util::FromSystem(day + hours(h) + minutes(m));
}

// A sync's call-backs, counted.
struct Outcome {
    int calls = 0;
    bool success = false;
    std::optional<DateTime> time;
    ServerTime::Callback Callback() {
        // Holds a pointer to this Outcome, which therefore has to stay in place until the sync has
        // ended.
        return [this](bool ok, std::optional<DateTime> t) {
            ++calls;
            success = ok;
            time = t;
        };
    }
};

// A server time over a local backend whose `date` function the test scripts, and mirrors
// on the test HTTP server.
class ServerTimeTest : public ::testing::Test {
  protected:
    void SetUp() override { Make({}); }

    void Make(std::vector<std::string> mirrors, double monotonic = 0) {
        // Torn down from user to used: the server time calls into the backend, and the backend
        // reads the run's clock through a raw pointer. The scripted answer, the call count and the
        // closed flag are not reset here.
        time_.reset();
        backend_.reset();
        run_.reset();
        run_ =
            std::make_unique<ClockRun>(nlohmann::json::object(), testing::DefaultUtc(), monotonic);
        eng::cloud::LocalBackendOptions options;
        options.delivery = eng::cloud::Delivery::Polled;
        auto* clock = &run_->clock();
        options.monotonicSeconds = [clock] { return clock->Monotonic(); };
        options.utcNow = [clock] { return clock->UtcNow(); };
        backend_ =
            std::make_unique<eng::cloud::LocalBackend>(run_->persistent() / "cloud", options);
        backend_->localFunctions().Define("date", [this](const nlohmann::json&) {
            ++dateCalls_;
            return eng::cloud::Result<nlohmann::json>::Ok(nlohmann::json(dateAnswer_));
        });
        ServerTime::Sources sources;
        // Reads the fixture's flag at each call, so a test may change it after Make. The mirror
        // list is handed over once, so changing it takes a new Make.
        sources.isNtpClosed = [this] { return ntpClosed_; };
        sources.functions = [this]() -> eng::cloud::Functions* { return &backend_->Functions(); };
        sources.timeServers = std::move(mirrors);
        time_ = std::make_unique<ServerTime>(sources);
        time_->CreateHost();
    }

    // Runs frames (polling the backend) until the sync has called back.
    void Await(const Outcome& outcome, double seconds = 30) {
        run_->RunUntil(
            [&] {
                backend_->Poll();
                return outcome.calls > 0;
            },
            seconds);
        // Nothing more arrives later.
        for (int i = 0; i < 5; ++i) {
            backend_->Poll();
            run_->Frame();
        }
    }

    std::unique_ptr<ClockRun> run_;
    std::unique_ptr<eng::cloud::LocalBackend> backend_;
    std::unique_ptr<ServerTime> time_;
    std::atomic<int> dateCalls_{0};
    std::string dateAnswer_ = "2024-05-01T10:00:00.000Z";
    bool ntpClosed_ = false;
};

TEST_F(ServerTimeTest, OfflineCallsBackAtOnceOnDeviceTime) {
    run_->runtime().application().SetInternetReachability(eng::NetworkReachability::NotReachable);
    Outcome outcome;
    // No Await here: the call-back has to run inside Sync, before it returns.
    time_->Sync(outcome.Callback());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(time_->IsSynced());
    EXPECT_EQ(time_->GetNow(), Util::FromSystem(run_->clock().UtcNow()));
    EXPECT_EQ(dateCalls_, 0);
}

// The sources a sync walks through, by what each mirror does.
TEST_F(ServerTimeTest, SourcesInOrder) {
    struct Case {
        const char* name;
        HttpReply first;
        HttpReply second;
        bool ntpClosed;
        bool secondAsked;
        bool dateAsked;
        std::optional<double> expectedUnix;  // nullopt: the date function's time
        double atLeastSeconds;
    };
    // In these cases only a mirror that times out passes the turn to the next one. A mirror that
    // replies with an error status or without a usable st sends the sync straight to the date
    // function, although the second mirror has a good time to offer.
    const std::vector<Case> cases = {
        {"first mirror times out, second answers", HttpReply::Hang(),
         HttpReply::Json(R"({"id":"x","it":0,"st":1700000000.5,"leap":37})"), false, true, false,
         1700000000.5 /* the second mirror's own round trip */, 5.0},
        {"non-JSON 500: date function at once", HttpReply::Text("<html>oops</html>", 500),
         HttpReply::Json(R"({"st":1700000000})"), false, false, true, std::nullopt, 0},
        {"500 with JSON is no time", HttpReply::Json(R"({"st":1700000000})", 500),
         HttpReply::Json(R"({"st":1700000000})"), false, false, true, std::nullopt, 0},
        {"JSON without st is no time", HttpReply::Json(R"({"id":"x"})"),
         HttpReply::Json(R"({"st":1700000000})"), false, false, true, std::nullopt, 0},
        {"st of zero is no time", HttpReply::Json(R"({"st":0})"),
         HttpReply::Json(R"({"st":1700000000})"), false, false, true, std::nullopt, 0},
        {"close_ntp asks no mirror", HttpReply::Json(R"({"st":1700000000})"),
         HttpReply::Json(R"({"st":1700000000})"), true, false, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        server.Route("GET", "/a/cgi-bin/json", c.first);
        server.Route("GET", "/b/cgi-bin/json", c.second);
        // One address ends in a slash and the other does not; both must lead to a well-formed
        // /cgi-bin/json path.
        Make({server.Url("/a"), server.Url("/b/")});
        ntpClosed_ = c.ntpClosed;
        const double start = run_->clock().Monotonic();
        Outcome outcome;
        time_->Sync(outcome.Callback());
        Await(outcome);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.success);
        EXPECT_TRUE(time_->IsSynced());
        EXPECT_EQ(server.RequestsTo("/a/cgi-bin/json").size(), c.ntpClosed ? 0u : 1u);
        EXPECT_EQ(server.RequestsTo("/b/cgi-bin/json").size(), c.secondAsked ? 1u : 0u);
        // The count runs on from case to case, as Make leaves it alone, so a case that expects no
        // call has to stand before those that make one.
        EXPECT_EQ(dateCalls_ > 0, c.dateAsked);
        ASSERT_TRUE(outcome.time);
        if (c.expectedUnix) {
            // Nothing of the first mirror's 5 seconds may be added: half of that wait would put
            // the time 2.5 s too late.
            EXPECT_EQ(*outcome.time, Unix(*c.expectedUnix));
        } else {
            EXPECT_EQ(*outcome.time, *Util::TryParseDateTime(dateAnswer_));
        }
        EXPECT_GE(run_->clock().Monotonic() - start, c.atLeastSeconds);
        server.Stop();
    }
}

TEST_F(ServerTimeTest, HalfTheWholeSecondRoundTripIsAdded) {
    HttpTestServer server;
    // Sent at monotonic 100.2 (second 100); the reply arrives at 101.1 (second 101).
    server.Route("GET", "/m/cgi-bin/json", [this](const eng::testing::HttpRequestRecord&) {
        // Moves the clock while the request is in flight. Whole seconds count: 101 - 100 = 1, half
        // of that is 0.5, and 1000.25 + 0.5 = 1000.75. Halving the true 0.9 would give 1000.70.
        run_->clock().Advance(0.9);
        return HttpReply::Json(R"({"st":1000.25})");
    });
    Make({server.Url("/m")}, 100.2);
    Outcome outcome;
    time_->Sync(outcome.Callback());
    // Await is not used, because its extra frames would run before GetNow is read, and the exact
    // comparison below needs a clock that has not moved since the reply.
    run_->RunUntil([&] { return outcome.calls > 0; }, 5, 0.0);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_EQ(*outcome.time, Unix(1000.75));
    EXPECT_EQ(time_->GetNow(), Unix(1000.75));
}

TEST_F(ServerTimeTest, EverySourceFailingCallsBackOnce) {
    ClosedPort a, b;
    Make({a.Url("/x"), b.Url("/y")});
    // Faults belong to the backend that Make has just built, so they have to be added after it.
    backend_->AddFault({eng::cloud::Operation::Call, "date"});
    Outcome outcome;
    time_->Sync(outcome.Callback());
    Await(outcome);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(time_->IsSynced());
}

TEST_F(ServerTimeTest, ADateFunctionThatNeverAnswersEndsAtItsTimeLimit) {
    backend_->AddFault({eng::cloud::Operation::Call, "date", eng::cloud::FaultAction::NeverAnswer});
    Outcome outcome;
    time_->Sync(outcome.Callback());
    // The two waits run on one clock and so bracket the limit: no call-back by 9 s, then the
    // failure within about 3 s more.
    Await(outcome, 9);
    EXPECT_EQ(outcome.calls, 0);
    Await(outcome, 3);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
}

TEST_F(ServerTimeTest, DateFunctionAnswers) {
    struct Case {
        const char* answer;
        std::optional<DateTime> expected;
    };
    const sys_days day = year(2024) / March / 1;
    const std::vector<Case> cases = {
        {"2024-03-01T10:00:00+09:00", Utc(day, 1)},
        {"2024-03-01T10:00:00", Utc(day, 10)},  // no zone: UTC
        {"2024-03-01T10:00:00.123Z", Utc(day, 10) + milliseconds(123)},
        {"01/03/2024 10:00", std::nullopt},  // regional forms are refused
        {"", std::nullopt},
        {"2024-02-30T10:00:00Z", std::nullopt},
    };
    const char* oldTz = std::getenv("TZ");
    // Copied, because setenv may overwrite or free the text getenv pointed to. From then on the
    // pointer serves only to tell a set variable from an unset one.
    const std::string saved = oldTz ? oldTz : "";
    // An answer without a zone must not be read as local time: 10:00 would become 01:00 UTC in
    // Tokyo and 15:00 UTC in New York. tzset makes the C library pick up each change.
    for (const char* tz : {"Asia/Tokyo", "America/New_York", "UTC"}) {
        setenv("TZ", tz, 1);
        tzset();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tz) + " " + c.answer);
            Make({});
            dateAnswer_ = c.answer;
            Outcome outcome;
            time_->Sync(outcome.Callback());
            Await(outcome);
            EXPECT_EQ(outcome.calls, 1);
            EXPECT_EQ(outcome.success, c.expected.has_value());
            if (c.expected) {
                EXPECT_EQ(*outcome.time, *c.expected);
            }
        }
    }
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ServerTimeTest, AfterASyncTheDeviceClockMovesNothing) {
    Outcome outcome;
    time_->Sync(outcome.Callback());
    Await(outcome);
    ASSERT_TRUE(outcome.success);
    const DateTime before = time_->GetNow();
    EXPECT_NE(before, Util::FromSystem(run_->clock().UtcNow()));
    // The shifts add up: the device clock stands one hour ahead, then back where it began, then
    // one hour behind.
    for (int direction : {+1, -1, -1}) {
        run_->clock().SetUtc(run_->clock().UtcNow() + hours(direction));
        EXPECT_EQ(time_->GetNow(), before);
    }
    run_->Frame(2.0);
    EXPECT_EQ(time_->GetNow(), before + seconds(2));
}

// While a resync fails, the time still follows the last good answer, whichever side of it
// the device clock lies on (its own time is never taken).
TEST_F(ServerTimeTest, AFailedResyncKeepsTheLastGoodPairButReadsUnsynced) {
    // The same moment as the fixture's dateAnswer_; the two have to change together.
    const auto answer = sys_days(year(2024) / May / 1) + hours(10);
    for (auto device : {answer - days(61), answer + days(61), answer + hours(5)}) {
        SCOPED_TRACE(Util::FormatDateTime(Util::FromSystem(device)));
        Make({});
        Outcome first;
        time_->Sync(first.Callback());
        Await(first);
        ASSERT_TRUE(first.success);
        run_->clock().SetUtc(device);
        backend_->AddFault({eng::cloud::Operation::Call, "date"});
        Outcome second;
        time_->Sync(second.Callback());
        EXPECT_FALSE(time_->IsSynced());  // from the start of the sync
        Await(second);
        EXPECT_FALSE(second.success);
        EXPECT_FALSE(time_->IsSynced());
        const double since = duration<double>(time_->GetNow() - *first.time).count();
        // Only the frames run since the first answer may show here. Falling back on the device
        // clock would be off by 5 hours or 61 days, early or late, so both bounds are needed.
        EXPECT_GE(since, 0.0);
        EXPECT_LT(since, 60.0);
    }
}

TEST_F(ServerTimeTest, InitInstallsTheGameClockAndSyncs) {
    EXPECT_EQ(Util::GameClock::UtcNow(), Util::FromSystem(run_->clock().UtcNow()));
    time_->Init();
    run_->RunUntil(
        [&] {
            backend_->Poll();
            return time_->IsSynced();
        },
        5);
    ASSERT_TRUE(time_->IsSynced());
    EXPECT_EQ(Util::GameClock::UtcNow(), time_->GetNow());
    EXPECT_NE(Util::GameClock::UtcNow(), Util::FromSystem(run_->clock().UtcNow()));
}

TEST(ServerClock, Zones) {
    ClockRun run;
    struct Case {
        TimeZoneCode zone;
        int offsetSeconds;
    };
    const std::vector<Case> cases = {
        {TimeZoneCode::JST, 9 * 3600},
        {TimeZoneCode::IST, 5 * 3600 + 1800},
        {TimeZoneCode::CNT, -(3 * 3600 + 1800)},
        {TimeZoneCode::UTC, 0},
        {TimeZoneCode::INVALID, 0},
        {static_cast<TimeZoneCode>(77), 0},
    };
    const std::int64_t unix = 1709294400;  // 2024-03-01T12:00:00Z
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.zone));
        // The two directions shift oppositely. For JST, 12:00 UTC becomes 21:00 on the wall clock,
        // while a wall clock of 12:00 read as JST is 03:00 UTC. INVALID and the unlisted 77 act as
        // UTC.
        EXPECT_EQ(ServerClock::ToTimeZone(unix, c.zone),
                  ServerClock::FromUnixSeconds(unix + c.offsetSeconds));
        EXPECT_EQ(ServerClock::ToUnixSeconds(ServerClock::FromUnixSeconds(unix), c.zone),
                  unix - c.offsetSeconds);
    }
}

TEST(ServerClock, FollowsTheServerFromTheMonotonicClock) {
    ClockRun run(nlohmann::json::object(), testing::DefaultUtc(), 10.7);
    ServerClock::SetServerTime(5000);
    run.clock().SetUtc(run.clock().UtcNow() - hours(3));
    EXPECT_EQ(ServerClock::ToUnixSeconds(ServerClock::Now()), 5000);
    run.Frame(2.5);
    // The monotonic clock went from 10.7 to 13.2. In whole seconds that is 13 - 10 = 3, while
    // cutting the elapsed 2.5 would give 5002.
    EXPECT_EQ(ServerClock::ToUnixSeconds(ServerClock::Now()), 5003);
    // Rounds down, not toward zero, so a time just before the epoch does not land in second 0.
    EXPECT_EQ(ServerClock::ToUnixSeconds(Unix(-0.5)), -1);
}

}  // namespace
}  // namespace Brevik
