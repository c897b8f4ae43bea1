/*
 * Forwards requests for the store and the options to callbacks kept as a service of the current
 * runtime, so callers need not know those screens.
 */
#include "foundation/ui/screen_hooks.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

namespace {

void NotInstalled(const char* what) {
    eng::log::Get("app")->error("no {} hook installed: nothing opens", what);
}

}  // namespace

ScreenHooks& ScreenHooks::Current() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // Returning a reference leaves no way to report absence, so a missing runtime throws.
    if (!runtime) throw std::logic_error("the screen hooks need a running eng::Runtime");
    return runtime->Service<ScreenHooks>();
}

void ScreenHooks::OpenStore(StoreFocus focus) const {
    if (!hooks_.openStore) return NotInstalled("store");
    hooks_.openStore(focus);
}

void ScreenHooks::OpenOptions() const {
    if (!hooks_.openOptions) return NotInstalled("options");
    hooks_.openOptions();
}

}  // namespace Brevik::Core
