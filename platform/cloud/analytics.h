#pragma once
// Analytics: named events with text or 64-bit integer parameters, in the order given.
// Fire and forget: nothing is reported back; a backend may drop events it cannot send.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace eng::cloud {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual void LogEvent(const AnalyticsEvent& event) = 0;
    void LogEvent(std::string name) { LogEvent(AnalyticsEvent{std::move(name), {}}); }
    virtual void SetUserId(std::string userId) = 0;
};

}  // namespace eng::cloud
