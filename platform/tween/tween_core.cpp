/*
 * Moves a tween's play head and runs what hangs on it: start-up, rendering, call-backs, completion
 * and death. Steps and top-level controls go through Move and a parent sequence comes in through
 * GotoNested; both lead to MoveUnguarded, which turns a time delta into a cycle and a position,
 * renders, then fires call-backs. A call-back may kill the tween, so `active` is read again before
 * more work is done. Kills and drops both end in KillInternal, which also releases awaiters.
 */
#include "platform/tween/tween_core.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/object.h"
#include "platform/log/log.h"
#include "platform/tween/tween_completion.h"
#include "platform/tween/tween_manager.h"

namespace eng::tween::detail {
namespace {

// Keeps the manager's enter and leave calls paired even when a call-back throws.
struct DispatchScope {
    explicit DispatchScope(TweenManager* m) : manager(m) { manager->EnterDispatch(); }
    ~DispatchScope() { manager->LeaveDispatch(); }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    TweenManager* manager;
};

}  // namespace

bool EaseParamsFinite(float a, float b) {
    if (std::isfinite(a) && std::isfinite(b)) return true;
    eng::log::Get("Tween")->warn("SetEase: ease parameters {} {} refused", a, b);
    return false;
}

TweenCore::TweenCore(TweenManager& m, bool sequence)
    : manager(&m), isSequence(sequence) {}

TweenCore::Callbacks& TweenCore::EnsureCallbacks() {
    if (!callbacks_) {
        const auto& pool = manager->pool();
        void* block = pool->Allocate(sizeof(Callbacks));
        try {
            callbacks_ = std::unique_ptr<Callbacks, PoolDelete<Callbacks>>(
                ::new (block) Callbacks(pool), PoolDelete<Callbacks>{pool});
        } catch (...) {
            // No owner holds the block yet if the constructor throws, so it goes back to the pool
            // by hand.
            pool->Deallocate(block, sizeof(Callbacks));
            throw;
        }
    }
    return *callbacks_;
}

// Asked after each call-back that more work follows. Outside safe mode only `active` counts and a
// dead target goes unnoticed here.
bool TweenCore::StillLive() {
    if (!active) return false;
    if (safeMode() && !TargetAlive()) {
        DropQuietly("target destroyed");
        return false;
    }
    return true;
}

void TweenCore::FireCompletion() {
    Fire(&Callbacks::onComplete);
    if (!callbacks_) return;
    auto& more = callbacks_->moreOnComplete;
    // The size is read afresh each round, so a handler added by a running handler still runs in
    // this pass.
    for (size_t i = 0; i < more.size(); ++i) {
        if (!StillLive()) return;
        if (!more[i]) continue;
        // By index: a handler may add handlers (and so move the list).
        Callback fn = std::move(more[i]);
        more[i] = nullptr;
        {
            DispatchScope scope(manager);
            fn();
        }
        // Put back for a later completion (after a restart, say), unless the tween died or the
        // slot was filled meanwhile.
        if (active && i < more.size() && !more[i]) more[i] = std::move(fn);
    }
}

TweenCore::~TweenCore() = default;

bool TweenCore::safeMode() const {
    return manager->settings().safeMode;
}

// Three loops of 2 s give 6. An endless tween of zero length gives 0, not infinity.
float TweenCore::FullDuration() const {
    if (loops < 0) return duration > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return duration * static_cast<float>(loops);
}

void TweenCore::SetTarget(const Object* target) {
    const int old = targetId;
    targetLink = target ? target->link() : nullptr;
    targetId = target ? target->GetInstanceID() : 0;
    // The manager chains listed cores by target id, so it needs the old id to find the chain this
    // core is leaving.
    if (listed) manager->NoteTarget(*this, old);
}

// The call-back is moved to a local first, so replacing the slot from inside cannot destroy the
// function that is running. The slot is empty meanwhile: firing the same kind again from inside
// does nothing.
void TweenCore::Fire(Callback& slot) {
    if (!slot) return;
    Callback fn = std::move(slot);
    slot = nullptr;
    DispatchScope scope(manager);
    fn();
    // Keep it unless the call-back replaced itself or killed the tween.
    if (active && !slot) slot = std::move(fn);
}

bool TweenCore::EnsureStartup() {
    if (startupDone) return true;
    if (!Startup()) {
        DropQuietly("target missing at start");
        return false;
    }
    startupDone = true;
    // Endless cycles of no length have no end to reach, so such a tween becomes a single loop and
    // completes on its first forward move.
    if (duration <= 0 && loops < 0) loops = 1;
    return true;
}

// The guarded way in: in safe mode a dead target or a std::exception drops this tween alone.
// Outside safe mode exceptions reach the caller.
void TweenCore::Move(float delta, bool forward, UpdateMode mode) {
    if (!active) return;
    if (!safeMode()) {
        MoveUnguarded(delta, forward, mode);
        return;
    }
    if (!TargetAlive()) {
        DropQuietly("target destroyed");
        return;
    }
    try {
        MoveUnguarded(delta, forward, mode);
    } catch (const std::exception& e) {
        eng::log::Get("Tween")->error("tween dropped after an error: {}", e.what());
        DropQuietly("error");
    }
}

void TweenCore::MoveUnguarded(float delta, bool forward, UpdateMode mode) {
    if (!EnsureStartup()) return;
    // In safe mode a target that dies in a call-back ends the tween's call-backs there.
    if (!started && mode == UpdateMode::Update) {
        // Only Update mode sets this, so a tween first placed by Goto still gets its onStart on
        // the next regular step.
        started = true;
        Fire(&Callbacks::onStart);
        if (!StillLive()) return;
        Fire(&Callbacks::onPlay);
        if (!StillLive()) return;
    }
    moved = true;

    int steps = 0;
    bool completes = false;
    bool rewound = false;
    if (forward) {
        if (complete) return;
        int cycle = completedLoops;
        float p = position;
        float from = LocalTime(cycle, p);
        // Zero length: go straight to the last cycle. With 3 loops from the start, `steps` is 2
        // here and 3 after the increment below, one per loop.
        if (duration <= 0) {
            completes = true;
            cycle = std::max(loops, 1) - 1;
            steps = cycle - completedLoops;
        } else {
            p += delta;
            if (p >= duration) {
                if (RendersEveryCycle()) {
                    // Shows each crossed cycle to its end before entering the next. With duration
                    // 1, position 0.5 and delta 1.75, cycle 0 runs 0.5 to 1, cycle 1 runs in full
                    // and cycle 2 stops at 0.25.
                    while (p >= duration) {
                        if (loops >= 0 && cycle + 1 >= loops) {
                            completes = true;
                            break;
                        }
                        Render(cycle, from, LocalTime(cycle, duration), mode);
                        if (!active) return;
                        p -= duration;
                        ++cycle;
                        ++steps;
                        // Stored before BeginCycle so that FullPosition() is already right for
                        // whatever it runs.
                        completedLoops = cycle;
                        position = 0;
                        BeginCycle(true);
                        if (!active) return;
                        from = LocalTime(cycle, 0);
                    }
                } else {
                    // Skips whole cycles in one go: duration 2, position 1.5 and delta 5 give p =
                    // 6.5, so 3 cycles on and 0.5 into the next.
                    float n = std::floor(p / duration);
                    if (loops >= 0 && static_cast<float>(cycle) + n >= static_cast<float>(loops)) {
                        completes = true;
                        steps = loops - 1 - cycle;
                        cycle = loops - 1;
                    } else {
                        int whole = static_cast<int>(n);
                        cycle += whole;
                        steps = whole;
                        p -= n * duration;
                        // Float rounding can leave the remainder just outside the cycle; it then
                        // counts as the cycle's start.
                        if (p < 0 || p >= duration) p = 0;
                    }
                }
            }
        }
        if (completes) {
            ++steps;
            // A finished tween stands one past its last cycle at position 0, so FullPosition()
            // equals FullDuration(): 3 loops of 2 s give 3 * 2 + 0 = 6.
            completedLoops = cycle + 1;
            position = 0;
            complete = true;
            Render(cycle, from, LocalTime(cycle, duration), mode);
        } else {
            completedLoops = cycle;
            position = p;
            Render(cycle, from, LocalTime(cycle, p), mode);
        }
    } else {
        int cycle;
        float p;
        if (complete) {
            // Going back from the end re-enters the last cycle at its far edge, the same total
            // time: cycle 2 at 2 s is also 6.
            complete = false;
            cycle = std::max(loops, 1) - 1;
            p = duration;
        } else {
            cycle = completedLoops;
            p = position;
        }
        float from = LocalTime(cycle, p);
        p -= delta;
        if (p < 0 && cycle > 0 && duration > 0) {
            if (RendersEveryCycle()) {
                while (p < 0 && cycle > 0) {
                    Render(cycle, from, LocalTime(cycle, 0), mode);
                    if (!active) return;
                    --cycle;
                    p += duration;
                    ++steps;
                    completedLoops = cycle;
                    position = duration;
                    BeginCycle(false);
                    if (!active) return;
                    from = LocalTime(cycle, duration);
                }
            } else {
                // Rounds up to the cycles needed to make p non-negative, but not past cycle 0.
                // Duration 2, cycle 2 and p = -2.5 give n = 2, so cycle 0 at 1.5.
                int n = static_cast<int>(std::ceil(-p / duration));
                if (n > cycle) n = cycle;
                cycle -= n;
                steps = n;
                p += static_cast<float>(n) * duration;
            }
        }
        if (p <= 0 && cycle == 0) rewound = true;
        if (p < 0) p = 0;
        completedLoops = cycle;
        position = p;
        Render(cycle, from, LocalTime(cycle, p), mode);
    }
    if (!active) return;

    if (mode != UpdateMode::Silent) {
        Fire(&Callbacks::onUpdate);
        if (!StillLive()) return;
    }
    if (mode == UpdateMode::Update) {
        // One call for each cycle boundary crossed, in either direction.
        for (int i = 0; i < steps; ++i) {
            Fire(&Callbacks::onStepComplete);
            if (!StillLive()) return;
        }
    }
    if (completes) {
        playing = false;
        if (mode != UpdateMode::Silent) {
            FireCompletion();
            if (!StillLive()) return;
        }
        // Comes before the auto-kill, whose own FinishAwaiters(false) would report a kill.
        FinishAwaiters(true);
        // `autoKill` is read after the handlers, so one of them can still turn it off. A nested
        // tween stays, since its sequence may move it again.
        if (autoKill && !parent && active) KillInternal(true);
    } else if (rewound && mode == UpdateMode::Update && !parent) {
        // A backwards play ends at the start.
        playing = false;
        // Rewind and Restart move silently and fire this themselves, so it does not run twice.
        Fire(&Callbacks::onRewind);
    }
}

void TweenCore::GotoNested(float to, UpdateMode mode) {
    if (!active) return;
    if (safeMode() && !TargetAlive()) {
        DropQuietly("target destroyed");
        return;
    }
    float total = FullDuration();
    if (to > total) to = total;
    if (to < 0) to = 0;
    float current = moved ? FullPosition() : 0.0f;
    // A tween not yet moved goes on even when `to` is 0, so that it starts up and shows its first
    // values.
    if (moved && to == current) return;
    if (to >= current) {
        MoveUnguarded(to - current, true, mode);
    } else {
        MoveUnguarded(current - to, false, mode);
    }
}

void TweenCore::Play() {
    if (!controllable() || playing) return;
    if (complete && !backwards) return;
    if (backwards && (!moved || (FullPosition() <= 0 && !complete))) return;
    playing = true;
    // Before the first step onPlay is left to MoveUnguarded, which fires it right after onStart.
    if (started) Fire(&Callbacks::onPlay);
}

void TweenCore::Pause() {
    if (!controllable() || !playing) return;
    playing = false;
    Fire(&Callbacks::onPause);
}

void TweenCore::TogglePause() {
    if (playing) {
        Pause();
    } else {
        Play();
    }
}

void TweenCore::PlayForward() {
    if (!controllable()) return;
    backwards = false;
    Play();
}

void TweenCore::PlayBackwards() {
    if (!controllable()) return;
    backwards = true;
    Play();
}

void TweenCore::Flip() {
    if (!controllable()) return;
    backwards = !backwards;
}

void TweenCore::Rewind(bool includeDelay) {
    if (!controllable()) return;
    // Position 0 is not enough: a completed tween of zero length also reads 0 but still has to be
    // taken back.
    bool atStart = !moved || (FullPosition() <= 0 && !complete);
    playing = false;
    backwards = false;
    if (!atStart) Move(FullPosition(), false, UpdateMode::Silent);
    if (!active) return;
    complete = false;
    if (includeDelay && delay > 0) {
        elapsedDelay = 0;
        delayComplete = false;
    }
    if (!atStart) Fire(&Callbacks::onRewind);
}

void TweenCore::Restart(bool includeDelay) {
    if (!controllable()) return;
    bool atStart = !moved || (FullPosition() <= 0 && !complete);
    playing = false;
    backwards = false;
    if (!atStart) Move(FullPosition(), false, UpdateMode::Silent);
    if (!active) return;
    complete = false;
    if (includeDelay && delay > 0) {
        elapsedDelay = 0;
        delayComplete = false;
    }
    if (!atStart) {
        Fire(&Callbacks::onRewind);
        if (!active) return;
    }
    playing = true;
    if (started) Fire(&Callbacks::onPlay);
}

// Refused for endless loops, which have no end. Even without call-backs Goto mode fires onUpdate
// and onComplete; Update mode adds onStart, onPlay and onStepComplete.
void TweenCore::Complete(bool withCallbacks) {
    if (!controllable() || loops < 0 || complete) return;
    delayComplete = true;
    elapsedDelay = delay;
    backwards = false;
    float from = moved ? FullPosition() : 0.0f;
    Move(FullDuration() - from, true, withCallbacks ? UpdateMode::Update : UpdateMode::Goto);
}

void TweenCore::Goto(float to, bool andPlay) {
    if (!controllable()) return;
    // A jump counts the delay as served, otherwise the next step would go on waiting.
    delayComplete = true;
    elapsedDelay = delay;
    float total = FullDuration();
    if (to > total) to = total;
    if (to < 0) to = 0;
    float current = moved ? FullPosition() : 0.0f;
    if (to >= current) {
        Move(to - current, true, UpdateMode::Goto);
    } else {
        Move(current - to, false, UpdateMode::Goto);
    }
    if (!active) return;
    if (andPlay) {
        Play();
    } else {
        Pause();
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (!controllable()) return;
    if (completeFirst && !complete && loops >= 0) {
        Complete(false);
        // Completing with auto-kill on has already killed the tween.
        if (!active) return;
    }
    KillInternal(true);
}

void TweenCore::KillInternal(bool fireCallbacks) {
    if (!active) return;
    // Cleared first: a second kill from onKill or an awaiter returns at once, and Fire does not
    // put onKill back.
    active = false;
    playing = false;
    manager->NoteDead();
    OnKilled(fireCallbacks);
    if (fireCallbacks) Fire(&Callbacks::onKill);
    FinishAwaiters(false);
}

void TweenCore::DropQuietly(const char* why) {
    if (!active) return;
    if (manager->settings().logBehaviour == LogBehaviour::Verbose) {
        eng::log::Get("Tween")->debug("tween dropped: {}", why);
    }
    KillInternal(false);
}

void TweenCore::FinishAwaiters(bool completed) {
    if (!completion_) return;
    // Taken out before finishing, so code woken by it cannot finish it again, and an await made
    // from there gets a new operation.
    auto op = std::move(completion_);
    completion_.reset();
    DispatchScope scope(manager);
    op->Finish(completed);
}

// Awaiters share one operation until it finishes. It refers back weakly, so awaiting does not keep
// the tween alive.
std::shared_ptr<TweenCompletion> TweenCore::AwaitCompletion() {
    if (!completion_)
        completion_ = std::allocate_shared<TweenCompletion>(
            PoolAllocator<TweenCompletion>(manager->pool()), weak_from_this());
    return completion_;
}

// A handle passes null for a dead tween, so completed() is then false even if it had reached its
// end. A live, completed tween (auto-kill off) gives true at once.
std::shared_ptr<AsyncOperation> AwaitCompletionOf(const std::shared_ptr<TweenCore>& core) {
    if (core && core->active && !core->complete) return core->AwaitCompletion();
    auto done = std::make_shared<TweenCompletion>(std::weak_ptr<TweenCore>{});
    done->Finish(core && core->complete);
    return done;
}

}  // namespace eng::tween::detail

namespace eng::tween {

float TweenCompletion::progress() const {
    if (isDone()) return 1.0f;
    auto core = core_.lock();
    if (!core || !core->moved) return 0.0f;
    float total = core->FullDuration();
    // Endless and zero-length tweens have no meaningful share and report 0 until done; 1.5 s into
    // 6 s gives 0.25.
    if (!(total > 0) || std::isinf(total)) return 0.0f;
    return core->FullPosition() / total;
}

}  // namespace eng::tween
