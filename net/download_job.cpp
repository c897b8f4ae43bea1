/*
 * Runs one attempt at a task's download and boils its outcome down to an error string, where empty
 * means success. Begin prepares the folder and the request and returns; the checks and the move
 * into place happen later, in the operation's completion handler. Both ways out end in Finish,
 * which sets the task's state and runs the call-back. The queued lambdas hold a shared_ptr to the
 * job, so the caller may drop its own reference after Begin.
 */
#include "net/download_job.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "foundation/util/game_util.h"
#include "platform/codec/format.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;

auto DownloadJobLog() {
    return eng::log::Get("DownloadJob");
}

const char* StateName(DownloadState s) {
    switch (s) {
        case DownloadState::None: return "None";
        case DownloadState::DownLoading: return "DownLoading";
        case DownloadState::Failed: return "Failed";
        case DownloadState::Complete: return "Complete";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "None";
}

}  // namespace

std::string DownloadTask::ToString() const {
    return uri_ + " - " + path_ + " - " + eng::codec::Format("{0}", progress_) + " - " +
           StateName(state_);
}

DownloadJob::DownloadJob(std::shared_ptr<DownloadTask> task, int timeoutMs, std::uint64_t maxBytes)
    : task_(std::move(task)), timeoutMs_(timeoutMs), maxBytes_(maxBytes) {}

// The state is written before the call-back runs, because DownloadQueue's error handler may start
// a new job on the same task from inside it. Writing it afterwards would replace the new
// DownLoading with Failed.
void DownloadJob::Finish(const std::string& error) {
    if (error.empty()) {
        task_->SetState(DownloadState::Complete);
        task_->SetProgress(1.0f);
        onComplete(task_);
    } else {
        task_->SetState(DownloadState::Failed);
        onError(task_, error);
    }
}

void DownloadJob::Begin() {
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the job, so a job on the stack
    // cannot be begun.
    auto self = shared_from_this();
    const fs::path target = task_->GetPath();
    // "data/a.bin" is fetched into "data/a.bin.download". Staying in the same folder lets the
    // later rename work without copying between file systems.
    const fs::path temporary = target.string() + ".download";
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    task_->SetState(DownloadState::DownLoading);
    DownloadJobLog()->debug("download Start : {}", task_->GetUri());
    std::shared_ptr<eng::web::WebRequest> request;
    try {
        request = eng::web::WebRequest::Get(task_->GetUri());
        request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
        request->SetRequestHeader("Pragma", "no-cache");
        // Dividing by 1000.0 keeps fractions: 1500 ms becomes 1.5 s. Zero or less sets no limit
        // here.
        if (timeoutMs_ > 0) request->SetTimeout(timeoutMs_ / 1000.0);
        // A body longer than expected is cut off at once.
        const auto size = task_->GetExpectedSize();
        // A known size replaces maxBytes_, even when it is the larger of the two. An expected size
        // of 0 gives a cap of 1, and the size check below still demands exactly 0 bytes.
        request->SetMaxResponseBytes(size ? std::max<std::uint64_t>(*size, 1) : maxBytes_);
        request->SetDownloadFile(temporary);
    } catch (const std::exception& e) {
        // Reported on the next frame, as every other outcome.
        const std::string error = std::string("cannot start: ") + e.what();
        eng::Runtime::Current()->Post([self, error] { self->Finish(error); });
        return;
    }
    auto operation = request->SendWebRequest();
    operation->OnCompleted([self, request, temporary, target] {
        std::error_code ec;
        const int status = request->responseCode();
        std::string error;
        if (request->result() != eng::web::Result::Success || status < 200 || status > 299) {
            error = request->error().empty() ? "status " + std::to_string(status)
                                             : request->error();
        } else if (const auto size = self->task_->GetExpectedSize();
                   size && fs::file_size(temporary, ec) != *size) {
            // file_size returns the largest uintmax_t on an error, so a temporary that cannot be
            // read also ends up here. This cheap test comes before the digest, which has to read
            // the whole file.
            error = "size differs from the expected " + std::to_string(*size) + " bytes";
        } else if (!self->task_->GetExpectedMd5().empty() &&
                   !GameUtil::IsFileHashMatch(temporary, self->task_->GetExpectedMd5())) {
            error = "digest differs from the expected one";
        } else {
            // Replaces an existing target, so it must stay behind all the checks.
            fs::rename(temporary, target, ec);
            if (ec) error = "cannot put the file in place: " + ec.message();
        }
        if (!error.empty()) {
            fs::remove(temporary, ec);
            DownloadJobLog()->error("download {} : {}", self->task_->GetUri(), error);
        }
        self->Finish(error);
    });
}

}  // namespace Brevik::Network
