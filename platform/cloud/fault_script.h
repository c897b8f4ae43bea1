#pragma once
// Scripted misbehaviour of the local backend for tests: per operation and/or path prefix
// (whole segments: "pvp" matches "pvp/x", not "pvp2"), fail with an error, never answer,
// or answer late. The first matching fault applies; a fault with `times` >= 0 is used up
// after that many requests. Thread-safe.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

enum class Operation {
    Any,
    Read,    // single reads and queries
    Write,   // set, update, delete
    Listen,  // attaching a child-added listener
    SignIn,  // anonymous and e-mail sign-in
    CreateUser,
    StorageRead,
    StorageWrite,  // put and delete
    ConfigFetch,
    CheckDependencies,
    Call,  // callable functions; the path is the function name
};

enum class FaultAction { Fail, NeverAnswer, Delay };

struct Fault {
    Operation operation = Operation::Any;
    std::string pathPrefix;  // empty: any path (and operations without one)
    FaultAction action = FaultAction::Fail;
    Error error{ErrorCode::Unavailable, "scripted failure"};
    double delaySeconds = 0;  // for Delay: added to the backend's latency
    int times = -1;           // -1: every time
};

class FaultScript {
  public:
    int Add(Fault fault);
    void Remove(int id);
    void Clear();
    // The fault for a request, counting it as used.
    std::optional<Fault> Match(Operation operation, const std::string& path);

  private:
    struct Entry {
        int id;
        Fault fault;
        std::vector<std::string> prefix;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace eng::cloud
