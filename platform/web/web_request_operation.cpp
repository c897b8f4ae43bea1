/*
 * Ties a request to an awaitable that shares its ownership; Make and Finish are private, so it is
 * WebClient, a friend, that creates the operation and completes it.
 */
#include "platform/web/web_request_operation.h"

namespace eng::web {

WebRequestOperation::WebRequestOperation(Key, std::shared_ptr<WebRequest> request)
    : request_(std::move(request)) {}

std::shared_ptr<WebRequestOperation> WebRequestOperation::Make(
    std::shared_ptr<WebRequest> request) {
    return std::make_shared<WebRequestOperation>(Key{}, std::move(request));
}

float WebRequestOperation::progress() const {
    return isDone() ? 1.0f : request_->downloadProgress();
}

void WebRequestOperation::Finish() {
    Complete();
}

}  // namespace eng::web
