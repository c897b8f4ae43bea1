/*
 * Carries requests from Send to completion over one curl multi handle. Send puts a Transfer into
 * `active`, or queues the operation straight into `finished` when the request was aborted
 * beforehand or the network is marked unreachable. Curl's final code, an expired time limit or an
 * abort moves a transfer from `active` to `finished`: it leaves the multi handle, gets its
 * outcome, then goes through Retire. Operations are finished from the last loop of Poll alone, so
 * Send and the abort methods just queue work for it.
 */
#include "platform/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "platform/web/transfer.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace eng::web {
namespace {

void EnsureCurlReady() {
    // libcurl's process-wide setup; it holds no per-run state.
    static std::once_flag once;
    // If the lambda throws, call_once leaves the flag unset, so constructing the next client tries
    // the setup again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("WebClient: libcurl could not be initialised");
        }
    });
}

// Seconds from an arbitrary starting point; just the difference between two readings means
// anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct WebClient::Impl {
    CURLM* multi = nullptr;
    std::function<double()> now;
    Runtime* runtime = nullptr;
    int frameHook = -1;
    // Held by pointer because a Transfer cannot be copied or moved; its address stays the same
    // while the vector grows or shrinks.
    std::vector<std::unique_ptr<Transfer>> active;
    // Ended, waiting to complete on the next Poll.
    std::deque<std::shared_ptr<WebRequestOperation>> finished;
    std::uint64_t defaultMaxResponseBytes = kDefaultMaxResponseBytes;
    double defaultTimeout = kDefaultTimeoutSeconds;
    double defaultConnectTimeout = kDefaultConnectTimeoutSeconds;
    Reachability reachability = Reachability::ViaLocalArea;
    bool polling = false;

    // Expects an outcome already set by Finish or Fail, since the log level depends on it. The
    // Transfer is destroyed on return, while the queued operation lives on until Poll completes
    // it.
    void Retire(std::unique_ptr<Transfer> transfer) {
        WebRequest& r = transfer->request();
        // With no client set, a later WebRequest::Abort has nothing to call back into.
        r.client_ = nullptr;
        auto logger = log::Get("Web");
        if (r.result() == Result::Success) {
            logger->debug("{} {} -> {}", r.method(), UrlForLog(r.url()), r.responseCode());
        } else {
            logger->info("{} {} -> {} {}: {}", r.method(), UrlForLog(r.url()), ToString(r.result()),
                         r.responseCode(), r.error());
        }
        finished.push_back(transfer->operation());
    }

    // Matches by address, not by URL. Gives end() for a request that is not running, for instance
    // one already waiting in `finished`.
    std::vector<std::unique_ptr<Transfer>>::iterator Find(const WebRequest& request) {
        return std::find_if(active.begin(), active.end(), [&](const std::unique_ptr<Transfer>& t) {
            return &t->request() == &request;
        });
    }

    void Remove(std::vector<std::unique_ptr<Transfer>>::iterator it, Result result,
                std::string error) {
        // Ownership leaves the vector before the erase, which would otherwise destroy the transfer
        // while curl still holds its easy handle. `it` is invalid from the erase on.
        std::unique_ptr<Transfer> transfer = std::move(*it);
        active.erase(it);
        curl_multi_remove_handle(multi, transfer->easy());
        transfer->Fail(result, std::move(error));
        Retire(std::move(transfer));
    }
};

WebClient::WebClient(std::function<double()> monotonicSeconds) : impl_(std::make_unique<Impl>()) {
    EnsureCurlReady();
    // An empty function, the default argument, selects the steady clock.
    impl_->now =
        monotonicSeconds ? std::move(monotonicSeconds) : std::function<double()>(&SteadySeconds);
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr)
        throw std::runtime_error("WebClient: cannot create a curl multi handle");
}

// The clock is captured by reference and the hook captures `this`, so the Runtime must outlive the
// client and the destructor has to take the hook out.
WebClient::WebClient(Runtime& runtime)
    : WebClient([&runtime] { return runtime.clock().Monotonic(); }) {
    impl_->runtime = &runtime;
    // Input phase: a reply is visible to Start, Update and every routine of the same frame.
    impl_->frameHook = runtime.AddFrameHook(FramePhase::Input, [this] { Poll(); });
}

