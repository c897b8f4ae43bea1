#pragma once
// StopwatchScope: a named stopwatch for timing a stretch of work. Measure(name) gives a
// scope handle that starts a fresh stopwatch under the name and stops it when disposed
// (or destroyed); the elapsed time stays on the stopwatch and is reported nowhere.
#include <chrono>
#include <memory>
#include <string>

namespace Brevik::Util {

class StopwatchScopeHandle;

class StopwatchScope {
  public:
    // A new stopwatch under the name, started.
    void Start(std::string name);
    void Stop();

    const std::string& name() const { return name_; }
    bool isRunning() const { return running_; }
    std::chrono::nanoseconds elapsed() const;

    static StopwatchScopeHandle Measure(std::string name);

  private:
    using Clock = std::chrono::steady_clock;
    std::string name_;
    Clock::time_point started_{};
    std::chrono::nanoseconds elapsed_{0};
    bool running_ = false;
};

// The scope object of StopwatchScope::Measure: move-only; Dispose stops the stopwatch
// and forgets it, so a second Dispose does nothing.
class StopwatchScopeHandle {
  public:
    StopwatchScopeHandle(std::shared_ptr<StopwatchScope> scope, std::string name);
    StopwatchScopeHandle(StopwatchScopeHandle&&) noexcept = default;
    StopwatchScopeHandle& operator=(StopwatchScopeHandle&& other) noexcept;
    StopwatchScopeHandle(const StopwatchScopeHandle&) = delete;
    StopwatchScopeHandle& operator=(const StopwatchScopeHandle&) = delete;
    ~StopwatchScopeHandle() { Dispose(); }

    void Dispose();
    // The stopwatch while the scope is open, else nullptr.
    const StopwatchScope* scope() const { return scope_.get(); }

  private:
    std::shared_ptr<StopwatchScope> scope_;
};

}  // namespace Brevik::Util
