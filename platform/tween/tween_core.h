#pragma once
// Internal: the play-head state machine shared by tweeners and sequences. Handles reach a
// core through weak pointers; the manager owns top-level cores, a sequence its nested ones.
// Cores are never reused: a killed core stays dead until its owner lets it go (their
// memory is: the manager's pool hands it to the next tween).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_pool.h"
#include "platform/tween/tween_types.h"

namespace eng {
class Object;
}

namespace eng::tween {

class TweenManager;
class TweenCompletion;

namespace detail {

// Update: everything fires. Goto: OnUpdate and OnComplete only. Silent: nothing.
enum class UpdateMode { Update, Goto, Silent };

class SequenceCore;

using TweenId = std::variant<std::monostate, int, std::string>;

// False (with a warning) when an ease parameter is not finite.
bool EaseParamsFinite(float a, float b = 0);

class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    TweenCore(TweenManager& manager, bool isSequence);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // One independent step of `dt` seconds (the manager picks scaled or unscaled time).
    void Step(float dt) {
        if (!playing) return;
        if (timeScale != 1.0f) dt *= timeScale;
        if (!delayComplete) {
            elapsedDelay += dt;
            if (elapsedDelay < delay) return;
            dt = elapsedDelay - delay;
            elapsedDelay = delay;
            delayComplete = true;
        } else if (dt == 0.0f && moved) {
            return;
        }
        Move(dt, !backwards, UpdateMode::Update);
    }

    // Controls of a top-level tween (no-ops for a dead or nested one).
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    void Flip();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);
    void Complete(bool withCallbacks);
    void Goto(float to, bool andPlay);
    void Kill(bool complete);

    // Dies without call-backs (safe mode); awaiters are released.
    void DropQuietly(const char* why);
    // A parent sequence puts this nested tween at `to` seconds of its own timeline.
    void GotoNested(float to, UpdateMode mode);

    bool TargetAlive() const { return !targetLink || targetLink->object != nullptr; }
    float FullDuration() const;  // infinity for endless loops
    float FullPosition() const { return static_cast<float>(completedLoops) * duration + position; }
    bool controllable() const { return active && parent == nullptr; }
    bool IsPlaying() const { return active && playing && !complete; }

    std::shared_ptr<TweenCompletion> AwaitCompletion();
    void SetTarget(const Object* target);

    // A call-back holding up to 48 bytes of captures in place (a handle and a counter, say),
    // where std::function would allocate for anything not trivially copyable.
    using Callback = InlineFunction<void()>;
    // Made on the first call-back (or custom ease) set, in a block of the manager's pool:
    // a plain tween has none, and a pooled block brings its storage along, so setting one
    // allocates nothing beyond what the call-back itself holds once the pool is warm.
    struct Callbacks {
        Callback onStart, onPlay, onPause, onRewind, onUpdate, onStepComplete, onComplete, onKill;
        // Added completion handlers: they run after onComplete, in the order added.
        std::vector<Callback, PoolAllocator<Callback>> moreOnComplete;
        EaseFunction customEase;
        explicit Callbacks(std::shared_ptr<BlockPool> pool)
            : moreOnComplete(PoolAllocator<Callback>(std::move(pool))) {}
    };
    using Slot = Callback Callbacks::*;

    // What the manager's loop and a plain step read lead the core (its first two cache
    // lines: the play-head state, whether any call-back is set, the target's liveness);
    // lists and identities follow; the call-backs themselves live out of line.
    TweenManager* manager;
    SequenceCore* parent = nullptr;
    float duration = 0, delay = 0, elapsedDelay = 0, timeScale = 1;
    float position = 0;  // within the current cycle, [0, duration]
    int loops = 1;       // -1: endless
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    UpdateType updateType = UpdateType::Normal;
    const bool isSequence;
    bool independentUpdate = false;
    bool autoKill = true;
    bool active = true;
    bool playing = false;
    bool delayComplete = true;
    bool startupDone = false;
    bool moved = false;    // the play head has been placed at least once
    bool started = false;  // OnStart fired
    bool complete = false;
    bool backwards = false;
    bool listed = false;  // in its manager's top-level list (and its target's chain there)

  private:
    std::unique_ptr<Callbacks, PoolDelete<Callbacks>> callbacks_;  // null until one is set

  public:
    // Identity for Kill(target) and Kill(id).
    std::shared_ptr<eng::detail::ObjectLink> targetLink;
    EaseParams easeParams;

    int targetId = 0;
    // The manager's chain of listed cores whose target ids share a bucket, in list order
    // (`listSeq` grows with each listing): kills by a target walk only their own tweens.
    std::uint64_t listSeq = 0;
    TweenCore* targetPrev = nullptr;
    TweenCore* targetNext = nullptr;
    TweenId id;

    Callbacks& EnsureCallbacks();
    Callbacks* callbacks() const { return callbacks_.get(); }
    bool HasCustomEase() const { return callbacks_ && callbacks_->customEase; }
    void SetCustomEase(EaseFunction fn) {
        if (fn || callbacks_) EnsureCallbacks().customEase = std::move(fn);
    }

  protected:
    // Reads start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Shows local time `to` of cycle `cycle` (coming from `from` in the same cycle).
    virtual void Render(int cycle, float from, float to, UpdateMode mode) = 0;
    // A new cycle begins (forward) or the previous one is re-entered (backward).
    virtual void BeginCycle(bool /*forward*/) {}
    // Sequences need every cycle shown; tweeners only the last.
    virtual bool RendersEveryCycle() const { return false; }
    virtual void OnKilled(bool /*fireCallbacks*/) {}

    float LocalTime(int cycle, float pos) const {
        return loopType == LoopType::Yoyo && (cycle & 1) ? duration - pos : pos;
    }
    float EaseRatio(float r) const {
        return HasCustomEase() ? callbacks_->customEase(r) : Evaluate(ease, r, easeParams);
    }
    // Runs a call-back; the slot may be replaced or the tween killed from inside it.
    void Fire(Callback& slot);
    void Fire(Slot slot) {
        if (callbacks_ && (*callbacks_).*slot) Fire((*callbacks_).*slot);
    }
    void FireCompletion();
    // Safe mode: false (and the tween dropped) once the target died in a call-back.
    bool StillLive();
    void Move(float delta, bool forward, UpdateMode mode);
    bool EnsureStartup();
    void KillInternal(bool fireCallbacks);
    void FinishAwaiters(bool completed);
    bool safeMode() const;

    friend class SequenceCore;

  private:
    void MoveUnguarded(float delta, bool forward, UpdateMode mode);
    std::shared_ptr<TweenCompletion> completion_;
};

}  // namespace detail
}  // namespace eng::tween
