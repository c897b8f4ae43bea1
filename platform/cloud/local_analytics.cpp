/*
 * Turns each event into one JSON line appended to a file and keeps a copy of the event in memory.
 * The first event opens the stream, which then stays open between events; after a failed write it
 * is closed, and the next event tries to open it again. One mutex guards the stream, the user id
 * and the recorded list, so lines logged from several threads do not mix.
 */
#include "platform/cloud/local_analytics.h"

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace eng::cloud {

namespace {

std::string IsoTime(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    // Division rounds toward zero, so a time before 1970 with a fraction needs one second less: -1
    // ms gives second -1 here and 999 ms below, which reads as 23:59:59.999.
    if (ms < 0 && ms % 1000) --secs;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(((ms % 1000) + 1000) % 1000));
    return buf;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path file,
                               std::function<std::chrono::system_clock::time_point()> utcNow)
    : file_(std::move(file)), utcNow_(std::move(utcNow)) {
    if (!utcNow_) utcNow_ = [] { return std::chrono::system_clock::now(); };
}

void LocalAnalytics::LogEvent(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : event.parameters) {
        if (params.contains(p.name)) continue;  // the first value of a name counts
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json line = {{"time", IsoTime(utcNow_())},
                                   {"user", userId_},
                                   {"name", event.name},
                                   {"params", std::move(params)}};
    recorded_.push_back(event);
    if (!out_.is_open()) out_.open(file_, std::ios::app | std::ios::binary);
    if (out_.is_open()) out_ << line.dump() << '\n';
    out_.flush();
    // A failed open ends up here too, since it sets the stream's fail state. Closing and then
    // clearing gives the next event a fresh try; warned_ is not reset, so later failures are
    // silent.
    if (!out_.good()) {
        if (!warned_) {
            log::Get("Cloud")->warn("analytics events are not kept: cannot write '{}'",
                                    file_.string());
            warned_ = true;
        }
        out_.close();
        out_.clear();
    }
}

void LocalAnalytics::SetUserId(std::string userId) {
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
}

std::vector<AnalyticsEvent> LocalAnalytics::Recorded() const {
    std::lock_guard lock(mutex_);
    return recorded_;
}

void LocalAnalytics::ClearRecorded() {
    std::lock_guard lock(mutex_);
    recorded_.clear();
}

}  // namespace eng::cloud
