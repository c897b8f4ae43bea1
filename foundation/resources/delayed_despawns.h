#pragma once
// DelayedDespawns: the pending delayed despawns of the resource manager, kept on its host
// object so they end with the host (or with Clear). Each frame, scaled entries add the
// frame's scaled time to their counter and unscaled ones compare the real time since
// start-up with their deadline; the frame an entry is added counts as its first step, as
// a routine started then would. Entries due in the same frame end in the order they were
// added.
// Kept in due order, so a frame touches only what ends in it: scaled entries added in the
// same frame share one counter (they see the same frame times, so the sums are the same
// floats a counter each would hold), each such group sorted by its entries' seconds;
// unscaled ones in a heap by deadline. A cancel finds an instance's entries through a
// chain per bucket of its address, without touching any handle. Waiting allocates
// nothing once the storage has grown.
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

    DelayedDespawns() { heads_.fill(kNone); }
    DelayedDespawns(const DelayedDespawns& other) : eng::Behaviour(other) { heads_.fill(kNone); }
    DelayedDespawns& operator=(const DelayedDespawns&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    // Scaled: ends once the summed scaled frame time reaches `seconds` (never while the
    // time scale is 0). Unscaled: once `seconds` of real time have passed.
    void Add(eng::GameObject* instance, float seconds, bool realtime);
    // Drops every pending entry; their instances stay as they are.
    void Clear();
    // Drops the pending entries of one instance (it was despawned or spawned again).
    void Cancel(const eng::GameObject* instance);
    std::size_t pendingCount() const { return pending_; }

    void Update() override;

  private:
    using Index = std::int32_t;
    static constexpr Index kNone = -1;

    struct Node {
        eng::Ref<eng::GameObject> instance;
        const eng::GameObject* key = nullptr;  // compared by Cancel without touching the handle
        float seconds = 0;                     // scaled: ordered (NaN taken as -inf: due at once)
        double deadline = 0;                   // realtime (NaN taken as +inf: never due)
        std::uint64_t seq = 0;                 // order of Add
        std::int64_t addedFrame = 0;
        Index next = kNone, prev = kNone;  // bucket chain; `next` links the free list
        bool realtime = false;
        bool live = false;  // pending: neither finished nor cancelled
    };
    // Scaled entries added in one frame with the same first step: a run of `slots_`,
    // by seconds, then order of Add; the front leaves first.
    struct Group {
        std::int64_t frame = 0;
        float counter = 0;
        std::size_t begin = 0, end = 0;
    };

    static constexpr std::size_t kKeyBuckets = 4096;
    static std::size_t Bucket(const eng::GameObject* key) {
        return (reinterpret_cast<std::uintptr_t>(key) >> 4) & (kKeyBuckets - 1);
    }

    Index NewNode();
    // Back to the free list: only the queue holding the node (a group, the heap or the
    // due list) lets it go, so a cancelled node stays put until its turn comes.
    void FreeNode(Index i);
    void Link(Index i);
    void Unlink(Index i);
    void Finish(eng::Ref<eng::GameObject> target, bool realtime);
    bool Later(Index a, Index b) const;  // heap order: a ends after b
    void PushRealtime(Index i);
    void AddScaled(Index i, std::int64_t frame, float firstStep);
    void CompactSlots();

    Handler handler_;
    std::vector<Node> nodes_;
    Index free_ = kNone;
    std::array<Index, kKeyBuckets> heads_{};
    std::vector<Group> groups_;  // by frame added
    std::vector<Index> slots_;   // the groups' runs one after another, with gaps
    std::size_t slotsInUse_ = 0;
    std::vector<Index> realtimeHeap_;
    std::vector<Index> due_;       // the entries ending this frame
    std::vector<Index> deferred_;  // realtime entries due in the frame they were added
    std::uint64_t nextSeq_ = 0;
    std::uint64_t clears_ = 0;  // bumped by Clear: a running Update stops
    std::size_t pending_ = 0;
};

}  // namespace Brevik::Core
