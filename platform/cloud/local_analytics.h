#pragma once
// The local backend's analytics: each event is appended as one JSON line to
// "<folder>/analytics.jsonl" ({"time": "<UTC ISO-8601>", "user": "...", "name": "...",
// "params": {"name": "text" or 64-bit integer, ... in the order given}}) and kept in
// memory for tests. A log that cannot be written drops the event with one warning.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/analytics.h"

namespace eng::cloud {

class LocalAnalytics final : public Analytics {
  public:
    LocalAnalytics(std::filesystem::path file,
                   std::function<std::chrono::system_clock::time_point()> utcNow);

    void LogEvent(const AnalyticsEvent& event) override;
    using Analytics::LogEvent;
    void SetUserId(std::string userId) override;

    // Events logged by this instance, oldest first.
    std::vector<AnalyticsEvent> Recorded() const;
    void ClearRecorded();

  private:
    std::filesystem::path file_;
    std::function<std::chrono::system_clock::time_point()> utcNow_;
    mutable std::mutex mutex_;
    std::ofstream out_;
    bool warned_ = false;
    std::string userId_;
    std::vector<AnalyticsEvent> recorded_;
};

}  // namespace eng::cloud
