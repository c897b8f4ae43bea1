/*
 * Runs the location probe against a scripted local service, with a manual clock and hand-driven
 * frames in place of real waiting. A coroutine host carries the probe, each tick advances it, and
 * the test then compares the callback, the log, and the service's state and start count. A
 * successful probe leaves the service running; destroying the utility stops it.
 */
#include "foundation/util/device_location.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/routine_host.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/local_location_service.h"
#include "platform/services/services.h"

namespace Brevik {
namespace {

using eng::services::LocationServiceStatus;

eng::RuntimeOptions ManualClockOptions() {
    eng::RuntimeOptions options;
    options.clock = std::make_shared<eng::ManualClock>();
    return options;
}

struct ProbeRun {
    // Must be declared before runtime: members are built in order, and the lambda that initialises
    // runtime assigns this one. Placed later, it would be reset to null afterwards.
    std::shared_ptr<eng::ManualClock> clock;
    eng::Runtime runtime{[this] {
        auto options = ManualClockOptions();
        clock = std::static_pointer_cast<eng::ManualClock>(options.clock);
        return options;
    }()};
    // This and host are set up through the run, so they have to follow runtime in the declaration
    // order.
    eng::services::LocalLocationService& service =
        eng::services::Services::Of(runtime).localLocation();
    Util::RoutineHost* host = eng::GameObject::Create("probe")->AddComponent<Util::RoutineHost>();
    eng::log::TestSink sink;

    // Steps are summed in double, so a step like 0.1 may give one tick more than the plain
    // division suggests.
    void Frames(double seconds, double dt = 0.1) {
        for (double t = 0; t < seconds; t += dt) runtime.Tick(static_cast<float>(dt));
    }
};

TEST(DeviceLocation, ProbeOutcomes) {
    struct Case {
        const char* name;
        bool enabled;
        bool fails;
        double startupSeconds;
        int probeSeconds;
        const char* logged;
        bool fix;
        LocationServiceStatus after;
        int starts;
    };
    // The limit decides between similar cases: a start of 4.5 s misses a limit of 3 and the
    // service is stopped, while 2.9 s just makes it and the service stays on. A limit of 0 still
    // starts the service once before timing out; a disabled service is never started.
    const std::vector<Case> cases = {
        {"disabled", false, false, 1, 5, "Location not enable", false,
         LocationServiceStatus::Stopped, 0},
        {"zero seconds", true, false, 1, 0, "Timed out", false, LocationServiceStatus::Stopped, 1},
        {"too slow", true, false, 4.5, 3, "Timed out", false, LocationServiceStatus::Stopped, 1},
        {"fix in the last second", true, false, 2.9, 3, "determine device location", true,
         LocationServiceStatus::Running, 1},
        {"quick fix", true, false, 0.5, 10, "determine device location", true,
         LocationServiceStatus::Running, 1},
        {"failed", true, true, 0.5, 10, "Unable to determine device location", false,
         LocationServiceStatus::Stopped, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeRun run;
        run.service.SetScript(
            {c.enabled, c.fails, {1, c.startupSeconds}, {59.9139f, 10.7522f, 0, 5, 5, 0}});
        DeviceLocation location(run.service);
        int calls = 0;
        std::optional<GeoLocation> got;
        run.host->StartCoroutine(
            location.Probe(c.probeSeconds, [&](std::optional<GeoLocation> fix) {
                ++calls;
                got = fix;
            }));
        // Outlasts the longest limit, 10 s, so a second callback arriving at the timeout would
        // also show up in calls.
        run.Frames(12);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(run.sink.Contains(c.logged));
        EXPECT_EQ(run.service.status(), c.after);
        EXPECT_EQ(run.service.startCount(), c.starts);
        EXPECT_EQ(got.has_value(), c.fix);
        if (c.fix) {
            EXPECT_NEAR(got->latitude, 59.9139, 1e-4);
            EXPECT_NEAR(got->longitude, 10.7522, 1e-4);
        }
        // No line carries the position.
        for (const auto& record : run.sink.Records()) {
            // Short prefixes are searched for, so a position logged with fewer decimals is caught
            // too.
            EXPECT_EQ(record.message.find("59.9"), std::string::npos) << record.message;
            EXPECT_EQ(record.message.find("10.75"), std::string::npos) << record.message;
        }
    }
}

TEST(DeviceLocation, StopsWithTheUtility) {
    ProbeRun run;
    run.service.SetScript({true, false, {1, 0.2}, {1, 2, 0, 5, 5, 0}});
    {
        DeviceLocation location(run.service);
        run.host->StartCoroutine(location.Probe(5));
        run.Frames(1);
        EXPECT_FALSE(location.IsNotRunning());
        ASSERT_TRUE(location.GetLocation());
        // The order differs between the two types: the script gives latitude 1 and then longitude
        // 2, while GeoLocation lists longitude first.
        EXPECT_EQ(*location.GetLocation(), (GeoLocation{2, 1}));
    }
    // The run is still alive here, so it was the end of location's scope that stopped the service.
    EXPECT_EQ(run.service.status(), LocationServiceStatus::Stopped);
    DeviceLocation idle(run.service);
    // A utility that has not probed has no position to give while the service is stopped.
    EXPECT_FALSE(idle.GetLocation());
}

}  // namespace
}  // namespace Brevik
