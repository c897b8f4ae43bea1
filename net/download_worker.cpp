/*
 * Two coroutine downloaders that share the request set-up and the reading of the reply. Each
 * gathers failures, exceptions from the transfer included, in one error string and acts on it
 * after the try block, so an exception from a completion or error handler is not taken for a
 * failed download. DownloadWorker waits for the whole reply and then writes it;
 * WebClientDownloader looks at the running transfer once per frame to report progress. The self
 * parameter lives in the coroutine's frame and keeps the object alive while it is suspended.
 */
#include "net/download_worker.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/task/delay.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;

// A timeoutMs of zero or less sets no limit here; 1500 becomes 1.5 seconds.
std::shared_ptr<eng::web::WebRequest> NoCacheGet(const std::string& uri, int timeoutMs,
                                                 std::uint64_t maxBytes) {
    auto request = eng::web::WebRequest::Get(uri);
    request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request->SetRequestHeader("Pragma", "no-cache");
    if (timeoutMs > 0) request->SetTimeout(timeoutMs / 1000.0);
    request->SetMaxResponseBytes(maxBytes);
    return request;
}

// Empty when the reply is a 2xx body.
std::string Failure(const eng::web::WebRequest& request) {
    const int status = request.responseCode();
    if (request.result() == eng::web::Result::Success && status >= 200 && status <= 299) return {};
    // Callers read an empty string as success, so a reply without error text gets a substitute
    // such as "status 404".
    return request.error().empty() ? "status " + std::to_string(status) : request.error();
}

}  // namespace

DownloadWorker::DownloadWorker(std::shared_ptr<DownloadTask> task, int timeoutMs, std::uint64_t maxBytes)
    : task_(std::move(task)), timeoutMs_(timeoutMs), maxBytes_(maxBytes) {}

eng::Task<> DownloadWorker::Begin(std::shared_ptr<DownloadWorker> self) {
    const fs::path target = self->task_->GetPath();
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    self->task_->SetState(DownloadState::DownLoading);
    eng::log::Get("DownloadWorker")->debug("download Start : {}", self->task_->GetUri());
    std::string error;
    try {
        auto request = NoCacheGet(self->task_->GetUri(), self->timeoutMs_, self->maxBytes_);
        auto operation = request->SendWebRequest();
        co_await operation;
        error = Failure(*request);
        // Stays inside the try, so an exception while writing makes the task Failed, just as one
        // from the transfer does.
        if (error.empty()) eng::storage::WriteFileAtomic(target, request->text());
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        self->task_->SetState(DownloadState::Complete);
        self->onComplete(self->task_);
    } else {
        self->task_->SetState(DownloadState::Failed);
        self->onError(self->task_, error);
    }
}

WebClientDownloader::WebClientDownloader(std::shared_ptr<DownloadTask> task, int timeoutMs,
                                         std::uint64_t maxBytes)
    : task_(std::move(task)), timeoutMs_(timeoutMs), maxBytes_(maxBytes) {}

float WebClientDownloader::RoundedProgress(std::uint64_t received, std::uint64_t expected) {
    // An unknown total is passed as 0; this avoids dividing by it.
    if (expected == 0) return 0.0f;
    const double ratio = static_cast<double>(received) / static_cast<double>(expected);
    // 1 of 3 gives 33.33, rounds to 33 and returns 0.33; 1 of 8 gives 12.5, rounds to 13 and
    // returns 0.13.
    return static_cast<float>(std::round(ratio * 100.0) / 100.0);
}

void WebClientDownloader::ReportProgress(std::uint64_t received, std::uint64_t expected) {
    const float progress = RoundedProgress(received, expected);
    // Comparing floats exactly works because equal percentages come out of the same rounding as
    // equal values. With 1000 bytes expected, 4 bytes round to 0 and a fresh task reports nothing;
    // 6 bytes round to 0.01 and are reported.
    if (progress == task_->GetProgress()) return;
    task_->SetProgress(progress);
    onProgress(task_, progress);
}

void WebClientDownloader::Begin() {
    // Nobody awaits the detached task, so the outcome is visible only through the call-backs and
    // the task's state. The downloader must already be owned by a shared_ptr.
    Run(shared_from_this()).Forget();
}

eng::Task<> WebClientDownloader::Run(std::shared_ptr<WebClientDownloader> self) {
    const fs::path target = self->task_->GetPath();
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    self->task_->SetState(DownloadState::DownLoading);
    eng::log::Get("WebClientDownloader")->debug("download Start : {}", self->task_->GetUri());
    std::string error;
    try {
        auto request = NoCacheGet(self->task_->GetUri(), self->timeoutMs_, self->maxBytes_);
        // The kit writes beside the target and renames only on success.
        request->SetDownloadFile(target);
        auto operation = request->SendWebRequest();
        // Polls instead of awaiting the operation, since an await would resume only at the end and
        // leave no chance to report progress.
        while (!operation->isDone()) {
            // The total is worked out from the bytes so far and the fraction done: 3000 bytes at
            // 0.25 give 12000. While either is 0 the total counts as unknown, which also avoids a
            // division by zero.
            const auto total = request->downloadedBytes() > 0 && request->downloadProgress() > 0
                                   ? static_cast<std::uint64_t>(
                                         static_cast<double>(request->downloadedBytes()) /
                                         request->downloadProgress())
                                   : 0;
            self->ReportProgress(request->downloadedBytes(), total);
            co_await eng::Yield();
        }
        error = Failure(*request);
        // The last poll may have seen less than the full body, so success brings the progress to
        // 1. If it is already 1, nothing is reported again.
        if (error.empty()) self->ReportProgress(1, 1);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        self->task_->SetState(DownloadState::Complete);
        self->onComplete(self->task_);
    } else {
        self->task_->SetState(DownloadState::Failed);
        self->onError(self->task_, error);
    }
}

}  // namespace Brevik::Network