WebClient::~WebClient() {
    if (impl_->runtime != nullptr) impl_->runtime->RemoveFrameHook(impl_->frameHook);
    // Requests may be held elsewhere and outlive the client, so each running one gets an outcome
    // and loses its pointer to this object. Their operations are not finished here.
    for (auto& transfer : impl_->active) {
        curl_multi_remove_handle(impl_->multi, transfer->easy());
        WebRequest& r = transfer->request();
        r.client_ = nullptr;
        r.SetOutcome(Result::Aborted, "Request aborted");
    }
    // The transfers go while the multi handle still exists, after their easy handles were detached
    // from it; the multi handle is cleaned up last.
    impl_->active.clear();
    impl_->finished.clear();
    curl_multi_cleanup(impl_->multi);
}

// Every refusal by exception leaves `sent_` unchanged. Once a request is accepted, even one that
// never reaches curl, it is marked sent and its operation completes in a Poll.
std::shared_ptr<WebRequestOperation> WebClient::Send(std::shared_ptr<WebRequest> request) {
    if (!request) throw std::invalid_argument("WebClient::Send: no request");
    if (impl_->runtime != nullptr && !impl_->runtime->OnFrameThread()) {
        throw std::logic_error("WebClient::Send: called off the frame loop's thread");
    }
    if (request->sent_) {
        throw std::logic_error("WebClient::Send: " + request->method() + " " +
                               UrlForLog(request->url()) + " was already sent");
    }
    auto operation = WebRequestOperation::Make(request);
    // Aborted before it was sent: the outcome stands and no transfer is made, but a waiting caller
    // still gets its completion from the next Poll.
    if (request->result_ == Result::Aborted) {
        request->sent_ = true;
        impl_->finished.push_back(std::move(operation));
        return impl_->finished.back();
    }
    if (impl_->reachability == Reachability::NotReachable) {
        request->sent_ = true;
        request->SetOutcome(Result::ConnectionError,
                            "Cannot resolve destination host: the network is not reachable");
        log::Get("Web")->info("{} {} -> {}", request->method(), UrlForLog(request->url()),
                              request->error());
        impl_->finished.push_back(std::move(operation));
        return impl_->finished.back();
    }
    const std::uint64_t maxBytes =
        request->maxResponseBytes_.value_or(impl_->defaultMaxResponseBytes);
    // A limit set on the request wins even when it is 0: with a default of 60, a request timeout
    // of 0 yields 0, which Poll treats as no limit.
    const double timeLimit = request->timeout_.value_or(impl_->defaultTimeout);
    const double connectLimit = request->connectTimeout_.value_or(impl_->defaultConnectTimeout);
    // The start time is read here, so time spent waiting for the first Poll counts towards the
    // limit.
    auto transfer =
        std::make_unique<Transfer>(operation, maxBytes, impl_->now(), timeLimit, connectLimit);
    const CURLMcode added = curl_multi_add_handle(impl_->multi, transfer->easy());
    if (added != CURLM_OK) {
        throw std::runtime_error(std::string("WebClient::Send: ") + curl_multi_strerror(added));
    }
    // Marked sent after curl has accepted the handle; if adding it fails, the request is unchanged
    // and may be sent again.
    request->sent_ = true;
    request->client_ = this;
    impl_->active.push_back(std::move(transfer));
    return operation;
}

void WebClient::Poll() {
    Impl& s = *impl_;
    // A completion call-back may call Poll again; that inner call returns at once and leaves the
    // queue to the outer one.
    if (s.polling) return;
    s.polling = true;
    // Clears the flag on every way out, including an exception from a call-back; a flag left set
    // would turn all later polls into no-ops.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{s.polling};

    if (!s.active.empty()) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(s.multi, &running);
        // An error is logged and the poll goes on, so messages already queued and time limits are
        // still handled.
        if (performed != CURLM_OK)
            log::Get("Web")->error("curl_multi_perform: {}", curl_multi_strerror(performed));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The handle and code are copied out first, because removing the easy handle below
            // invalidates what `msg` points to.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it =
                std::find_if(s.active.begin(), s.active.end(),
                             [&](const std::unique_ptr<Transfer>& t) { return t->easy() == easy; });
            if (it == s.active.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(*it);
            s.active.erase(it);
            curl_multi_remove_handle(s.multi, easy);
            transfer->Finish(code);
            s.Retire(std::move(transfer));
        }
        // Limits are checked after the finished messages are drained, so a reply that ended in
        // this same poll counts as a reply and not as a timeout.
        const double now = s.now();
        for (std::size_t i = 0; i < s.active.size();) {
            const Transfer& t = *s.active[i];
            const double limit = t.timeLimit();
            // With a start of 10.0 and a limit of 60, the transfer runs on at 69.9 and times out
            // at 70.0.
            if (limit > 0.0 && now - t.startTime() >= limit) {
                // Remove shifts the following transfers down by one, so `i` stays put to look at
                // the one that moved into its place.
                s.Remove(s.active.begin() + static_cast<std::ptrdiff_t>(i), Result::TimedOut,
                         "Request timeout");
            } else {
                ++i;
            }
        }
    }

    // Only what ended before now: a call-back that sends again waits for the next Poll.
    for (std::size_t n = s.finished.size(); n > 0 && !s.finished.empty(); --n) {
        std::shared_ptr<WebRequestOperation> operation = std::move(s.finished.front());
        s.finished.pop_front();
        // Set before the call-backs run, so they see progress of 1 and an Abort from inside them
        // does nothing.
        operation->webRequest()->done_ = true;
        operation->Finish();
    }
}

