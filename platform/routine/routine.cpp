#include "platform/routine/routine.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/routine/routine_runner.h"

namespace eng {

namespace {
std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

void RoutinePromise::unhandled_exception() noexcept {
    if (parent) {
        // The awaiting routine gets it.
        error = std::current_exception();
        return;
    }
    state->error = std::current_exception();
    const std::string host = state->runner ? state->runner->hostName() : std::string("(stopped host)");
    log::Get("Routine")->error("routine on '{}' failed: {}", host, Describe(state->error));
}

}  // namespace eng
