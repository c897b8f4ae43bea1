#pragma once
// The local backend's callable functions. Built in:
//   date   no argument; answers the backend's wall clock as ISO 8601 UTC text with
//          milliseconds ("2024-05-01T10:00:00.123Z"), so a local run can sync its
//          server time.
// Tests and tools add their own with Define (a handler runs where requests are answered:
// the worker thread or Poll(); it may throw, which fails the call with Unavailable).
// Faults match Operation::Call with the function name as the path. A call's time limit
// stays among the backend's pending requests until it runs out (then it does nothing).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/cloud/dispatcher.h"
#include "platform/cloud/fault_script.h"
#include "platform/cloud/functions.h"

namespace eng::cloud {

// Takes the argument; returns the answer or the error.
using FunctionHandler = std::function<Result<nlohmann::json>(const nlohmann::json& argument)>;

class LocalFunctions final : public Functions {
  public:
    struct Setup {
        std::shared_ptr<Dispatcher> dispatcher;
        std::shared_ptr<FaultScript> faults;
        double latencySeconds = 0;
        std::function<std::chrono::system_clock::time_point()> utcNow;  // null: system clock
    };
    explicit LocalFunctions(Setup setup);

    void Call(const std::string& name, const nlohmann::json& argument, const CallOptions& options,
              CallCallback done) override;
    using Functions::Call;

    // Adds or replaces a function (a built-in one too). Thread-safe.
    void Define(const std::string& name, FunctionHandler handler);

  private:
    struct Table {
        std::mutex mutex;
        std::map<std::string, FunctionHandler> handlers;
    };
    Setup setup_;
    std::shared_ptr<Table> table_;
};

// ISO 8601 UTC with milliseconds: "2024-01-01T00:00:00.000Z".
std::string IsoUtc(std::chrono::system_clock::time_point t);

}  // namespace eng::cloud
