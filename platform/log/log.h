#pragma once
// Named loggers over spdlog. Loggers are created on first use and share one set of
// sinks; tests add a capturing sink. Never pass secrets to a logger: call sites log
// names of settings, not their values.
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

namespace eng::log {

enum class Level { Trace, Debug, Info, Warn, Error, Critical, Off };

// Logger by name ("Net", "Battle", ...). Thread-safe.
std::shared_ptr<spdlog::logger> Get(std::string_view name);

// Level for every logger, present and future.
void SetLevel(Level level);
Level GetLevel();

// The message of a caught exception for a log line; `ifNone` when there is none.
std::string Describe(const std::exception_ptr& error, std::string_view ifNone = "no error");

// One captured line of a test sink.
struct Record {
    std::string logger;
    Level level;
    std::string message;
};

// A sink that keeps every line it gets; attach it for a test's duration.
class TestSink {
public:
    TestSink();
    ~TestSink();
    TestSink(const TestSink&) = delete;
    TestSink& operator=(const TestSink&) = delete;

    std::vector<Record> Records() const;
    bool Contains(std::string_view text) const;
    // Lines at or above `level`.
    size_t Count(Level level) const;
    void Clear();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng::log
