/*
 * Checks that a TestSink records what named loggers emit while it is alive, filtered by the global
 * level, and that its records can be queried by level or text.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, TestSinkCapturesNamedLinesAtOrAboveTheLevel) {
    eng::log::TestSink sink;
    eng::log::SetLevel(eng::log::Level::Info);
    eng::log::Get("Net")->debug("hidden");
    eng::log::Get("Net")->warn("retry {}", 2);
    eng::log::Get("Battle")->error("boom");

    auto records = sink.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].logger, "Net");
    EXPECT_EQ(records[0].message, "retry 2");
    EXPECT_EQ(records[1].level, eng::log::Level::Error);
    EXPECT_EQ(sink.Count(eng::log::Level::Error), 1u);
    EXPECT_FALSE(sink.Contains("hidden"));
}

TEST(Log, SinkStopsCapturingWhenDestroyed) {
    // The logger is fetched before either sink exists, so sinks must also reach loggers already
    // handed out.
    auto logger = eng::log::Get("Scoped");
    {
        eng::log::TestSink sink;
        logger->info("inside");
        EXPECT_TRUE(sink.Contains("inside"));
    }
    // A new sink starts empty and inherits nothing from the destroyed one.
    eng::log::TestSink later;
    logger->info("after");
    EXPECT_FALSE(later.Contains("inside"));
    EXPECT_TRUE(later.Contains("after"));
}

}  // namespace
