#include "app/go_app_watcher.h"

#include "platform/runtime/runtime.h"

namespace Brevik {

GoAppWatcher& GoAppWatcher::Current() {
    return eng::Runtime::Current()->Service<GoAppWatcher>();
}

void GoAppWatcher::Log(std::string_view action) {
    Current().lastAction_ = std::string(action);
}

}  // namespace Brevik
