#pragma once
// DownloadTask: one file to fetch (address, local path, name), with the digest and size
// it must have (empty digest / no size: not checked by the job), its try count, progress
// (0..1) and state. Plain data, frame-loop only.
#include <cstdint>
#include <optional>
#include <string>

namespace Brevik::Network {

enum class DownloadState { None = 0, DownLoading = 1, Failed = 2, Complete = 3 };

class DownloadTask {
  public:
    DownloadTask() = default;
    DownloadTask(std::string uri, std::string path, std::string name = {})
        : uri_(std::move(uri)), path_(std::move(path)), name_(std::move(name)) {}

    const std::string& GetUri() const { return uri_; }
    void SetUri(std::string uri) { uri_ = std::move(uri); }
    const std::string& GetPath() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& GetName() const { return name_; }
    int GetTryCount() const { return tryCount_; }
    void SetTryCount(int count) { tryCount_ = count; }
    float GetProgress() const { return progress_; }
    void SetProgress(float progress) { progress_ = progress; }
    DownloadState GetState() const { return state_; }
    void SetState(DownloadState state) { state_ = state; }

    // The digest (32 hexadecimal digits) and size the body must have.
    const std::string& GetExpectedMd5() const { return expectedMd5_; }
    void SetExpectedMd5(std::string md5) { expectedMd5_ = std::move(md5); }
    std::optional<std::uint64_t> GetExpectedSize() const { return expectedSize_; }
    void SetExpectedSize(std::optional<std::uint64_t> size) { expectedSize_ = size; }

    // "{address} - {path} - {progress} - {state}"
    std::string ToString() const;

  private:
    std::string uri_;
    std::string path_;
    std::string name_;
    int tryCount_ = 0;
    float progress_ = 0;
    DownloadState state_ = DownloadState::None;
    std::string expectedMd5_;
    std::optional<std::uint64_t> expectedSize_;
};

}  // namespace Brevik::Network
