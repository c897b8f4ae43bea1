#pragma once
// The awaitable side of a sent WebRequest: completes on the frame loop (the client's
// poll) when the transfer ends, whatever the result. Routines and tasks co_await it.
#include <memory>

#include "platform/runtime/async_operation.h"
#include "platform/web/web_request.h"

namespace eng::web {

class WebRequestOperation : public AsyncOperation {
    struct Key {};

  public:
    WebRequestOperation(Key, std::shared_ptr<WebRequest> request);

    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

    // Download progress while running, 1 when done.
    float progress() const override;

  private:
    friend class WebClient;

    static std::shared_ptr<WebRequestOperation> Make(std::shared_ptr<WebRequest> request);
    void Finish();

    std::shared_ptr<WebRequest> request_;
};

}  // namespace eng::web
