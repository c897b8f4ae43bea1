#pragma once
// Handles to tweens: Tween (any), Tweener (a value tween) and Sequence. A handle is a weak
// reference: once its tween is killed or completes with auto-kill it reads null
// (IsActive() false, operator bool false) and every call on it does nothing. Setters
// return the handle for chaining. A tween nested in a sequence is run by the sequence:
// its own controls (Play, Kill, ...) and timeline settings (delay, loops) do nothing.
#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/async_operation.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_types.h"

namespace eng {
class Object;
}

namespace eng::tween {

namespace detail {

template <class Self>
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<TweenCore>& core) : core_(core) {}

    // --- state
    bool IsActive() const { return Live() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const {
        auto* c = Live();
        return c && c->IsPlaying();
    }
    bool IsComplete() const {
        auto* c = Live();
        return c && c->complete;
    }
    bool IsBackwards() const {
        auto* c = Live();
        return c && c->backwards;
    }
    bool IsNested() const {
        auto* c = Live();
        return c && c->parent;
    }
    // Seconds played, all loops (or only the current cycle).
    float Elapsed(bool includeLoops = true) const {
        auto* c = Live();
        if (!c) return 0;
        if (includeLoops) return c->FullPosition();
        return c->complete ? c->duration : c->position;
    }
    float ElapsedPercentage(bool includeLoops = true) const {
        auto* c = Live();
        if (!c) return 0;
        float d = includeLoops ? c->FullDuration() : c->duration;
        return d > 0 ? Elapsed(includeLoops) / d : 1.0f;
    }
    // Seconds of one cycle, or of all loops (infinity for endless loops).
    float Duration(bool includeLoops = true) const {
        auto* c = Live();
        if (!c) return 0;
        return includeLoops ? c->FullDuration() : c->duration;
    }
    float Delay() const {
        auto* c = Live();
        return c ? c->delay : 0;
    }
    float ElapsedDelay() const {
        auto* c = Live();
        return c ? c->elapsedDelay : 0;
    }
    int Loops() const {
        auto* c = Live();
        return c ? c->loops : 0;
    }
    int CompletedLoops() const {
        auto* c = Live();
        return c ? c->completedLoops : 0;
    }
    float TimeScale() const {
        auto* c = Live();
        return c ? c->timeScale : 0;
    }

    // --- settings
    Self& SetDelay(float seconds) {
        if (auto* c = Unstarted()) {
            c->delay = seconds > 0 ? seconds : 0;
            c->elapsedDelay = 0;
            c->delayComplete = c->delay <= 0;
        }
        return self();
    }
    // -1: endless. The loop type stays the manager's default unless given.
    Self& SetLoops(int loops) {
        if (auto* c = Unstarted()) c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        return self();
    }
    Self& SetLoops(int loops, LoopType loopType) {
        if (auto* c = Unstarted()) {
            c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            c->loopType = loopType;
        }
        return self();
    }
    Self& SetAutoKill(bool autoKill = true) {
        if (auto* c = Live()) c->autoKill = autoKill;
        return self();
    }
    // Independent update: unscaled time, so it runs while the time scale is 0.
    Self& SetUpdate(bool isIndependentUpdate) {
        if (auto* c = Live()) c->independentUpdate = isIndependentUpdate;
        return self();
    }
    Self& SetUpdate(UpdateType type, bool isIndependentUpdate = false) {
        if (auto* c = Live()) {
            c->updateType = type;
            c->independentUpdate = isIndependentUpdate;
        }
        return self();
    }
    Self& SetTimeScale(float scale) {
        if (auto* c = Live()) c->timeScale = scale > 0 ? scale : 0;
        return self();
    }
    Self& SetEase(Ease ease) {
        if (auto* c = Live()) {
            c->ease = ease;
            c->SetCustomEase(nullptr);
        }
        return self();
    }
    // Back with this overshoot. A parameter that is not finite is refused (logged; the
    // ease and its parameters stay): it would write NaN into the target.
    Self& SetEase(Ease ease, float overshoot) {
        if (!EaseParamsFinite(overshoot)) return self();
        if (auto* c = Live()) {
            c->ease = ease;
            c->easeParams.overshoot = overshoot;
            c->SetCustomEase(nullptr);
        }
        return self();
    }
    // Elastic with this amplitude and period.
    Self& SetEase(Ease ease, float amplitude, float period) {
        if (!EaseParamsFinite(amplitude, period)) return self();
        if (auto* c = Live()) {
            c->ease = ease;
            c->easeParams.amplitude = amplitude;
            c->easeParams.period = period;
            c->SetCustomEase(nullptr);
        }
        return self();
    }
    Self& SetEase(EaseFunction fn) {
        if (auto* c = Live()) c->SetCustomEase(std::move(fn));
        return self();
    }
    Self& SetId(int id) {
        if (auto* c = Live()) c->id = id;
        return self();
    }
    Self& SetId(std::string id) {
        if (auto* c = Live()) c->id = std::move(id);
        return self();
    }
    // Kill(target) finds the tween by it; in safe mode the tween dies with the target.
    Self& SetTarget(const Object& target) {
        if (auto* c = Live()) c->SetTarget(&target);
        return self();
    }

    // --- call-backs (each replaces the previous one of its kind; AddOnComplete adds one
    // more completion handler, run after OnComplete's in the order added)
    Self& OnStart(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onStart, std::move(fn));
    }
    Self& OnPlay(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onPlay, std::move(fn));
    }
    Self& OnPause(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onPause, std::move(fn));
    }
    Self& OnRewind(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onRewind, std::move(fn));
    }
    Self& OnUpdate(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onUpdate, std::move(fn));
    }
    Self& OnStepComplete(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onStepComplete, std::move(fn));
    }
    Self& OnComplete(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onComplete, std::move(fn));
    }
    Self& OnKill(detail::TweenCore::Callback fn) {
        return Set(&TweenCore::Callbacks::onKill, std::move(fn));
    }
    Self& AddOnComplete(detail::TweenCore::Callback fn) {
        if (auto* c = Live(); c && fn) c->EnsureCallbacks().moreOnComplete.push_back(std::move(fn));
        return self();
    }

    // --- controls
    void Play() const {
        Control([](TweenCore& c) { c.Play(); });
    }
    void Pause() const {
        Control([](TweenCore& c) { c.Pause(); });
    }
    void TogglePause() const {
        Control([](TweenCore& c) { c.TogglePause(); });
    }
    void PlayForward() const {
        Control([](TweenCore& c) { c.PlayForward(); });
    }
    void PlayBackwards() const {
        Control([](TweenCore& c) { c.PlayBackwards(); });
    }
    void Flip() const {
        Control([](TweenCore& c) { c.Flip(); });
    }
    void Restart(bool includeDelay = true) const {
        Control([=](TweenCore& c) { c.Restart(includeDelay); });
    }
    void Rewind(bool includeDelay = true) const {
        Control([=](TweenCore& c) { c.Rewind(includeDelay); });
    }
    // To the end (no effect on endless loops). Sequence call-backs run only withCallbacks.
    void Complete(bool withCallbacks = false) const {
        Control([=](TweenCore& c) { c.Complete(withCallbacks); });
    }
    // Kills; with `complete` the tween first jumps to its end (OnComplete). OnKill runs.
    void Kill(bool complete = false) const {
        Control([=](TweenCore& c) { c.Kill(complete); });
    }
    // To `seconds` of the whole timeline (loops included); pauses unless andPlay.
    void Goto(float seconds, bool andPlay = false) const {
        Control([=](TweenCore& c) { c.Goto(seconds, andPlay); });
    }

    // Done when the tween completes or dies; done at once for a dead handle. The
    // operation is a TweenCompletion: completed() tells a completion from a kill.
    std::shared_ptr<AsyncOperation> AwaitCompletion() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return !a.core_.owner_before(b.core_) && !b.core_.owner_before(a.core_);
    }

    // Kit-internal access to the core (null once dead).
    TweenCore* core() const { return Live(); }
    std::shared_ptr<TweenCore> lockCore() const {
        auto c = core_.lock();
        return c && c->active ? c : nullptr;
    }

  protected:
    TweenCore* Live() const {
        auto c = core_.lock();
        return c && c->active ? c.get() : nullptr;
    }
    TweenCore* Unstarted() const {
        auto* c = Live();
        return c && !c->moved && !c->parent ? c : nullptr;
    }
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(TweenCore::Slot slot, TweenCore::Callback fn) {
        if (auto* c = Live()) (c->EnsureCallbacks().*slot) = std::move(fn);
        return self();
    }
    template <class Fn>
    void Control(Fn&& fn) const {
        if (auto c = lockCore(); c && c->controllable()) fn(*c);
    }

    std::weak_ptr<TweenCore> core_;
};

std::shared_ptr<AsyncOperation> AwaitCompletionOf(const std::shared_ptr<TweenCore>& core);

template <class Self>
std::shared_ptr<AsyncOperation> TweenHandle<Self>::AwaitCompletion() const {
    return AwaitCompletionOf(lockCore());
}

}  // namespace detail

// Any tween: what sequences take and what a Tweener or Sequence converts to.
class Tween : public detail::TweenHandle<Tween> {
  public:
    using TweenHandle::TweenHandle;
};

}  // namespace eng::tween
