/*
 * Starts a group of routines and counts those that have ended. The constructor launches a starter
 * coroutine, which puts each routine in a wrapper; each wrapper raises a shared counter that the
 * wait compares with the group's size. The counter is held by shared pointer, so wrappers can go
 * on counting after the wait object is gone.
 */
#include "foundation/time/wait_for_all.h"

#include <exception>
#include <utility>

#include "platform/log/log.h"
#include "platform/routine/routines.h"

namespace Brevik::Util {

WaitForAll::WaitForAll(std::vector<eng::Routine> routines, float interval)
    : total_(static_cast<int>(routines.size())), progress_(std::make_shared<Progress>()) {
    if (routines.empty()) return;
    // The total was taken in the initialiser list, before this move empties the vector.
    eng::Routines::Start(Starter(std::move(routines), interval, progress_));
}

bool WaitForAll::keepWaiting() {
    return progress_->finished < total_;
}

eng::Routine WaitForAll::Starter(std::vector<eng::Routine> routines, float interval,
                                 std::shared_ptr<Progress> progress) {
    for (eng::Routine& routine : routines) {
        eng::Routines::Start(Wrapper(std::move(routine), progress));
        if (interval > 0.0f) co_await eng::WaitForSeconds(interval);
    }
}

eng::Routine WaitForAll::Wrapper(eng::Routine routine, std::shared_ptr<Progress> progress) {
    // An exception that escaped would skip the increment below, and the wait would never end.
    try {
        co_await std::move(routine);
    } catch (const std::exception& e) {
        eng::log::Get("WaitForAll")->error("a routine of the group failed: {}", e.what());
    } catch (...) {
        eng::log::Get("WaitForAll")->error("a routine of the group failed");
    }
    ++progress->finished;
}

}  // namespace Brevik::Util