void WebClient::WaitForActivity(std::chrono::milliseconds atMost) {
    Impl& s = *impl_;
    // Returns at once if completions are queued, since Poll already has work, or if nothing is
    // running that could wake it.
    if (!s.finished.empty() || s.active.empty()) return;
    double wait = static_cast<double>(atMost.count()) / 1000.0;
    const double now = s.now();
    for (const auto& t : s.active) {
        const double limit = t->timeLimit();
        // Wakes no later than the nearest time limit. For `atMost` 500 ms, a start of 10.0, a
        // limit of 2 and a clock at 11.8, the wait shrinks to about 200 ms; an overdue limit gives
        // 0.
        if (limit > 0.0) wait = std::min(wait, std::max(0.0, t->startTime() + limit - now));
    }
    curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait * 1000.0), nullptr);
}

std::size_t WebClient::pendingCount() const {
    // An ended transfer still counts until Poll takes it off the queue, just before its call-backs
    // run.
    return impl_->active.size() + impl_->finished.size();
}

void WebClient::AbortAll() {
    // Each round erases one transfer, which ends the loop. The operations complete in a later step
    // of Poll, not here.
    while (!impl_->active.empty())
        impl_->Remove(impl_->active.begin(), Result::Aborted, "Request aborted");
}

void WebClient::Abort(WebRequest& request) {
    auto it = impl_->Find(request);
    // A request that already ended is not in `active` and keeps the outcome it has.
    if (it != impl_->active.end()) impl_->Remove(it, Result::Aborted, "Request aborted");
}

void WebClient::SetDefaultMaxResponseBytes(std::uint64_t bytes) {
    impl_->defaultMaxResponseBytes = bytes;
}

std::uint64_t WebClient::defaultMaxResponseBytes() const {
    return impl_->defaultMaxResponseBytes;
}

void WebClient::SetDefaultTimeout(double seconds) {
    // Written as a negated comparison so that NaN is refused too; isfinite rules out infinity.
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("WebClient: default timeout must be 0 or more seconds");
    impl_->defaultTimeout = seconds;
}

double WebClient::defaultTimeout() const {
    return impl_->defaultTimeout;
}

void WebClient::SetDefaultConnectTimeout(double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        throw std::invalid_argument("WebClient: default connect timeout must be 0 or more seconds");
    impl_->defaultConnectTimeout = seconds;
}

double WebClient::defaultConnectTimeout() const {
    return impl_->defaultConnectTimeout;
}

void WebClient::Configure(const Settings& settings) {
    try {
        // The current value is the fallback, so an absent key changes nothing.
        SetDefaultTimeout(settings.GetDouble("web.timeoutSeconds", impl_->defaultTimeout));
        SetDefaultConnectTimeout(
            settings.GetDouble("web.connectTimeoutSeconds", impl_->defaultConnectTimeout));
    } catch (const std::invalid_argument& e) {
        throw SettingsError(e.what());
    }
    const std::int64_t maxBytes = settings.GetLong(
        "web.maxResponseBytes", static_cast<std::int64_t>(impl_->defaultMaxResponseBytes));
    // Checked while still signed: a setting of -1 cast to unsigned would become an enormous cap.
    if (maxBytes < 0) throw SettingsError("setting 'web.maxResponseBytes' must be 0 or more");
    SetDefaultMaxResponseBytes(static_cast<std::uint64_t>(maxBytes));
}

Reachability WebClient::internetReachability() const {
    return impl_->reachability;
}

void WebClient::SetInternetReachability(Reachability reachability) {
    // Read by Send alone, so transfers already running carry on.
    impl_->reachability = reachability;
}

}  // namespace eng::web
