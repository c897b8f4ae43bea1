/*
 * Keeps a limited number of jobs going until the waiting list is empty. Pump moves tasks from
 * waiting_ to running_ and starts them; each final outcome comes back through OnTaskComplete or
 * OnTaskError, which files the task and calls Pump again to refill the free place. A task keeps
 * its place in running_ between tries. Jobs refer to the queue only weakly, so its owner must hold
 * it until IsDone().
 */
#include "net/download_queue.h"

#include <algorithm>

#include "net/download_job.h"
#include "platform/log/log.h"

namespace Brevik::Network {

namespace {

auto DownloadQueueLog() {
    return eng::log::Get("DownloadQueue");
}

}  // namespace

// A limit below 1 becomes 1. With 0, Pump would start nothing and report the queue as done while
// tasks still wait.
DownloadQueue::DownloadQueue(int maxConcurrent, int jobTimeoutMs, std::uint64_t maxBytes)
    : maxConcurrent_(std::max(1, maxConcurrent)), jobTimeoutMs_(jobTimeoutMs), maxBytes_(maxBytes) {}

void DownloadQueue::Run(std::vector<std::shared_ptr<DownloadTask>> tasks) {
    {
        std::lock_guard guard(lock_);
        waiting_.clear();
        running_.clear();
        done_.clear();
        failed_.clear();
        all_ = std::move(tasks);
        for (const auto& task : all_) waiting_.push_back(task);
    }
    Pump();
}

int DownloadQueue::RunningCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(running_.size());
}

std::vector<std::shared_ptr<DownloadTask>> DownloadQueue::GetFailed() const {
    std::lock_guard guard(lock_);
    return failed_;
}

void DownloadQueue::Pump() {
    std::lock_guard guard(lock_);
    while (static_cast<int>(running_.size()) < maxConcurrent_ && !waiting_.empty()) {
        auto task = waiting_.front();
        waiting_.pop_front();
        running_.push_back(task);
        RunTask(task);
    }
    // The limit is at least 1, so an empty running_ after the loop means waiting_ is empty too. An
    // empty task list is therefore done at once.
    if (running_.empty()) isDone_ = true;
}

void DownloadQueue::RunTask(const std::shared_ptr<DownloadTask>& task) {
    task->SetTryCount(task->GetTryCount() + 1);
    auto job = std::make_shared<DownloadJob>(task, jobTimeoutMs_, maxBytes_);
    std::weak_ptr<DownloadQueue> weak = weak_from_this();
    job->onComplete = [weak](std::shared_ptr<DownloadTask> t) {
        // When the queue is gone the outcome is dropped, and no further try or task starts.
        if (auto self = weak.lock()) self->OnTaskComplete(t);
    };
    job->onError = [weak](std::shared_ptr<DownloadTask> t, const std::string& error) {
        if (auto self = weak.lock()) self->OnTaskError(t, error);
    };
    job->Begin();
}

void DownloadQueue::Remove(const std::shared_ptr<DownloadTask>& task) {
    // Callers hold lock_.
    running_.erase(std::remove(running_.begin(), running_.end(), task), running_.end());
}

void DownloadQueue::OnTaskError(const std::shared_ptr<DownloadTask>& task,
                                const std::string& error) {
    DownloadQueueLog()->error("{} (try {}): {}", task->ToString(), task->GetTryCount(), error);
    // RunTask has already counted the failed try. A fresh task fails with counts 1 and 2 and is
    // retried; at 3 it goes to failed_.
    if (task->GetTryCount() < kMaxTries) {
        RunTask(task);
        return;
    }
    {
        std::lock_guard guard(lock_);
        Remove(task);
        failed_.push_back(task);
    }
    Pump();
}

void DownloadQueue::OnTaskComplete(const std::shared_ptr<DownloadTask>& task) {
    {
        std::lock_guard guard(lock_);
        Remove(task);
        done_.push_back(task);
    }
    Pump();
}

}  // namespace Brevik::Network
