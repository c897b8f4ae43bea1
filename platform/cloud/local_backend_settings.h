#pragma once
// LocalBackendOptions from the game's settings, so operators and tests choose the
// delivery policy and the access rules without code:
//   <prefix>.delivery   "WorkerThread" (default) or "Polled"
//   <prefix>.latencyMs  latency of every answer (default 0)
//   <prefix>.rules      AccessRules as JSON (default: writes need a signed-in user)
//   <prefix>.maxWriteBytes, <prefix>.maxDatabaseBytes   database size limits (1 MiB, 64 MiB)
//   <prefix>.serverFolder  the server's folder, apart from the device's (default: none, one
//                       folder for both)
// The device id is not a setting: the game passes its device info's identifier.
// Throws eng::SettingsError (wrong type) or std::invalid_argument (bad value or rules).
#include <string_view>

#include "platform/cloud/local_backend.h"

namespace eng {
class Settings;
}

namespace eng::cloud {

LocalBackendOptions LocalBackendOptionsFromSettings(const Settings& settings,
                                                    std::string_view prefix = "cloud.local");

}  // namespace eng::cloud
