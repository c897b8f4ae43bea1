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
}

namespace eng::web {

class WebRequest;
class WebRequestOperation;

class WebClient {
  public:
    static constexpr std::uint64_t kDefaultMaxResponseBytes = 64ull * 1024 * 1024;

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
