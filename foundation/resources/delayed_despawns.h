#pragma once
// DelayedDespawns: the pending delayed despawns of the resource manager, kept on its host
// object so they end with the host (or with Clear). Each frame, scaled entries add the
// frame's scaled time to their counter and unscaled ones compare the real time since
// start-up with their deadline; the frame an entry is added counts as its first step, as
// a routine started then would. A flat list: waiting allocates nothing once it has grown.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
}

namespace Brevik::Core {

class DelayedDespawns final : public eng::Behaviour {
  public:
    // Called when a delay is over and the instance still exists (realtime: which kind).
    using Handler = std::function<void(eng::GameObject& instance, bool realtime)>;

    DelayedDespawns() = default;
    DelayedDespawns(const DelayedDespawns& other) : eng::Behaviour(other) {}
    DelayedDespawns& operator=(const DelayedDespawns&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // Scaled: ends once the summed scaled frame time reaches `seconds` (never while the
    // time scale is 0). Unscaled: once `seconds` of real time have passed.
    void Add(eng::GameObject* instance, float seconds, bool realtime);
    // Drops every pending entry; their instances stay as they are.
    void Clear();
    // Drops the pending entries of one instance (it was despawned or spawned again).
    void Cancel(const eng::GameObject* instance);
    std::size_t pendingCount() const;

    void Update() override;

  private:
    struct Entry {
        eng::Ref<eng::GameObject> instance;
        const eng::GameObject* key = nullptr;  // compared by Cancel without touching the handle
        float counter = 0;
        float seconds = 0;
        double deadline = 0;  // realtime entries
        std::int64_t addedFrame = 0;
        bool realtime = false;
        bool done = false;
    };
    void Finish(Entry& e);
    // Entries in the list per bucket of their instance's address: a Cancel for an
    // instance with none (every pooled spawn and despawn asks) skips the walk of the list.
    static constexpr std::size_t kKeyBuckets = 4096;
    static std::size_t Bucket(const eng::GameObject* key) {
        return (reinterpret_cast<std::uintptr_t>(key) >> 4) & (kKeyBuckets - 1);
    }

    Handler handler_;
    std::vector<Entry> entries_;
    std::array<std::uint32_t, kKeyBuckets> keyCounts_{};
};

}  // namespace Brevik::Core
