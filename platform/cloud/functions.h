#pragma once
// Callable backend functions: the game calls a function by name with a JSON argument and
// gets its answer (a text or any JSON) or an Error. Every call completes exactly once:
// with the answer, the function's failure, or Timeout once `timeoutSeconds` pass without
// an answer (a late answer is then dropped). Names are 1..128 characters of letters,
// digits, '_', '-' and '.'; an argument's JSON text is at most kMaxCallBytes and nests at
// most codec::kMaxJsonDepth levels, as an answer does.
#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

struct CallOptions {
    double timeoutSeconds = 70;  // must be positive and finite
};

struct CallResult {
    nlohmann::json data;

    bool isText() const { return data.is_string(); }
    // The text of a text answer; other answers as their JSON text.
    std::string text() const { return data.is_string() ? data.get<std::string>() : data.dump(); }
};

using CallCallback = std::function<void(const Result<CallResult>&)>;

class Functions {
  public:
    static constexpr std::size_t kMaxCallBytes = 1 << 20;

    virtual ~Functions() = default;
    virtual void Call(const std::string& name, const nlohmann::json& argument,
                      const CallOptions& options, CallCallback done) = 0;
    void Call(const std::string& name, const nlohmann::json& argument, CallCallback done) {
        Call(name, argument, CallOptions{}, std::move(done));
    }
};

// Why a function name is refused, empty when it is fine.
std::string CheckFunctionName(const std::string& name);

}  // namespace eng::cloud
