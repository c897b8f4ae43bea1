#pragma once
// One HTTP transfer: configured, sent once through a WebClient, then read. Held by
// std::shared_ptr. Everything here is used on the frame loop's thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/web/web_form.h"

namespace eng::web {

class WebClient;
class WebRequestOperation;
class Transfer;

// Header fields in order; names compare case-insensitively.
using Headers = std::vector<std::pair<std::string, std::string>>;

// How a transfer ended. A network failure (no connection, time limit, abort) is told
// apart from a server that answered with an error status (ProtocolError).
enum class Result {
    InProgress,
    Success,              // answered with a status below 400
    ConnectionError,      // no usable answer: refused, unresolved, reset, closed without reply
    ProtocolError,        // answered with status >= 400; the body is readable
    DataProcessingError,  // answered, but the body could not be taken (size cap, file write)
    Aborted,              // Abort() was called
    TimedOut,             // the time limit passed first
};

std::string_view ToString(Result result);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Key {};

  public:
    static constexpr int kDefaultRedirectLimit = 5;

    static std::shared_ptr<WebRequest> Create(std::string url, std::string method);
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // URL-encoded form body.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // Raw body.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body,
                                           std::string contentType = "application/octet-stream");
    static std::shared_ptr<WebRequest> Patch(std::string url, std::string body,
                                             std::string contentType);
    static std::shared_ptr<WebRequest> Delete(std::string url);

    WebRequest(Key, std::string url, std::string method);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // --- Set up (before sending; changing a sent request throws std::logic_error) ---
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Replaces a header of the same name. Throws std::invalid_argument for a name that is
    // not an HTTP token or a value with a line break. An empty value sends an empty header.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::optional<std::string> GetRequestHeader(std::string_view name) const;
    const Headers& requestHeaders() const { return requestHeaders_; }

    // Body to upload; its content type is sent unless a Content-Type header is set.
    void SetBody(std::string bytes, std::string contentType);
    const std::string& body() const { return body_; }
    bool hasBody() const { return hasBody_; }

    // Seconds from sending until the transfer is given up (TimedOut); 0 means no limit.
    // Measured on the client's monotonic clock (the Runtime's clock: real, unscaled time).
    // Unset means the client's default (WebClient::kDefaultTimeoutSeconds unless changed).
    void SetTimeout(double seconds);
    std::optional<double> timeout() const { return timeout_; }
    // Seconds to wait for the connection (TimedOut after); 0 means curl's own limit.
    // Unset means the client's default.
    void SetConnectTimeout(double seconds);
    std::optional<double> connectTimeout() const { return connectTimeout_; }

    // Redirects followed before failing; 0 hands a redirect reply back as it is. A request
    // that carries headers of its own (SetRequestHeader: an API key...) follows redirects
    // only within its origin: one to another scheme, host or port fails with
    // ConnectionError before anything is sent there.
    void SetRedirectLimit(int limit);
    int redirectLimit() const { return redirectLimit_; }

    // Largest body taken (DataProcessingError beyond); unset means the client's default.
    void SetMaxResponseBytes(std::uint64_t bytes);
    std::optional<std::uint64_t> maxResponseBytes() const { return maxResponseBytes_; }

    // Store a successful body in this file instead of memory. It is written next to the
    // target under a temporary name and renamed over it only on Success, so a failed or
    // aborted transfer leaves any old file as it was. Folders are created as needed.
    // An error reply's body (status >= 400) stays in memory, readable through text().
    void SetDownloadFile(std::filesystem::path path);
    const std::optional<std::filesystem::path>& downloadFile() const { return downloadFile_; }

    // --- Run ---
    // Sends through the current Runtime's WebClient (Runtime::Current()->Service<WebClient>()).
    std::shared_ptr<WebRequestOperation> SendWebRequest();
    // Stops the transfer: result() is Aborted at once; isDone() and the operation's
    // completion follow on the client's next poll. No effect once done.
    void Abort();

    // --- Outcome ---
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    Result result() const { return result_; }
    bool isNetworkError() const {
        return result_ == Result::ConnectionError || result_ == Result::TimedOut ||
               result_ == Result::Aborted;
    }
    bool isHttpError() const { return result_ == Result::ProtocolError; }
    // Empty on success; otherwise says what went wrong ("HTTP/1.1 500 Internal Server Error",
    // control characters of the server's text escaped as \xNN,
    // "Request timeout", "Cannot connect to destination host (...)").
    const std::string& error() const { return error_; }
    // HTTP status of the last reply; 0 when none arrived.
    int responseCode() const { return responseCode_; }
    // Address of the last reply, after redirects.
    const std::string& effectiveUrl() const { return effectiveUrl_; }

    // Headers of the last reply (after redirects), in arrival order.
    const Headers& GetResponseHeaders() const { return responseHeaders_; }
    // Case-insensitive; repeated headers joined with ", ".
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // Body held in memory (empty when it went to the download file).
    const std::string& text() const { return responseBody_; }
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(responseBody_.data()), responseBody_.size()};
    }

    // 0..1; 1 when there is nothing to upload or the transfer is done.
    float uploadProgress() const;
    // 0..1 once the size is known; 1 when done.
    float downloadProgress() const;
    std::uint64_t uploadedBytes() const { return uploaded_; }
    std::uint64_t downloadedBytes() const { return downloaded_; }

  private:
    friend class WebClient;
    friend class Transfer;

    void RequireNotSent() const;
    void SetOutcome(Result result, std::string error);

    std::string url_;
    std::string method_;
    Headers requestHeaders_;
    std::string body_;
    std::string bodyContentType_;
    bool hasBody_ = false;
    std::optional<double> timeout_;
    std::optional<double> connectTimeout_;
    int redirectLimit_ = kDefaultRedirectLimit;
    std::optional<std::uint64_t> maxResponseBytes_;
    std::optional<std::filesystem::path> downloadFile_;

    bool sent_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    std::string error_;
    int responseCode_ = 0;
    std::string effectiveUrl_;
    Headers responseHeaders_;
    std::string responseBody_;
    std::uint64_t uploaded_ = 0;
    std::uint64_t uploadTotal_ = 0;
    std::uint64_t downloaded_ = 0;
    std::uint64_t downloadTotal_ = 0;
    std::uint64_t downloadWire_ = 0;  // bytes on the wire (before content decoding)

    // Set while a client carries the transfer; the client clears it when it goes away.
    WebClient* client_ = nullptr;
};

}  // namespace eng::web
