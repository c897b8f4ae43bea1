#pragma once
// Internal to the web kit: the curl easy handle of one sent WebRequest and what its
// callbacks collect. The callbacks run inside curl_multi_perform on the frame loop and
// only write into the request; no user code runs from them.
#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/web_request.h"

namespace eng::web {

class WebRequestOperation;

// scheme://host[:port]/path of `url`: no credentials, query or fragment, fit for a log.
std::string UrlForLog(std::string_view url);
// The text with control characters (and bytes 0x7f) as \xNN, fit for a log or an error.
std::string EscapeControls(std::string_view text);
// "text (detail)": curl's error detail (which may carry a server's bytes) trimmed and with
// its control characters escaped; just `text` when the detail is null or blank.
std::string WithDetail(std::string text, const char* detail);
// Whether `location`, resolved against `from`, has the same scheme, host and port.
bool SameOrigin(const std::string& from, const std::string& location);

class Transfer {
  public:
    // timeLimit: seconds from startTime, 0 for none; connectLimit: seconds, 0 for curl's.
    Transfer(std::shared_ptr<WebRequestOperation> operation, std::uint64_t maxResponseBytes,
             double startTime, double timeLimit = 0.0, double connectLimit = 0.0);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    const std::shared_ptr<WebRequestOperation>& operation() const { return operation_; }
    WebRequest& request() const;
    double startTime() const { return startTime_; }
    double timeLimit() const { return timeLimit_; }

    // Fills the request's outcome from curl's final code.
    void Finish(CURLcode code);
    // Ends without curl (abort, time limit): drops any partial download file.
    void Fail(Result result, std::string error);

  private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);

    void Configure();
    // Whether a header of the reply is a redirect this request must not follow.
    bool RefusesRedirect(const std::pair<std::string, std::string>& header);
    std::size_t Write(const char* data, std::size_t size);
    bool OpenTempFile();
    bool CommitFile();
    void DiscardFile();
    std::string ProtocolErrorText() const;
    void ReadFinalInfo();

    std::shared_ptr<WebRequestOperation> operation_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::uint64_t maxResponseBytes_;
    double startTime_;
    double timeLimit_;
    double connectLimit_;
    // Set when a redirect to another origin was refused.
    std::string redirectError_;

    std::string statusLine_;
    bool sinkChosen_ = false;
    bool toFile_ = false;
    int fileFd_ = -1;
    std::filesystem::path tempPath_;
    // Why the write callback refused data (size cap, disk); empty when it did not.
    std::string sinkError_;
};

}  // namespace eng::web
