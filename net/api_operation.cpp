/*
 * Drives one request through its attempts, one Step at a time, without blocking the frame loop. A
 * Step starts a transfer, polls it, or judges its outcome; a failed attempt is dropped and tried
 * again after a pause. Success, the last failure and Cancel all end in the Completed callbacks,
 * which read the request and Error. Dispose then releases the transfer and leaves no attempts.
 */
#include "net/api_operation.h"

#include <algorithm>
#include <cctype>

#include "foundation/util/log_channels.h"
#include "net/api_codec.h"
#include "net/api_manager.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web_request_operation.h"

namespace Brevik::Api {

namespace {

bool IsCredential(std::string_view name) {
    auto lower = [](std::string_view t) {
        std::string out(t);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // Lowering the name first means "Token" is masked as well. Only whole names match.
    const std::string n = lower(name);
    return n == "token" || n == "session-id";
}

// A missing body becomes an empty string, so a POST still goes out. The range constructor keeps
// zero bytes, which a C string would cut at.
std::string BodyText(const std::optional<std::vector<std::uint8_t>>& body) {
    if (!body) return {};
    return std::string(body->begin(), body->end());
}

// What a log line shows of a body: encrypted ones not at all, MessagePack as JSON.
std::string LoggedBody(std::span<const std::uint8_t> bytes, const ApiRequestMeta& meta) {
    if (meta.packetEncryptCode() == PacketEncryptCode::ON) return "(encrypted)";
    return ToReadableText(bytes, meta.packetProtocolCode() != PacketProtocolCode::MSG_PACK);
}

// Replies are small; anything larger is not one.
constexpr std::uint64_t kMaxReplyBytes = 1u << 20;

}  // namespace

// The first try is counted on top of the retries: 2 retries give 3 attempts, and a negative count
// still gives 1.
ApiOperation::ApiOperation(std::shared_ptr<IApiRequest> request, ApiRequestMeta meta,
                           std::optional<std::vector<std::uint8_t>> body, int retries,
                           int timeoutSeconds)
    : attemptsLeft(std::max(0, retries) + 1),
      request_(std::move(request)),
      meta_(std::move(meta)),
      body_(std::move(body)),
      timeLimit_(timeoutSeconds) {}

ApiOperation::~ApiOperation() {
    Dispose();
}

double ApiOperation::Now() const {
    return eng::Runtime::Current()->time().realtimeSinceStartupAsDouble();
}

// An empty credential is shown as empty rather than masked, so the log tells whether one was set.
// The entries {token, abc} and {uid, 7} give "[token:***], [uid:7], ", with the trailing separator
// kept.
std::string ApiOperation::FormatHeaders(const HeaderList* headers) {
    if (!headers || headers->empty()) return {};
    std::string out;
    for (const auto& [k, v] : *headers)
        out += "[" + k + ":" + (IsCredential(k) && !v.empty() ? std::string("***") : v) + "], ";
    return out;
}

bool ApiOperation::Step() {
    // startTime_ lies in the future only during the pause between attempts; the operation counts
    // as busy until it passes.
    if (startTime_ > Now()) return true;
    if (!webRequest_) {
        if (attemptsLeft <= 0) {
            // Nothing could be sent (the body did not encode): the error is the outcome.
            RunCompleted();
            return false;
        }
        Error.clear();
        const std::string url = request_->Url();
        if (request_->IsPost()) {
            webRequest_ = eng::web::WebRequest::Post(url, BodyText(body_), "application/octet-stream");
        } else {
            webRequest_ = eng::web::WebRequest::Get(url);
        }
        // Built anew for each attempt, so the list belongs to this operation's own copy of the
        // meta.
        HeaderList& headers = const_cast<HeaderList&>(meta_.BuildHeaders());
        for (const auto& [name, value] : headers)
            if (!value.empty()) {
                // One refused header is logged and left out; the rest of the request is still
                // sent.
                try {
                    webRequest_->SetRequestHeader(name, value);
                } catch (const std::exception& e) {
                    ApiOperationLog()->error("[ApiOperation] header {} not sent: {}", name,
                                             e.what());
                }
            }
        // Counted down at the start, so while the last attempt runs attemptsLeft is already 0 and
        // its failure ends the operation instead of pausing.
        --attemptsLeft;
        ++attemptsStarted_;
        startTime_ = Now();
        webRequest_->SetTimeout(timeLimit_);
        webRequest_->SetMaxResponseBytes(kMaxReplyBytes);
        webRequest_->SetRedirectLimit(0);
        webRequest_->SendWebRequest();
        ApiOperationLog()->info(
            "[ApiOperation] Api通信開始<{}> : url = {}\nRequestHeaders = {}\n\nBody = {}",
            request_->TypeName(), url, FormatHeaders(&headers),
            body_ ? LoggedBody(*body_, meta_) : std::string());
    }
    const bool done = webRequest_->isDone();
    // The extra second lets the transfer's own limit report first. With a limit of 10, a transfer
    // still running is waited for at 10.5 s and given up as "Timeout" at 11 s.
    if (!done && Now() - startTime_ < timeLimit_ + 1) return true;
    if (!done) {
        Error = "Timeout";
    } else if (!webRequest_->error().empty()) {
        Error = webRequest_->error();
    } else if (webRequest_->responseCode() != 200) {
        Error = "error: " + std::to_string(webRequest_->responseCode());
    } else {
        Error.clear();
    }
    // On success the remaining attempts are not used. webRequest_ is kept here so that the
    // callbacks can read the reply; Dispose releases it.
    if (Error.empty() || attemptsLeft <= 0) {
        HeaderList replyHeaders(webRequest_->GetResponseHeaders().begin(),
                                webRequest_->GetResponseHeaders().end());
        ApiOperationLog()->info(
            "[ApiOperation] Api通信完了(成功 = {}, 経過時間 = {})<{}> : url = {}, status = {}\n"
            "ResponseHeaders = {}\n\nBody = {}",
            Error.empty(), Now() - startTime_, request_->TypeName(), request_->Url(),
            webRequest_->responseCode(), FormatHeaders(&replyHeaders),
            LoggedBody(webRequest_->data(), meta_));
        RunCompleted();
        ApiOperationLog()->info("[ApiOperation] 処理完了(経過時間 = {})<{}>", Now() - startTime_,
                                request_->TypeName());
        return false;
    }
    // Resetting the request is what makes a later Step start a new attempt, once the second's
    // pause is over.
    webRequest_->Abort();
    webRequest_.reset();
    startTime_ = Now() + 1.0;
    return true;
}

void ApiOperation::RunCompleted() {
    // Runs over a copy, since a callback that leads to Dispose clears Completed during the loop. A
    // throwing callback does not stop those after it, and its message replaces Error.
    const auto callbacks = Completed;
    for (const auto& c : callbacks) {
        if (!c) continue;
        try {
            c(webRequest_, *request_);
        } catch (const std::exception& e) {
            ApiOperationLog()->error("[ApiOperation] Api通信 失敗(コールバックエラー)<{}> : {}",
                                     request_->TypeName(), e.what());
            Error = e.what();
        }
    }
}

void ApiOperation::Cancel(const std::string& reason) {
    if (Completed.empty()) return;
    if (webRequest_ && !webRequest_->isDone()) webRequest_->Abort();
    // The request is dropped before the callbacks run, so they receive a null request and must
    // check for it; Error carries the reason.
    webRequest_.reset();
    Error = reason;
    RunCompleted();
    Dispose();
}

void ApiOperation::Dispose() {
    if (webRequest_ && !webRequest_->isDone()) webRequest_->Abort();
    Completed.clear();
    webRequest_.reset();
    // With no request and no attempts left, keepWaiting turns false and whoever waits on it is
    // released.
    attemptsLeft = 0;
}

}  // namespace Brevik::Api
