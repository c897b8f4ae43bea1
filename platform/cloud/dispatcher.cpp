/*
 * Keeps delayed jobs in one unsorted list under a mutex and runs them by due time, on a worker
 * thread or inside Poll(). Submitting stamps a job with a sequence number and a due time, and
 * NextIndex() picks the next one whose channel is not paused. Both runners take the job off the
 * list and release the mutex before calling it, so a job may submit more work, pause a channel or
 * stop the dispatcher.
 */
#include "platform/cloud/dispatcher.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/log/log.h"

namespace eng::cloud {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Dispatcher::Dispatcher(Delivery delivery, Executor executor,
                       std::function<double()> monotonicSeconds)
    : delivery_(delivery),
      executor_(std::move(executor)),
      monotonic_(delivery == Delivery::Polled && monotonicSeconds ? std::move(monotonicSeconds)
                                                                  : std::function<double()>()) {
    // Started in the body, when the members that the loop uses have all been initialised.
    if (delivery_ == Delivery::WorkerThread) worker_ = std::thread([this] { WorkerLoop(); });
}

Dispatcher::~Dispatcher() {
    Stop();
}

double Dispatcher::Now() const {
    // monotonic_ is set only in Polled mode, so the worker's due times and its timed wait both
    // follow a steady clock.
    return monotonic_ ? monotonic_() : SteadySeconds();
}

void Dispatcher::Submit(Channel channel, double delaySeconds, std::function<void()> job) {
    const double now = Now();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        const int c = static_cast<int>(channel);
        // Later requests of a channel never overtake earlier ones.
        const double due = std::max(now + std::max(0.0, delaySeconds), lastDue_[c]);
        // Example: with a job of this channel due at 10.5, one submitted at 10.1 with a delay of
        // 0.2 is also due at 10.5, not 10.3. The sequence number then keeps the two in order.
        lastDue_[c] = due;
        jobs_.push_back({nextSeq_++, channel, due, std::move(job)});
    }
    wake_.notify_all();
}

void Dispatcher::SubmitTimer(Channel channel, double delaySeconds, std::function<void()> job) {
    const double now = Now();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // lastDue_ is neither read nor raised, which is what lets a timer pass other jobs without
        // delaying them.
        jobs_.push_back({nextSeq_++, channel, now + std::max(0.0, delaySeconds), std::move(job)});
    }
    wake_.notify_all();
}

void Dispatcher::Hand(std::function<void()> completion) {
    if (!completion) return;
    if (executor_) {
        executor_(std::move(completion));
    } else {
        RunGuarded(completion);
    }
}

void Dispatcher::SetPaused(Channel channel, bool paused) {
    {
        std::lock_guard lock(mutex_);
        const int c = static_cast<int>(channel);
        if (paused_[c] == paused) return;
        paused_[c] = paused;
        if (!paused) {
            // Held requests go out now, after their own latency at the earliest.
            const double now = Now();
            lastDue_[c] = std::max(lastDue_[c], now);
        }
    }
    wake_.notify_all();
}

bool Dispatcher::paused(Channel channel) const {
    std::lock_guard lock(mutex_);
    return paused_[static_cast<int>(channel)];
}

// The caller must hold mutex_, and the index is good only until the list changes or the lock is
// released.
int Dispatcher::NextIndex(std::uint64_t seqLimit) const {
    int best = -1;
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        const Job& j = jobs_[i];
        if (j.seq >= seqLimit || paused_[static_cast<int>(j.channel)]) continue;
        if (best < 0 || j.due < jobs_[static_cast<std::size_t>(best)].due ||
            (j.due == jobs_[static_cast<std::size_t>(best)].due &&
             j.seq < jobs_[static_cast<std::size_t>(best)].seq)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::size_t Dispatcher::Poll() {
    if (delivery_ != Delivery::Polled) return 0;
    std::uint64_t limit;
    {
        std::lock_guard lock(mutex_);
        // Jobs submitted from now on get this number or a higher one and wait for the next Poll(),
        // so a job that resubmits itself with no delay cannot keep the loop going.
        limit = nextSeq_;
    }
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> run;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            const int i = NextIndex(limit);
            // If the earliest job is not due, no other is. The clock is read with mutex_ held, so
            // a clock passed in must not call back into the dispatcher.
            if (i < 0 || jobs_[static_cast<std::size_t>(i)].due > Now()) break;
            run = std::move(jobs_[static_cast<std::size_t>(i)].run);
            jobs_.erase(jobs_.begin() + i);
        }
        RunGuarded(run);
        ++ran;
    }
    return ran;
}

std::size_t Dispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void Dispatcher::Stop() {
    std::vector<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    // Waits for a job already running to finish. A job may call Stop() from the worker, and a
    // thread cannot join itself.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    // `dropped` goes out of scope here, outside the lock: the jobs' captures may be heavy.
}

void Dispatcher::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return;
        const int i = NextIndex(UINT64_MAX);
        if (i < 0) {
            // The list is empty or its channels are paused, so only a submit, a resume or a stop
            // can change anything.
            wake_.wait(lock);
            continue;
        }
        const double due = jobs_[static_cast<std::size_t>(i)].due;
        const double now = Now();
        if (due > now) {
            // A notify may end the wait early, for instance for a job that is due sooner, so the
            // loop chooses again rather than running job i.
            wake_.wait_for(lock, std::chrono::duration<double>(due - now));
            continue;
        }
        std::function<void()> run = std::move(jobs_[static_cast<std::size_t>(i)].run);
        jobs_.erase(jobs_.begin() + i);
        lock.unlock();
        RunGuarded(run);
        // Destroys the job's captures before the mutex is taken again, as their destructors may
        // run arbitrary code.
        run = nullptr;
        lock.lock();
    }
}

// An exception that left the worker's thread function would terminate the process, so it is logged
// here and the remaining jobs go on.
void Dispatcher::RunGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::Get("Cloud")->error("a cloud call-back threw: {}", e.what());
    } catch (...) {
        log::Get("Cloud")->error("a cloud call-back threw a non-standard exception");
    }
}

}  // namespace eng::cloud
