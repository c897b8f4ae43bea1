#pragma once
// Carries every WebRequest of one run over a single libcurl multi handle, without
// threads of its own: Poll() advances all transfers without blocking and completes the
// finished ones. Made by the Runtime as a service, it polls from a frame hook each Tick,
// so completion call-backs run on the frame loop. A client made without a Runtime is
// polled by hand.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/web/reachability.h"

namespace eng {
class Runtime;
class Settings;
}  // namespace eng

namespace eng::web {

class WebRequest;
class WebRequestOperation;

class WebClient {
  public:
    static constexpr std::uint64_t kDefaultMaxResponseBytes = 64ull * 1024 * 1024;
    // Time limits of requests that set none, so a server that never answers cannot keep a
    // request pending for ever. Settings "web.timeoutSeconds", "web.connectTimeoutSeconds".
    static constexpr double kDefaultTimeoutSeconds = 60.0;
    static constexpr double kDefaultConnectTimeoutSeconds = 15.0;

    // Polled by `runtime`'s frame loop; time limits run on its clock.
    explicit WebClient(Runtime& runtime);
    // Polled by hand; time limits run on `monotonicSeconds` (a steady clock by default).
    explicit WebClient(std::function<double()> monotonicSeconds = {});
    // Transfers still running are dropped without completing.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts `request` (once; a second send throws std::logic_error). The transfer begins
    // at the next Poll.
    std::shared_ptr<WebRequestOperation> Send(std::shared_ptr<WebRequest> request);

    // Advances every transfer and completes those that ended. Never blocks.
    void Poll();
    // Blocks until a transfer has socket activity or `atMost` passed (for loops that
    // would otherwise spin, such as tests).
    void WaitForActivity(std::chrono::milliseconds atMost);

    // Transfers sent and not yet completed.
    std::size_t pendingCount() const;
    void AbortAll();

    void SetDefaultMaxResponseBytes(std::uint64_t bytes);
    std::uint64_t defaultMaxResponseBytes() const;
    // For requests sent afterwards; 0 means no limit. std::invalid_argument below 0.
    void SetDefaultTimeout(double seconds);
    double defaultTimeout() const;
    void SetDefaultConnectTimeout(double seconds);
    double defaultConnectTimeout() const;
    // Takes "web.timeoutSeconds", "web.connectTimeoutSeconds" and "web.maxResponseBytes"
    // where present (SettingsError for a value of the wrong type).
    void Configure(const Settings& settings);

    // The device's network reachability as this run sees it (default ViaLocalArea).
    // While NotReachable, requests fail at once with ConnectionError.
    Reachability internetReachability() const;
    void SetInternetReachability(Reachability reachability);

  private:
    friend class WebRequest;
    void Abort(WebRequest& request);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::web
