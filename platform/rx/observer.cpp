#include "platform/rx/observer.h"

#include "platform/log/log.h"

namespace eng::rx {

std::string ErrorMessage(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void ReportUnhandledError(const std::exception_ptr& error) noexcept {
    try {
        log::Get("Rx")->error("unhandled error in a stream: {}", ErrorMessage(error));
    } catch (...) {
        // Logging failed; nothing else can be done from here.
    }
}

}  // namespace eng::rx
