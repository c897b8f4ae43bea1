/*
 * Holds call-backs until both their frame and their time have come, then runs them from a frame
 * hook. Due items leave the queue before the first one runs, so work may queue more without
 * disturbing the loop.
 */
#include "platform/services/delivery.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::services {

Delivery::Delivery(Runtime& runtime) : runtime_(&runtime) {
    hook_ = runtime.AddFrameHook(FramePhase::Tasks, [this] { RunDue(); });
}

Delivery::~Delivery() {
    runtime_->RemoveFrameHook(hook_);
}

void Delivery::After(Latency latency, const Lifetime& owner, std::function<void()> work) {
    if (!work) return;
    const int frames = std::max(latency.frames, 1);
    const double seconds = std::max(latency.seconds, 0.0);
    // Asked for in frame 100 with frames 0 and seconds 0.5, an item is due from frame 101, but not
    // before half a second has passed.
    queue_.push_back({runtime_->time().frameCount() + frames,
                      runtime_->time().realtimeSinceStartupAsDouble() + seconds, owner.token(),
                      std::move(work)});
}

void Delivery::RunDue() {
    const std::int64_t frame = runtime_->time().frameCount();
    const double now = runtime_->time().realtimeSinceStartupAsDouble();
    std::vector<Item> due;
    // The stable partition keeps queue order on both sides: waiting items in front, due ones
    // behind.
    auto keep = std::stable_partition(queue_.begin(), queue_.end(), [&](const Item& item) {
        return !(item.dueFrame <= frame && item.dueSeconds <= now);
    });
    std::move(keep, queue_.end(), std::back_inserter(due));
    queue_.erase(keep, queue_.end());
    for (auto& item : due) {
        // Tested just before each call, since an earlier call-back in this batch may have ended
        // the owner.
        if (item.owner.expired()) continue;
        try {
            item.work();
        } catch (const std::exception& e) {
            log::Get("Services")->error("a service call-back failed: {}", e.what());
        } catch (...) {
            log::Get("Services")->error("a service call-back failed: unknown exception");
        }
    }
}

}  // namespace eng::services
