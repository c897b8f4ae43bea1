#pragma once
// DownloadJob: fetches one DownloadTask's file through the web kit: a no-cache GET with
// the job's time limit and the size cap, the body to a temporary file beside the target,
// checked against the task's digest and size (when given), then put in place atomically.
// A connection failure, an error status, a time-out, a body that fails its check: the
// task is Failed, the error call-back runs, and the file in place stays as it was.
// Exactly one call-back runs per Begin, on the frame loop (never inside Begin).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/download_task.h"

namespace Brevik::Network {

class DownloadJob : public std::enable_shared_from_this<DownloadJob> {
  public:
    using ErrorCallback = std::function<void(std::shared_ptr<DownloadTask>, const std::string&)>;
    using ProgressCallback = std::function<void(std::shared_ptr<DownloadTask>, float)>;
    using CompleteCallback = std::function<void(std::shared_ptr<DownloadTask>)>;

    static constexpr std::uint64_t kDefaultMaxBytes = 256ull * 1024 * 1024;

    DownloadJob(std::shared_ptr<DownloadTask> task, int timeoutMs,
                std::uint64_t maxBytes = kDefaultMaxBytes);

    ErrorCallback onError = [](std::shared_ptr<DownloadTask>, const std::string&) {};
    ProgressCallback onProgress = [](std::shared_ptr<DownloadTask>, float) {};
    CompleteCallback onComplete = [](std::shared_ptr<DownloadTask>) {};

    int Timeout() const { return timeoutMs_; }
    // Needs a Runtime with its web client; the job keeps itself alive until it reported.
    void Begin();

  private:
    void Finish(const std::string& error);
    std::shared_ptr<DownloadTask> task_;
    int timeoutMs_;
    std::uint64_t maxBytes_;
};

}  // namespace Brevik::Network
