#pragma once
// Shared pieces of the cloud kit's tests: a scratch folder, a frame-loop stand-in that
// queues posted work, and a manual monotonic clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/cloud.h"

namespace cloudtest {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("brevik-cloud-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// What a frame loop does with work posted from other threads: keeps it until the loop
// runs it, on the loop's own thread.
class FrameQueue {
  public:
    eng::cloud::Executor executor() {
        return [this](std::function<void()> work) {
            {
                std::lock_guard lock(mutex_);
                work_.push_back(std::move(work));
            }
            cv_.notify_all();
        };
    }
    // One "frame": runs what was posted before the call.
    std::size_t RunPosted() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(work_);
        }
        for (auto& w : batch) w();
        return batch.size();
    }
    // Waits (bounded) until at least `count` items are queued.
    bool WaitForPosted(std::size_t count,
                       std::chrono::milliseconds atMost = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, atMost, [&] { return work_.size() >= count; });
    }
    std::size_t queued() const {
        std::lock_guard lock(mutex_);
        return work_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::function<void()>> work_;
};

class ManualSeconds {
  public:
    std::function<double()> fn() {
        return [this] { return now_.load(); };
    }
    void Advance(double s) { now_.store(now_.load() + s); }

  private:
    std::atomic<double> now_{100.0};
};

inline eng::cloud::LocalBackendOptions Polled(ManualSeconds* clock = nullptr) {
    eng::cloud::LocalBackendOptions o;
    o.delivery = eng::cloud::Delivery::Polled;
    // Writes are denied where no rule allows them; tests of other features write anywhere
    // below the root.
    o.rules.writable = {"*"};
    if (clock) o.monotonicSeconds = clock->fn();
    o.seed = 42;
    return o;
}

// Polls until `done` is true (bounded: a broken backend fails the test, not hangs it).
inline bool PollUntil(eng::cloud::LocalBackend& backend, const std::function<bool()>& done,
                      int rounds = 100) {
    for (int i = 0; i < rounds && !done(); ++i) backend.Poll();
    return done();
}

// Signs in anonymously on a Polled backend and returns the user id.
inline std::string SignIn(eng::cloud::LocalBackend& backend) {
    std::string uid;
    backend.Auth().SignInAnonymously([&](const eng::cloud::Result<eng::cloud::User>& r) {
        if (r.ok()) uid = r.value.uid;
    });
    PollUntil(backend, [&] { return !uid.empty(); });
    return uid;
}

// Writes on a Polled backend and returns the completion's error.
inline eng::cloud::Error SetNow(eng::cloud::LocalBackend& backend, const std::string& path,
                                nlohmann::json value) {
    bool done = false;
    eng::cloud::Error error;
    backend.Database().GetReference(path).SetValue(std::move(value),
                                                   [&](const eng::cloud::Error& e) {
                                                       error = e;
                                                       done = true;
                                                   });
    PollUntil(backend, [&] { return done; });
    EXPECT_TRUE(done) << "write of " << path << " never completed";
    return error;
}

inline eng::cloud::Result<eng::cloud::DataSnapshot> GetNow(eng::cloud::LocalBackend& backend,
                                                           const eng::cloud::Query& query) {
    bool done = false;
    eng::cloud::Result<eng::cloud::DataSnapshot> result;
    query.GetValue([&](const eng::cloud::Result<eng::cloud::DataSnapshot>& r) {
        result = r;
        done = true;
    });
    PollUntil(backend, [&] { return done; });
    EXPECT_TRUE(done) << "read of " << query.path().ToString() << " never completed";
    return result;
}

inline std::vector<std::string> Keys(const eng::cloud::DataSnapshot& snap) {
    std::vector<std::string> keys;
    for (const auto& c : snap.children()) keys.push_back(c.key());
    return keys;
}

}  // namespace cloudtest
