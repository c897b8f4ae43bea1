#pragma once
// TweenManager: every tween of one run. As a Runtime service it steps its tweens in the
// frame's Tweens phase (scaled time, or unscaled for independent-update tweens); a
// standalone manager (tests, tools) is stepped by calling Update. The newest manager of a
// thread is its current one (what the DOTween facade and the shortcuts use), else the
// current Runtime's service.
// Tweens made during an update first run in the next one; kills during an update take
// effect at once (the core is freed after the update). Steady frames allocate nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tween/sequence.h"
#include "platform/tween/tween_settings.h"
#include "platform/tween/tweener.h"
#include "platform/tween/value_tween_core.h"

namespace eng {
class Runtime;
class Object;
}  // namespace eng

namespace eng::tween {

class TweenManager {
  public:
    TweenManager();
    // The Runtime service: steps at FramePhase::Tweens with the Runtime's time.
    explicit TweenManager(Runtime& runtime);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The thread's newest live manager, else the current Runtime's service; throws
    // std::logic_error when there is neither.
    static TweenManager& Current();

    TweenSettings& settings() { return settings_; }
    const TweenSettings& settings() const { return settings_; }

    // Steps Normal tweens: independent ones by `unscaledDt`, the others by `scaledDt`.
    void Update(float scaledDt, float unscaledDt);
    // Steps Manual tweens the same way.
    void ManualUpdate(float scaledDt, float unscaledDt);

    // A tween of any value with +, − and * float (float, int, Vector2, Vector3, Color...).
    // The getter and setter are kept as given (no std::function in between): one
    // indirect call per read or write.
    template <class T, class Getter, class Setter>
    Tweener To(Getter&& getter, Setter&& setter, std::type_identity_t<T> endValue,
               float duration) {
        return Tweener(Adopt(New<detail::ValueTweenCore<T>>(
            typename detail::ValueTweenCore<T>::Getter(std::forward<Getter>(getter)),
            typename detail::ValueTweenCore<T>::Setter(std::forward<Setter>(setter)), endValue,
            duration)));
    }
    // A core of the kit (or a shortcut's) in the manager's pool: steady start and kill
    // loops reuse the memory of dead cores instead of allocating. The core's own block
    // goes back to the pool when the tween dies, even while handles to it are kept (they
    // hold only the small shared count block): a game object that keeps its handles until
    // it is reused does not pin a full core for each.
    template <class Core, class... Args>
    std::shared_ptr<Core> New(Args&&... args) {
        void* block = pool_->Allocate(sizeof(Core));
        Core* core;
        try {
            core = ::new (block) Core(*this, std::forward<Args>(args)...);
        } catch (...) {
            pool_->Deallocate(block, sizeof(Core));
            throw;
        }
        // On failure the shared_ptr constructor runs the deleter itself.
        return std::shared_ptr<Core>(core, detail::PoolDelete<Core>{pool_},
                                     detail::PoolAllocator<Core>(pool_));
    }
    const std::shared_ptr<detail::BlockPool>& pool() const { return pool_; }
    // An empty sequence to fill with Append, Join, Insert...
    Sequence CreateSequence();
    // Registers a core built elsewhere (shortcuts with their own plug-ins).
    std::shared_ptr<detail::TweenCore> Adopt(std::shared_ptr<detail::TweenCore> core);

    // Top-level tweens of a target / id; each returns how many it touched.
    int Kill(const Object& target, bool complete = false);
    int Kill(const Object* target, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const Object& target, bool withCallbacks = false);
    int Pause(const Object& target);
    int Play(const Object& target);
    int Restart(const Object& target, bool includeDelay = true);
    int Rewind(const Object& target, bool includeDelay = true);
    int PauseAll();
    int PlayAll();
    bool IsTweening(const Object& target, bool alsoCheckIfIsPlaying = false) const;

    int TotalActiveTweens() const;   // alive top-level tweens
    int TotalPlayingTweens() const;  // of those, playing

    // Deterministic random source (seeded by settings().randomSeed at construction).
    std::mt19937& random() { return random_; }

    // Internal to the kit: call-back nesting (frees of dead cores wait until it is 0).
    void EnterDispatch() { ++depth_; }
    void LeaveDispatch() { --depth_; }
    void NoteDead() { dirty_ = true; }
    // A listed core's target changed from `oldId` (ids, 0 for none): it moves to its new
    // target's chain, at its place in list order.
    void NoteTarget(detail::TweenCore& core, int oldId);

  private:
    void Tick(UpdateType type, float scaledDt, float unscaledDt);
    void Compact();
    template <class Pred, class Fn>
    int ForEach(Pred&& match, Fn&& fn);
    // Runs `fn` on the live top-level tweens of the target that `match` takes, in list
    // order, as the scan of the whole list would: a core is matched when its turn comes,
    // and tweens made meanwhile are not visited.
    template <class Pred, class Fn>
    int ForEachOfTarget(int id, Pred&& match, Fn&& fn);
    struct TargetChain {
        detail::TweenCore* head = nullptr;
        detail::TweenCore* tail = nullptr;
    };
    static std::size_t Bucket(int id) {
        return static_cast<std::size_t>(static_cast<unsigned>(id)) & (kTargetBuckets - 1);
    }
    void Link(detail::TweenCore& core);
    void Unlink(detail::TweenCore& core, int id);

    TweenSettings settings_;
    // First: cores freed by the members below still find it (allocators also hold it).
    std::shared_ptr<detail::BlockPool> pool_ = std::make_shared<detail::BlockPool>();
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> graveyard_;
    // Listed cores per target-id bucket (ids are handed out in sequence, so buckets
    // rarely share), each chain in list order; cores without a target are in none.
    static constexpr std::size_t kTargetBuckets = 16384;
    std::unique_ptr<TargetChain[]> chains_ = std::make_unique<TargetChain[]>(kTargetBuckets);
    std::uint64_t listSeq_ = 0;
    std::mt19937 random_;
    int depth_ = 0;
    bool compacting_ = false;
    bool dirty_ = false;
    Runtime* runtime_ = nullptr;
    int hookId_ = -1;
    TweenManager* previous_ = nullptr;
};

}  // namespace eng::tween
