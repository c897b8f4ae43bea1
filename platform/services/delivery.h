#pragma once
// Delivery: where the local services' answers and events run. One frame hook (Tasks
// phase) runs each queued call-back once its Latency has passed, in the order they were
// queued; a call-back queued while others run waits at least for the next frame. A
// call-back whose owner's Lifetime has ended is dropped. An exception escaping a call-back
// is logged and the others still run. Frame-loop only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/services/latency.h"

namespace eng {
class Runtime;
}

namespace eng::services {

// Held by an object that queues call-backs; its end drops them.
class Lifetime {
  public:
    std::weak_ptr<const void> token() const { return token_; }

  private:
    std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};

class Delivery {
  public:
    explicit Delivery(Runtime& runtime);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    void After(Latency latency, const Lifetime& owner, std::function<void()> work);
    // Call-backs queued and not yet run (dropped ones included until their turn).
    std::size_t pendingCount() const { return queue_.size(); }

    Runtime& runtime() { return *runtime_; }

  private:
    struct Item {
        std::int64_t dueFrame;
        double dueSeconds;
        std::weak_ptr<const void> owner;
        std::function<void()> work;
    };
    void RunDue();

    Runtime* runtime_;
    int hook_ = 0;
    std::vector<Item> queue_;
};

}  // namespace eng::services
