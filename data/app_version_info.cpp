/*
 * Looks up the version text from the running application on each call, uncached.
 */
#include "data/app_version_info.h"

#include "platform/runtime/runtime.h"

namespace Brevik {

std::string AppVersionInfo::VersionText() {
    if (auto* runtime = eng::Runtime::Current()) return runtime->application().version();
    return "0.0.0";
}

}  // namespace Brevik
