/*
 * Steps, looks up and frees the tweens of one run. Adopt puts a core at the end of active_ and, if
 * it has a target, into that target bucket's chain, so calls on one object walk a short chain
 * instead of the whole list. Update and the bulk calls run call-backs that may make, kill or
 * retarget tweens while a loop is under way, so a Dispatch raises depth_ for the length of the
 * loop. Dead cores stay in place until the outermost loop has ended, and Compact then takes them
 * out. Both the list and the chains are kept in ascending listSeq order, which the chain walk
 * relies on.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/runtime/runtime.h"

namespace eng::tween {
namespace {

// Live managers of this thread, newest last (pointers only: no run state lives here).
thread_local std::vector<TweenManager*> tlsManagers;

// Pairs the depth_ change with a scope, so the count also comes back down when a call-back throws.
struct Dispatch {
    explicit Dispatch(TweenManager& m) : manager(m) { manager.EnterDispatch(); }
    ~Dispatch() { manager.LeaveDispatch(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
    TweenManager& manager;
};

}  // namespace

// settings_ is declared before random_, so the seed is already set when it is read here. Changing
// randomSeed afterwards does not reseed the generator.
TweenManager::TweenManager() : random_(settings_.randomSeed) {
    active_.reserve(256);
    tlsManagers.push_back(this);
}

// Delegating means the object counts as built before this body runs. If AddFrameHook throws, the
// destructor still runs, takes this manager off tlsManagers and skips the hook because hookId_ is
// still -1.
TweenManager::TweenManager(Runtime& runtime) : TweenManager() {
    runtime_ = &runtime;
    hookId_ = runtime.AddFrameHook(FramePhase::Tweens, [this] {
        const Time& t = runtime_->time();
        Update(t.deltaTime(), t.unscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    if (runtime_ && hookId_ >= 0) runtime_->RemoveFrameHook(hookId_);
    // Removes this manager wherever it stands, since managers need not die in reverse order of
    // creation.
    std::erase(tlsManagers, this);
    // The run is over: tweens go without call-backs; handles read null from here on.
    ++depth_;
    // With depth_ raised and compacting_ set, calls that arrive while the cores die cannot start a
    // Compact. The cores are moved to a local first, so such calls find an empty list.
    compacting_ = true;
    auto cores = std::move(active_);
    active_.clear();
    for (auto& c : cores) {
        c->active = false;
        c->playing = false;
        c->listed = false;
        c->targetPrev = c->targetNext = nullptr;
    }
    cores.clear();
    graveyard_.clear();
}

TweenManager& TweenManager::Current() {
    // A service manager lists itself too, through the delegated constructor, so the runtime is
    // asked just when this thread has no live manager. A standalone manager made after the service
    // hides it until destroyed.
    if (!tlsManagers.empty()) return *tlsManagers.back();
    if (Runtime* runtime = Runtime::Current()) return runtime->Service<TweenManager>();
    throw std::logic_error(
        "no TweenManager: tweens need a Runtime (or a TweenManager) on this thread");
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    Tick(UpdateType::Normal, scaledDt, unscaledDt);
}

void TweenManager::ManualUpdate(float scaledDt, float unscaledDt) {
    Tick(UpdateType::Manual, scaledDt, unscaledDt);
}

void TweenManager::Tick(UpdateType type, float scaledDt, float unscaledDt) {
    if (scaledDt < 0) scaledDt = 0;
    if (unscaledDt < 0) unscaledDt = 0;
    // The manager's own scale applies to both clocks: with 0.5, deltas of 0.02 and 0.04 become
    // 0.01 and 0.02. It is read once, so a call-back that changes it affects the next tick.
    const float scale = settings_.timeScale;
    scaledDt *= scale;
    unscaledDt *= scale;
    {
        Dispatch scope(*this);
        // Tweens made during the loop join the end of the list and first run next time.
        const size_t count = active_.size();
        // Goes by index because a call-back may add a tween and reallocate active_. Nothing is
        // removed while depth_ is above 0, so the slots below count stay filled.
        for (size_t i = 0; i < count; ++i) {
            // The step reads the core's first two lines, its target's link, and what the
            // set-up touches (often the target): the core is fetched four steps ahead,
            // its link (read from the core by then) two, the target one.
            if (i + 4 < count) {
                const char* ahead = reinterpret_cast<const char*>(active_[i + 4].get());
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + 2 < count)
                if (const auto* link = active_[i + 2]->targetLink.get()) __builtin_prefetch(link);
            if (i + 1 < count)
                if (const auto* link = active_[i + 1]->targetLink.get())
                    if (const Object* target = link->object) {
                        // A component's own state, past its base.
                        const char* own = reinterpret_cast<const char*>(target) + sizeof(Component);
                        // A prefetch does not fault on a bad address, so a target that is smaller
                        // or not a Component costs no more than a wasted hint.
                        __builtin_prefetch(own);
                        __builtin_prefetch(own + 64);
                    }
            detail::TweenCore* t = active_[i].get();
            // Checked when the core's turn comes, so a tween killed or paused by an earlier
            // call-back of this same pass is not stepped.
            if (!t->playing || !t->active || t->parent || t->updateType != type) continue;
            t->Step(t->independentUpdate ? unscaledDt : scaledDt);
        }
    }
    // Must stand outside the block above, where the Dispatch has already lowered depth_. A nested
    // call still sees a depth above 0 and leaves the work to the outermost one.
    if (depth_ == 0 && dirty_) Compact();
}

// Slides the kept cores down over the dropped ones in order: for A, dead B, C, the C moves to slot
// 1 and the tail from slot 2 is erased. Cores that have gained a parent are dropped as well, which
// ends this list's hold on them.
void TweenManager::Compact() {
    if (compacting_) return;
    compacting_ = true;
    // Cleared before the sweep, so a kill made while the graveyard empties marks the list again
    // and a later call picks it up.
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        auto& p = active_[r];
        if (p->active && !p->parent) {
            if (w != r) active_[w] = std::move(p);
            ++w;
        } else {
            // Done while the core is still alive, because its chain neighbours hold raw pointers
            // to it.
            Unlink(*p, p->targetId);
            p->listed = false;
            graveyard_.push_back(std::move(p));
        }
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(w), active_.end());
    // Freed after the list is whole again: a dying call-back may make or kill tweens.
    graveyard_.clear();
    compacting_ = false;
}

// Overwrites the core's ease, loop type, play state and so on with the current defaults, so a
// caller's own choices must be applied after this returns. Sequences keep their own ease.
std::shared_ptr<detail::TweenCore> TweenManager::Adopt(std::shared_ptr<detail::TweenCore> core) {
    if (!core->isSequence) {
        core->ease =
            settings_.defaultEaseType == Ease::Unset ? Ease::OutQuad : settings_.defaultEaseType;
        core->easeParams.overshoot = settings_.defaultEaseOvershoot;
    }
    core->autoKill = settings_.defaultAutoKill;
    core->loopType = settings_.defaultLoopType;
    core->updateType = settings_.defaultUpdateType;
    core->independentUpdate = settings_.defaultTimeScaleIndependent;
    core->playing = settings_.defaultAutoPlay;
    active_.push_back(core);
    core->listed = true;
    // Set before Link, which places the core by this number.
    core->listSeq = ++listSeq_;
    Link(*core);
    return core;
}

// Inserts by listSeq: with 3, 7 and 9 in the chain, a core numbered 5 passes 9 and 7 and lands
// after 3. A null `before` means it becomes the head.
void TweenManager::Link(detail::TweenCore& core) {
    if (core.targetId == 0) return;
    TargetChain& chain = chains_[Bucket(core.targetId)];
    // From the tail: a new core is the newest; a retargeted one is usually a recent one.
    detail::TweenCore* before = chain.tail;
    while (before && before->listSeq > core.listSeq) before = before->targetPrev;
    core.targetPrev = before;
    core.targetNext = before ? before->targetNext : chain.head;
    (core.targetNext ? core.targetNext->targetPrev : chain.tail) = &core;
    (before ? before->targetNext : chain.head) = &core;
}

// Takes the id separately because the core's targetId may already be the new one. The core must be
// in that id's chain: with no neighbours set, it is taken for the sole entry and both head and
// tail are cleared.
void TweenManager::Unlink(detail::TweenCore& core, int id) {
    if (id == 0) return;
    TargetChain& chain = chains_[Bucket(id)];
    (core.targetPrev ? core.targetPrev->targetNext : chain.head) = core.targetNext;
    (core.targetNext ? core.targetNext->targetPrev : chain.tail) = core.targetPrev;
    core.targetPrev = core.targetNext = nullptr;
}

void TweenManager::NoteTarget(detail::TweenCore& core, int oldId) {
    Unlink(core, oldId);
    Link(core);
}

Sequence TweenManager::CreateSequence() {
    // Listed at once while still empty. One made inside an update is not stepped before the next.
    return Sequence(Adopt(New<detail::SequenceCore>()));
}

// Calls fn on the live top-level tweens that match takes and returns how many there were. Matching
// happens at each core's turn, so it sees what earlier call-backs changed.
template <class Pred, class Fn>
int TweenManager::ForEach(Pred&& match, Fn&& fn) {
    int count = 0;
    {
        Dispatch scope(*this);
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            // Matched on the raw core; only a match is held (its call-backs may drop it).
            const detail::TweenCore* raw = active_[i].get();
            if (!raw->active || raw->parent || !match(*raw)) continue;
            std::shared_ptr<detail::TweenCore> c = active_[i];
            fn(*c);
            ++count;
        }
    }
    if (depth_ == 0 && dirty_) Compact();
    return count;
}

template <class Pred, class Fn>
int TweenManager::ForEachOfTarget(int id, Pred&& match, Fn&& fn) {
    if (id == 0)  // an object outside any world: untargeted tweens (in no chain) share its id
        return ForEach([&match](const detail::TweenCore& c) { return c.targetId == 0 && match(c); },
                       std::forward<Fn>(fn));
    // The bucket array never grows, so this reference holds even if call-backs add tweens.
    const TargetChain& chain = chains_[Bucket(id)];
    if (!chain.head) return 0;
    int count = 0;
    {
        Dispatch scope(*this);
        const std::uint64_t last = listSeq_;  // tweens made from here on are not visited
        detail::TweenCore* c = chain.head;
        // Chains ascend by listSeq, so the first newer core ends the walk.
        while (c && c->listSeq <= last) {
            // The id test is needed because ids share buckets: 5 and 16389 both fall in bucket 5.
            // Dead cores also stay linked until Compact, which keeps their targetNext usable here.
            if (c->targetId != id || !c->active || c->parent || !match(*c)) {
                c = c->targetNext;
                continue;
            }
            // Held: its call-backs may drop it.
            std::shared_ptr<detail::TweenCore> held = c->shared_from_this();
            fn(*c);
            ++count;
            // A move within the same bucket keeps the core's place, as listSeq does not change, so
            // its next link still holds.
            if (c->listed && c->targetId != 0 && Bucket(c->targetId) == Bucket(id)) {
                c = c->targetNext;
            } else {
                // A call-back moved it to another target: on from the next in list order.
                const std::uint64_t seq = c->listSeq;
                // Its own link now leads into another chain or nowhere. With 2, 5 and 9 in the
                // chain and 5 moved away, the walk restarts at 2 and resumes at 9.
                c = chain.head;
                while (c && c->listSeq <= seq) c = c->targetNext;
            }
        }
    }
    if (depth_ == 0 && dirty_) Compact();
    return count;
}

int TweenManager::Kill(const Object& target, bool complete) {
    const int id = target.GetInstanceID();
    return ForEachOfTarget(id, [](const detail::TweenCore&) { return true; },
                           [complete](detail::TweenCore& c) { c.Kill(complete); });
}

int TweenManager::Kill(const Object* target, bool complete) {
    return target ? Kill(*target, complete) : 0;
}

// Ids have no chains, so the whole list is scanned. An int id never matches a string one, because
// get_if gives null for the other type.
int TweenManager::KillById(int id, bool complete) {
    return ForEach(
        [id](const detail::TweenCore& c) {
            auto* v = std::get_if<int>(&c.id);
            return v && *v == id;
        },
        [complete](detail::TweenCore& c) { c.Kill(complete); });
}

// The view is compared again between call-backs, so its characters must stay valid until the call
// returns.
int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEach(
        [id](const detail::TweenCore& c) {
            auto* v = std::get_if<std::string>(&c.id);
            return v && *v == id;
        },
        [complete](detail::TweenCore& c) { c.Kill(complete); });
}

int TweenManager::KillAll(bool complete) {
    return ForEach([](const detail::TweenCore&) { return true; },
                   [complete](detail::TweenCore& c) { c.Kill(complete); });
}

// Tweens already complete, or with a loop count below 0, are passed over and not counted.
int TweenManager::Complete(const Object& target, bool withCallbacks) {
    return ForEachOfTarget(
        target.GetInstanceID(),
        [](const detail::TweenCore& c) { return !c.complete && c.loops >= 0; },
        [withCallbacks](detail::TweenCore& c) { c.Complete(withCallbacks); });
}

// Counts just the tweens that were playing: with three on the target and one already paused, it
// returns 2.
int TweenManager::Pause(const Object& target) {
    return ForEachOfTarget(
        target.GetInstanceID(), [](const detail::TweenCore& c) { return c.playing; },
        [](detail::TweenCore& c) { c.Pause(); });
}

int TweenManager::Play(const Object& target) {
    return ForEachOfTarget(
        target.GetInstanceID(), [](const detail::TweenCore& c) { return !c.playing; },
        [](detail::TweenCore& c) { c.Play(); });
}

int TweenManager::Restart(const Object& target, bool includeDelay) {
    return ForEachOfTarget(
        target.GetInstanceID(), [](const detail::TweenCore&) { return true; },
        [includeDelay](detail::TweenCore& c) { c.Restart(includeDelay); });
}

int TweenManager::Rewind(const Object& target, bool includeDelay) {
    return ForEachOfTarget(
        target.GetInstanceID(), [](const detail::TweenCore&) { return true; },
        [includeDelay](detail::TweenCore& c) { c.Rewind(includeDelay); });
}

int TweenManager::PauseAll() {
    return ForEach([](const detail::TweenCore& c) { return c.playing; },
                   [](detail::TweenCore& c) { c.Pause(); });
}

int TweenManager::PlayAll() {
    return ForEach([](const detail::TweenCore& c) { return !c.playing; },
                   [](detail::TweenCore& c) { c.Play(); });
}

bool TweenManager::IsTweening(const Object& target, bool alsoCheckIfIsPlaying) const {
    const int id = target.GetInstanceID();
    if (id == 0) {  // an object outside any world: untargeted tweens (in no chain) share its id
        for (const auto& c : active_)
            if (c->active && !c->parent && c->targetId == 0 &&
                (!alsoCheckIfIsPlaying || c->IsPlaying()))
                return true;
        return false;
    }
    // Runs without a Dispatch, since it only reads and stops at the first hit.
    for (const detail::TweenCore* c = chains_[Bucket(id)].head; c; c = c->targetNext) {
        if (!c->active || c->parent || c->targetId != id) continue;
        if (!alsoCheckIfIsPlaying || c->IsPlaying()) return true;
    }
    return false;
}

// Counted rather than taken from the list's size, which includes dead and parented cores until the
// next Compact.
int TweenManager::TotalActiveTweens() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const auto& c) { return c->active && !c->parent; }));
}

int TweenManager::TotalPlayingTweens() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& c) {
        return !c->parent && c->IsPlaying();
    }));
}

}  // namespace eng::tween
