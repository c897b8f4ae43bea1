#include "platform/rx/observer.h"

#include "platform/log/log.h"

namespace eng::rx {

std::string ErrorMessage(const std::exception_ptr& error) { return log::Describe(error); }

void ReportUnhandledError(const std::exception_ptr& error) noexcept {
    try {
        log::Get("Rx")->error("unhandled error in a stream: {}", ErrorMessage(error));
    } catch (...) {
        // Logging failed; nothing else can be done from here.
    }
}

}  // namespace eng::rx
