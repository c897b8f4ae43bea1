/*
 * Keeps one process-wide registry of named loggers that share a list of sinks and a level. Get
 * creates a logger from the registry's current state, while SetLevel and TestSink change that
 * state and call Rebuild to carry it to the loggers that already exist. The registry mutex guards
 * these steps; captured records have a mutex of their own.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <map>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace eng::log {

namespace {

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Trace: return spdlog::level::trace;
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Critical: return spdlog::level::critical;
        case Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

Level FromSpd(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace: return Level::Trace;
        case spdlog::level::debug: return Level::Debug;
        case spdlog::level::info: return Level::Info;
        case spdlog::level::warn: return Level::Warn;
        case spdlog::level::err: return Level::Error;
        case spdlog::level::critical: return Level::Critical;
        default: return Level::Off;
    }
}

// One registry for the process: loggers, the shared sinks and the level.
struct Registry {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
    std::vector<spdlog::sink_ptr> sinks;
    Level level = Level::Info;

    Registry() { sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>()); }

    // Each logger has its own copy of the sink list and level, so a change to the registry reaches
    // existing loggers only through here. The caller must hold `mutex`; it is not recursive, so
    // locking it here again would be an error.
    void Rebuild() {
        for (auto& [name, logger] : loggers) {
            logger->sinks() = sinks;
            logger->set_level(ToSpd(level));
        }
    }
};

// Built on first use, so logging also works during the static initialization of other files.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

struct TestSink::Impl : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Record> records;
    // Separate from the mutex of base_sink, which is protected and so out of reach for TestSink's
    // reading methods.
    mutable std::mutex recordsMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(recordsMutex);
        // The message refers to text owned by the logging call, so name and payload are copied.
        // The payload is the bare message, without the time and level that the pattern adds.
        records.push_back(Record{std::string(msg.logger_name.begin(), msg.logger_name.end()),
                                 FromSpd(msg.level),
                                 std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

std::shared_ptr<spdlog::logger> Get(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.loggers.find(name);
    if (it != r.loggers.end()) return it->second;
    auto logger = std::make_shared<spdlog::logger>(std::string(name), r.sinks.begin(), r.sinks.end());
    logger->set_level(ToSpd(r.level));
    // Setting a pattern on a logger sets it on its sinks, which are the shared ones.
    logger->set_pattern("[%H:%M:%S.%e] [%n] [%l] %v");
    r.loggers.emplace(std::string(name), logger);
    return logger;
}

std::string Describe(const std::exception_ptr& error, std::string_view ifNone) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first; rethrowing is the way
    // to reach the exception's message.
    if (!error) return std::string(ifNone);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void SetLevel(Level level) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.level = level;
    r.Rebuild();
}

Level GetLevel() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.level;
}

// The sink gets only lines that pass the logger's level: at the default Info, debug lines are
// never recorded.
TestSink::TestSink() : impl_(std::make_shared<Impl>()) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.sinks.push_back(impl_);
    r.Rebuild();
}

TestSink::~TestSink() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Removes this sink alone by pointer; Rebuild then makes the loggers let go of it.
    std::erase(r.sinks, std::static_pointer_cast<spdlog::sinks::sink>(impl_));
    r.Rebuild();
}

std::vector<Record> TestSink::Records() const {
    std::lock_guard lock(impl_->recordsMutex);
    return impl_->records;
}

// Searches message texts only, not logger names, and is case-sensitive; an empty text matches as
// soon as there is one record.
bool TestSink::Contains(std::string_view text) const {
    std::lock_guard lock(impl_->recordsMutex);
    return std::any_of(impl_->records.begin(), impl_->records.end(),
                       [&](const Record& r) { return r.message.find(text) != std::string::npos; });
}

size_t TestSink::Count(Level level) const {
    std::lock_guard lock(impl_->recordsMutex);
    // Relies on Level being declared from least to most severe: Warn counts Warn, Error and
    // Critical lines but not Info.
    return static_cast<size_t>(std::count_if(impl_->records.begin(), impl_->records.end(),
                                             [&](const Record& r) { return r.level >= level; }));
}

void TestSink::Clear() {
    std::lock_guard lock(impl_->recordsMutex);
    impl_->records.clear();
}

}  // namespace eng::log
