/*
 * Generates one accessor function per channel, each keeping its logger in a local static that is
 * looked up on the first call.
 */
#pragma once
// Log channels that more than one file writes to, looked up once.
#include <memory>

#include "platform/log/log.h"

namespace Brevik {

// Being inline, the function and its static are shared by the files that include this header.
#define BREVIK_LOG_CHANNEL(function, name)                                         \
    inline const std::shared_ptr<spdlog::logger>& function() {                     \
        static const std::shared_ptr<spdlog::logger> logger = eng::log::Get(name); \
        return logger;                                                             \
    }

BREVIK_LOG_CHANNEL(ApiOperationLog, "ApiOperation")
BREVIK_LOG_CHANNEL(ChatLog, "Chat")
BREVIK_LOG_CHANNEL(CloudBackendLog, "CloudBackend")
BREVIK_LOG_CHANNEL(DialogsLog, "Dialogs")
BREVIK_LOG_CHANNEL(AppLog, "app")
BREVIK_LOG_CHANNEL(ScriptLog, "script")

#undef BREVIK_LOG_CHANNEL

}  // namespace Brevik
