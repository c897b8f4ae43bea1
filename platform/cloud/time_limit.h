#pragma once
// Caller-side time limits for requests that may never answer. Limit() wraps a completion
// so that exactly one of two things reaches it: the answer, or — once Poll() sees the
// deadline passed on the caller's clock — a Timeout error. A late answer is dropped.
// Poll from the frame loop (or a test); the timeout call-back runs in Poll(). Thread-safe:
// the answer may come on any thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

class TimeLimits {
  public:
    // `monotonicSeconds`: the caller's clock (the game's unscaled real time).
    explicit TimeLimits(std::function<double()> monotonicSeconds);

    template <class T>
    std::function<void(const Result<T>&)> Limit(double seconds,
                                                std::function<void(const Result<T>&)> done,
                                                std::string what = "request") {
        return Guard<Result<T>>(seconds, std::move(done),
                                Result<T>::Fail(TimeoutError(seconds, what)));
    }
    std::function<void(const Error&)> Limit(double seconds, std::function<void(const Error&)> done,
                                            std::string what = "request") {
        return Guard<Error>(seconds, std::move(done), TimeoutError(seconds, what));
    }

    // Fires the limits that ran out. Returns how many fired.
    std::size_t Poll();
    // Limits neither answered nor fired.
    std::size_t pendingCount() const;

  private:
    struct Entry {
        double deadline;
        std::shared_ptr<std::atomic<bool>> settled;
        std::function<void()> fire;
    };
    static Error TimeoutError(double seconds, const std::string& what);

    template <class Arg>
    std::function<void(const Arg&)> Guard(double seconds, std::function<void(const Arg&)> done,
                                          Arg onTimeout) {
        auto settled = std::make_shared<std::atomic<bool>>(false);
        auto target = std::make_shared<std::function<void(const Arg&)>>(std::move(done));
        {
            std::lock_guard lock(mutex_);
            entries_.push_back({now_() + seconds, settled, [settled, target, onTimeout] {
                                    if (!settled->exchange(true) && *target) (*target)(onTimeout);
                                }});
        }
        return [settled, target](const Arg& answer) {
            if (!settled->exchange(true) && *target) (*target)(answer);
        };
    }

    std::function<double()> now_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace eng::cloud
