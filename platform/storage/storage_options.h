#pragma once
// What the stores take besides their folder: test faults and the wall clock used to name
// files that are kept aside.
#include <chrono>
#include <functional>

#include "platform/storage/storage_faults.h"

namespace eng::storage {

struct StorageOptions {
    // Not owned; must outlive the store. Null in production.
    const StorageFaults* faults = nullptr;
    // UTC now; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> utcNow;
};

}  // namespace eng::storage
