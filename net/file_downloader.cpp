/*
 * Brings a local file to an expected digest through a row of checks, each of which ends the
 * coroutine when it settles the outcome. There are no call-backs: the caller awaits Download and
 * then reads Failed() and Transferred(). Both start as false, so Failed() says nothing about the
 * file until a run has ended. Transferred() tells a newly fetched file from one that already
 * matched.
 */
#include "net/file_downloader.h"

#include <system_error>
#include <utility>

#include "foundation/util/game_util.h"
#include "foundation/util/md5_digest.h"
#include "platform/crypto/hash.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;

auto FileDownloaderLog() {
    return eng::log::Get("FileDownloader");
}

}  // namespace

FileDownloader::FileDownloader(std::string url, fs::path localPath, std::string expectedHash)
    : url_(std::move(url)),
      localPath_(std::move(localPath)),
      expectedHash_(std::move(expectedHash)) {}

std::optional<std::string> FileDownloader::NormalizeHash(std::string_view hash) {
    return Util::NormalizeMd5(hash);
}

std::string FileDownloader::ComputeMd5(const fs::path& path) {
    return eng::crypto::Md5HexOfFile(path);
}

bool FileDownloader::IsValid(const fs::path& path, std::string_view expectedHash) {
    return GameUtil::IsFileHashMatch(path, expectedHash);
}

eng::Task<> FileDownloader::Download(std::shared_ptr<FileDownloader> self) {
    FileDownloaderLog()->debug("download start : {}", self->url_);
    // Cleared first, so that a second run which finds the file already in place does not report
    // the transfer of the first.
    self->transferred_ = false;
    // Normalised once; the same form serves the check of the existing file and that of the new
    // body.
    const auto hash = NormalizeHash(self->expectedHash_);
    if (!hash) {
        self->failed_ = true;
        FileDownloaderLog()->error("no usable digest for {}: nothing is stored unchecked",
                                   self->url_);
        co_return;
    }
    // A missing file fails this check, so a first download goes on to the transfer. A match ends
    // the run without any request.
    if (IsValid(self->localPath_, *hash)) {
        self->failed_ = false;
        FileDownloaderLog()->debug("already downloaded : {} (hash {})", self->url_, *hash);
        co_return;
    }
    // The body lands beside the target; only a checked one takes its place.
    const fs::path temporary = self->localPath_.string() + ".download";
    std::error_code ec;
    // Clears what an interrupted run may have left. With an error_code, a missing file is no error
    // and nothing is thrown.
    fs::remove(temporary, ec);
    try {
        // Can throw; the catch turns that into failed_, so the awaiting caller sees an ordinary
        // failed run.
        eng::storage::EnsureFolder(self->localPath_.parent_path());
    } catch (const std::exception& e) {
        self->failed_ = true;
        FileDownloaderLog()->error("download error : {}: {}", self->url_, e.what());
        co_return;
    }
    auto request = eng::web::WebRequest::Get(self->url_);
    request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request->SetRequestHeader("Pragma", "no-cache");
    request->SetMaxResponseBytes(self->maxBytes_);
    if (self->timeout_) request->SetTimeout(*self->timeout_);
    request->SetDownloadFile(temporary);
    auto operation = request->SendWebRequest();
    co_await operation;
    const int status = request->responseCode();
    // The status counts as well as the result: the body of a 404 page has been written to the
    // temporary and must be removed.
    if (request->result() != eng::web::Result::Success || status < 200 || status > 299) {
        fs::remove(temporary, ec);
        self->failed_ = true;
        FileDownloaderLog()->error(
            "download error : {} ({})", self->url_,
            request->error().empty() ? "status " + std::to_string(status) : request->error());
        co_return;
    }
    // Checked before the rename, because the rename replaces the old file and a bad body could not
    // be undone afterwards.
    if (!IsValid(temporary, *hash)) {
        fs::remove(temporary, ec);
        self->failed_ = true;
        FileDownloaderLog()->error("fail to validate : {}", self->url_);
        co_return;
    }
    fs::rename(temporary, self->localPath_, ec);
    if (ec) {
        fs::remove(temporary, ec);
        self->failed_ = true;
        FileDownloaderLog()->error("download error : {}: cannot put the file in place", self->url_);
        co_return;
    }
    self->failed_ = false;
    // Set only once the rename has succeeded; every earlier exit leaves it false.
    self->transferred_ = true;
    FileDownloaderLog()->debug("download done : {}", self->url_);
}

}  // namespace Brevik::Network
