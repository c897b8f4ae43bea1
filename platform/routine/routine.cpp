#include "platform/routine/routine.h"

#include <exception>

#include "platform/log/log.h"
#include "platform/routine/routine_runner.h"

namespace eng {


void RoutinePromise::unhandled_exception() noexcept {
    if (parent) {
        // The awaiting routine gets it.
        error = std::current_exception();
        return;
    }
    state->error = std::current_exception();
    const std::string host = state->runner ? state->runner->hostName() : std::string("(stopped host)");
    log::Get("Routine")->error("routine on '{}' failed: {}", host, log::Describe(state->error));
}

}  // namespace eng
