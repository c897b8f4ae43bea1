#pragma once
// ApiOperation: one queued request of the request layer. Each Step (once per frame, only
// for the queue's first) starts an attempt when none runs (the meta's non-empty headers,
// the body for a POST, a 10-s transfer limit), waits while it runs (limit + 1 s), decides
// its error ("Timeout", the transfer's error text, "error: <status>" for a status other
// than 200), and pauses 1 s before the next attempt while attempts remain. The last
// attempt, or the first without error, runs Completed (the reply step; one that throws is
// logged and its message kept in Error) and ends the operation. Log lines mask the
// "token" and "session-id" values. Frame-loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/api_meta.h"
#include "platform/web/web_request.h"

namespace Brevik::Api {

class IApiRequest;

class ApiOperation {
  public:
    using CompletedCallback =
        std::function<void(const std::shared_ptr<eng::web::WebRequest>&, IApiRequest&)>;

    ApiOperation(std::shared_ptr<IApiRequest> request, ApiRequestMeta meta,
                 std::optional<std::vector<std::uint8_t>> body, int retries, int timeoutSeconds);
    ~ApiOperation();
    ApiOperation(const ApiOperation&) = delete;
    ApiOperation& operator=(const ApiOperation&) = delete;

    // Still busy.
    bool Step();
    void Dispose();
    // Ends the operation at once with this error (its call-backs run once, as for a failed
    // attempt); nothing when it has ended.
    void Cancel(const std::string& reason);
    // Waits while a transfer runs or attempts remain.
    bool keepWaiting() const { return webRequest_ != nullptr || attemptsLeft > 0; }

    // "[k:v], " per entry; the values of "token" and "session-id" as "***".
    static std::string FormatHeaders(const HeaderList* headers);

    IApiRequest& request() { return *request_; }
    const ApiRequestMeta& meta() const { return meta_; }
    const std::optional<std::vector<std::uint8_t>>& body() const { return body_; }
    const std::shared_ptr<eng::web::WebRequest>& webRequest() const { return webRequest_; }
    // Attempts started so far.
    int attemptsStarted() const { return attemptsStarted_; }

    std::string Error;
    int attemptsLeft = 0;
    std::vector<CompletedCallback> Completed;
    std::vector<std::function<void()>> Finished;

  private:
    double Now() const;
    void RunCompleted();

    std::shared_ptr<IApiRequest> request_;
    ApiRequestMeta meta_;
    std::optional<std::vector<std::uint8_t>> body_;
    std::shared_ptr<eng::web::WebRequest> webRequest_;
    double startTime_ = 0;
    int timeLimit_ = 10;
    int attemptsStarted_ = 0;
};

}  // namespace Brevik::Api
