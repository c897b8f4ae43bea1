/*
 * Answers a finished web request from its own body or from the copy on disk, and turns a stored
 * tag into a conditional header for the next request. ApplyCache has to run before the request is
 * sent; Data is read once it is done and either stores a fresh body or, on 304, loads the old one.
 * Both derive the file names from the request's url, so the same address string must be used each
 * time for the cache to be found.
 */
#include "net/cached_download_handler.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/codec/base64.h"
#include "platform/crypto/hash.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/atomic_file.h"
#include "platform/web/web_request.h"

namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kMaxTagBytes = 1024;

auto CachedDownloadHandlerLog() {
    return eng::log::Get("CachedDownloadHandler");
}

// nullopt means the file could not be opened; an empty file gives an empty string, so an empty
// body still counts as cached.
std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

CachedDownloadHandler::CachedDownloadHandler(std::shared_ptr<eng::web::WebRequest> request,
                                             fs::path cacheFolder)
    : request_(std::move(request)), folder_(std::move(cacheFolder)) {
    if (folder_.empty())
        folder_ = eng::Runtime::Current()->application().temporaryCachePath() / "WebCache";
}

// Creates the folder even for a mere lookup. The error code is dropped, so an unusable folder
// shows up only later, as a failed read or write.
fs::path CachedDownloadHandler::GetCachePath(const std::string& address) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string name = eng::codec::Base64Encode(eng::crypto::Sha1(std::string_view(address)));
    for (char& c : name)
        if (c == '/') c = '_';
    return folder_ / name;
}

std::optional<std::string> CachedDownloadHandler::GetEtag(const std::string& address) const {
    const std::string base = GetCachePath(address).string();
    std::error_code ec;
    // A tag without its body would invite a 304 that nothing on disk can answer.
    if (!fs::is_regular_file(base + kTagSuffix, ec) || !fs::is_regular_file(base + kBodySuffix, ec))
        return std::nullopt;
    auto tag = ReadAll(base + kTagSuffix);
    // The tag goes into a request header, where a CR or LF would end the line early.
    if (!tag || tag->size() > kMaxTagBytes || tag->find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    return tag;
}

std::optional<std::string> CachedDownloadHandler::LoadCache(const std::string& address) const {
    return ReadAll(GetCachePath(address).string() + kBodySuffix);
}

void CachedDownloadHandler::SaveCache(const std::string& address, const std::string& tag,
                                      const std::string& body) const {
    const std::string base = GetCachePath(address).string();
    // The body first: a tag on disk always belongs to the body beside it.
    std::error_code ec;
    // With the old tag gone first, a stop before the last write leaves a body without a tag, and
    // the next request simply asks for the full body.
    fs::remove(base + kTagSuffix, ec);
    eng::storage::WriteFileAtomic(base + kBodySuffix, body);
    eng::storage::WriteFileAtomic(base + kTagSuffix, tag);
}

bool CachedDownloadHandler::IsCompleted() const {
    return request_ && request_->isDone();
}

const std::optional<std::string>& CachedDownloadHandler::Data() {
    const std::string& address = request_->url();
    if (!IsCompleted()) {
        CachedDownloadHandlerLog()->error("{}Downloading is not completed : {}", kLogPrefix,
                                          address);
        throw std::logic_error("Downloading is not completed. " + address);
    }
    if (made_) return data_;
    // Set before the work, so later calls neither read nor write the files again, even when the
    // result is none.
    made_ = true;
    const int status = request_->responseCode();
    if (status == 304) {
        data_ = LoadCache(address);
        if (data_)
            CachedDownloadHandlerLog()->info("{}Etag cache hit : {}", kLogPrefix, address);
        else
            CachedDownloadHandlerLog()->error("{}304 without a cached body : {}", kLogPrefix,
                                              address);
    } else if (status == 200 && request_->result() == eng::web::Result::Success) {
        CachedDownloadHandlerLog()->info("{}Download is completed successfully : {}", kLogPrefix,
                                         address);
        data_ = request_->text();
        // data_ is already filled here: a failed write costs the cache entry, not the download.
        try {
            SaveCache(address, request_->GetResponseHeader("Etag").value_or(""), *data_);
        } catch (const std::exception& e) {
            CachedDownloadHandlerLog()->error("{}cache not written : {}: {}", kLogPrefix, address,
                                              e.what());
        }
    }
    return data_;
}

void WebRequestHeaders::ApplyCache(eng::web::WebRequest& request,
                                   const CachedDownloadHandler& handler) {
    if (auto tag = handler.GetEtag(request.url()); tag && !tag->empty())
        request.SetRequestHeader("If-None-Match", *tag);
}

}  // namespace Brevik::Network
