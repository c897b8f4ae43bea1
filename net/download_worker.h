#pragma once
// DownloadWorker and WebClientDownloader: two more single-file downloaders of
// DownloadJob's shape, over the web kit; every call-back runs on the frame loop, exactly
// one of error or completion per Begin. Both apply their time-out and a size cap, send
// the no-cache headers, and put a body in place only after a 2xx reply (atomically).
//   DownloadWorker: the whole body into memory, then written to the file.
//   WebClientDownloader: the body straight to a temporary file beside the path; progress
//     (received / expected, rounded to 2 places, halves away from zero) is reported once
//     per change of the rounded value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/download_task.h"
#include "platform/task/task.h"

namespace Brevik::Network {

class DownloadWorker : public std::enable_shared_from_this<DownloadWorker> {
  public:
    using ErrorCallback = std::function<void(std::shared_ptr<DownloadTask>, const std::string&)>;
    using ProgressCallback = std::function<void(std::shared_ptr<DownloadTask>, float)>;
    using CompleteCallback = std::function<void(std::shared_ptr<DownloadTask>)>;

    DownloadWorker(std::shared_ptr<DownloadTask> task, int timeoutMs,
                   std::uint64_t maxBytes = 256ull * 1024 * 1024);
    ErrorCallback onError = [](std::shared_ptr<DownloadTask>, const std::string&) {};
    ProgressCallback onProgress = [](std::shared_ptr<DownloadTask>, float) {};
    CompleteCallback onComplete = [](std::shared_ptr<DownloadTask>) {};

    static eng::Task<> Begin(std::shared_ptr<DownloadWorker> self);

  private:
    std::shared_ptr<DownloadTask> task_;
    int timeoutMs_;
    std::uint64_t maxBytes_;
};

class WebClientDownloader : public std::enable_shared_from_this<WebClientDownloader> {
  public:
    using ErrorCallback = DownloadWorker::ErrorCallback;
    using ProgressCallback = DownloadWorker::ProgressCallback;
    using CompleteCallback = DownloadWorker::CompleteCallback;

    WebClientDownloader(std::shared_ptr<DownloadTask> task, int timeoutMs,
                        std::uint64_t maxBytes = 256ull * 1024 * 1024);
    ErrorCallback onError = [](std::shared_ptr<DownloadTask>, const std::string&) {};
    ProgressCallback onProgress = [](std::shared_ptr<DownloadTask>, float) {};
    CompleteCallback onComplete = [](std::shared_ptr<DownloadTask>) {};

    // Starts the download; the downloader keeps itself alive until it reported.
    void Begin();
    // received / expected rounded to 2 places, halves away from zero (0 while unknown).
    static float RoundedProgress(std::uint64_t received, std::uint64_t expected);
    // Called once per frame while the transfer runs; public for the frame loop's task.
    void ReportProgress(std::uint64_t received, std::uint64_t expected);

  private:
    static eng::Task<> Run(std::shared_ptr<WebClientDownloader> self);
    std::shared_ptr<DownloadTask> task_;
    int timeoutMs_;
    std::uint64_t maxBytes_;
};

}  // namespace Brevik::Network
