#pragma once
// The local backend's delivery of requests: each request is a job that runs after the
// backend's latency (plus any scripted delay), in order within its channel, either on a
// worker thread of its own or in Poll() on the caller's thread. Jobs hand their
// completions to the executor, or run them where the job runs when there is none.
// A paused channel (the database while offline) keeps its jobs until it is resumed.
// Stop() drops the jobs not yet run, without completing them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/executor.h"

namespace eng::cloud {

enum class Delivery {
    Polled,        // jobs run in LocalBackend::Poll(), on the polling thread
    WorkerThread,  // jobs run on the backend's worker thread, as a remote answer would
};

class Dispatcher {
  public:
    enum class Channel { Database, Other };
    static constexpr int kChannels = 2;

    // `monotonicSeconds` times the latency in Polled mode (null: a steady clock); the
    // worker always waits on a steady clock.
    Dispatcher(Delivery delivery, Executor executor, std::function<double()> monotonicSeconds);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void Submit(Channel channel, double delaySeconds, std::function<void()> job);
    // A job due after `delaySeconds` that neither waits for nor holds back the channel's
    // other jobs (time limits); it still waits while the channel is paused.
    void SubmitTimer(Channel channel, double delaySeconds, std::function<void()> job);
    // Called by jobs (and for refusals): through the executor, or at once.
    void Hand(std::function<void()> completion);
    void SetPaused(Channel channel, bool paused);
    bool paused(Channel channel) const;

    // Polled mode: runs the jobs that are due and were submitted before the call. Returns
    // how many ran. Does nothing in WorkerThread mode.
    std::size_t Poll();
    // Jobs submitted and neither run nor dropped.
    std::size_t pendingCount() const;
    void Stop();

    Delivery delivery() const noexcept { return delivery_; }

  private:
    struct Job {
        std::uint64_t seq;
        Channel channel;
        double due;
        std::function<void()> run;
    };

    double Now() const;
    // Index of the runnable job with the earliest (due, seq), or -1.
    int NextIndex(std::uint64_t seqLimit) const;
    void WorkerLoop();
    void RunGuarded(const std::function<void()>& fn);

    const Delivery delivery_;
    const Executor executor_;
    const std::function<double()> monotonic_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    double lastDue_[kChannels] = {};
    bool paused_[kChannels] = {};
    std::uint64_t nextSeq_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng::cloud
