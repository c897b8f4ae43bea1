#pragma once
// DownloadQueue: downloads a list of tasks with at most maxConcurrent DownloadJobs running,
// giving each task up to kMaxTries tries (a failed try starts the next one at once), and
// keeps the tasks in lists by outcome. IsDone() turns true when nothing runs any more;
// DoneCount() + GetFailed().size() == TotalCount() then. The lists move under a
// std::recursive_mutex (a job's handler may run while Pump holds it). One Run per queue.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "net/download_task.h"

namespace Brevik::Network {

class DownloadQueue : public std::enable_shared_from_this<DownloadQueue> {
  public:
    static constexpr int kMaxTries = 3;
    static constexpr int kJobTimeoutMs = 30000;

    explicit DownloadQueue(int maxConcurrent, int jobTimeoutMs = kJobTimeoutMs,
                           std::uint64_t maxBytes = 256ull * 1024 * 1024);

    void Run(std::vector<std::shared_ptr<DownloadTask>> tasks);
    bool IsDone() const { return isDone_; }
    int TotalCount() const { return static_cast<int>(all_.size()); }
    int DoneCount() const { return static_cast<int>(done_.size()); }
    int RunningCount() const;
    std::vector<std::shared_ptr<DownloadTask>> GetFailed() const;

  private:
    void Pump();
    void RunTask(const std::shared_ptr<DownloadTask>& task);
    void OnTaskComplete(const std::shared_ptr<DownloadTask>& task);
    void OnTaskError(const std::shared_ptr<DownloadTask>& task, const std::string& error);
    void Remove(const std::shared_ptr<DownloadTask>& task);

    mutable std::recursive_mutex lock_;
    std::deque<std::shared_ptr<DownloadTask>> waiting_;
    std::vector<std::shared_ptr<DownloadTask>> all_;
    std::vector<std::shared_ptr<DownloadTask>> running_;
    std::vector<std::shared_ptr<DownloadTask>> done_;
    std::vector<std::shared_ptr<DownloadTask>> failed_;
    int maxConcurrent_;
    int jobTimeoutMs_;
    std::uint64_t maxBytes_;
    bool isDone_ = false;
};

}  // namespace Brevik::Network
