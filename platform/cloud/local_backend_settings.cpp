/*
 * Starts from the option struct's own defaults and replaces fields one setting at a time. A bad
 * value throws on the spot, so the caller gets either complete options or an exception. The
 * clocks, executor and seed keep their defaults for the caller to set.
 */
#include "platform/cloud/local_backend_settings.h"

#include <stdexcept>
#include <string>

#include "platform/settings/settings.h"

namespace eng::cloud {

LocalBackendOptions LocalBackendOptionsFromSettings(const Settings& settings,
                                                    std::string_view prefix) {
    const std::string p(prefix);
    LocalBackendOptions options;
    const std::string delivery = settings.GetString(p + ".delivery", "WorkerThread");
    if (delivery == "WorkerThread") {
        options.delivery = Delivery::WorkerThread;
    } else if (delivery == "Polled") {
        options.delivery = Delivery::Polled;
    } else {
        throw std::invalid_argument("setting " + p + ".delivery must be WorkerThread or Polled");
    }
    const int latency = settings.GetInt(p + ".latencyMs", 0);
    if (latency < 0)
        throw std::invalid_argument("setting " + p + ".latencyMs must not be negative");
    options.latency = std::chrono::milliseconds(latency);
    // The default is read from the field itself, so the number lives only in the struct. The sign
    // is checked before the cast, because a negative number turned into an unsigned size would
    // become a huge limit.
    for (auto [key, field] : {std::pair{".maxWriteBytes", &options.maxWriteBytes},
                              std::pair{".maxDatabaseBytes", &options.maxDatabaseBytes}}) {
        const std::int64_t bytes = settings.GetLong(p + key, static_cast<std::int64_t>(*field));
        if (bytes <= 0) throw std::invalid_argument("setting " + p + key + " must be positive");
        *field = static_cast<std::size_t>(bytes);
    }
    options.serverFolder = settings.GetString(p + ".serverFolder", "");
    const nlohmann::json rules = settings.GetJson(p + ".rules");
    if (!rules.is_null()) options.rules = AccessRules::FromJson(rules);
    return options;
}

}  // namespace eng::cloud
