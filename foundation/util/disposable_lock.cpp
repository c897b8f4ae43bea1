/*
 * Releases the overlay held by a lock, at most once per hold. Assignment and destruction both go
 * through Dispose but log its errors, because both are noexcept and an escaping exception would
 * end the program.
 */
#include "foundation/util/disposable_lock.h"

#include <exception>

#include "platform/log/log.h"

namespace Brevik::Util {

DisposableLock& DisposableLock::operator=(DisposableLock&& other) noexcept {
    // Without this test, self-assignment would hide the lock's own overlay.
    if (this != &other) {
        try {
            Dispose();
        } catch (const std::exception& e) {
            eng::log::Get("DisposableLock")->error("hiding the overlay failed: {}", e.what());
        } catch (...) {
            eng::log::Get("DisposableLock")->error("hiding the overlay failed");
        }
        hide_ = std::exchange(other.hide_, {});
    }
    return *this;
}

DisposableLock::~DisposableLock() {
    try {
        Dispose();
    } catch (const std::exception& e) {
        eng::log::Get("DisposableLock")->error("hiding the overlay failed: {}", e.what());
    } catch (...) {
        eng::log::Get("DisposableLock")->error("hiding the overlay failed");
    }
}

void DisposableLock::Dispose() {
    if (!hide_) return;
    // Emptied before the call, so a throwing or re-entrant hide finds the lock already released.
    auto hide = std::exchange(hide_, {});
    hide();
}

}  // namespace Brevik::Util
