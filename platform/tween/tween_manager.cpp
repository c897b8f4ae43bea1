#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/object.h"
#include "platform/runtime/runtime.h"

namespace eng::tween {
namespace {

// Live managers of this thread, newest last (pointers only: no run state lives here).
thread_local std::vector<TweenManager*> tlsManagers;

struct Dispatch {
    explicit Dispatch(TweenManager& m) : manager(m) { manager.EnterDispatch(); }
    ~Dispatch() { manager.LeaveDispatch(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
    TweenManager& manager;
};

}  // namespace

TweenManager::TweenManager() : random_(settings_.randomSeed) {
    active_.reserve(256);
    tlsManagers.push_back(this);
}

TweenManager::TweenManager(Runtime& runtime) : TweenManager() {
    runtime_ = &runtime;
    hookId_ = runtime.AddFrameHook(FramePhase::Tweens, [this] {
        const Time& t = runtime_->time();
        Update(t.deltaTime(), t.unscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    if (runtime_ && hookId_ >= 0) runtime_->RemoveFrameHook(hookId_);
    std::erase(tlsManagers, this);
    // The run is over: tweens go without call-backs; handles read null from here on.
    ++depth_;
    compacting_ = true;
    auto cores = std::move(active_);
    active_.clear();
    for (auto& c : cores) {
        c->active = false;
        c->playing = false;
        c->listed = false;
    }
    cores.clear();
    graveyard_.clear();
}

TweenManager& TweenManager::Current() {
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
    const float scale = settings_.timeScale;
    scaledDt *= scale;
    unscaledDt *= scale;
    {
        Dispatch scope(*this);
        // Tweens made during the loop join the end of the list and first run next time.
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + 2 < count) __builtin_prefetch(active_[i + 2].get());
            detail::TweenCore* t = active_[i].get();
            if (!t->playing || !t->active || t->parent || t->updateType != type) continue;
            t->Step(t->independentUpdate ? unscaledDt : scaledDt);
        }
    }
    if (depth_ == 0 && dirty_) Compact();
}

void TweenManager::Compact() {
    if (compacting_) return;
    compacting_ = true;
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        auto& p = active_[r];
        if (p->active && !p->parent) {
            if (w != r) active_[w] = std::move(p);
            ++w;
        } else {
            p->listed = false;
            NoteTarget(p->targetId, 0);
            graveyard_.push_back(std::move(p));
        }
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(w), active_.end());
    // Freed after the list is whole again: a dying call-back may make or kill tweens.
    graveyard_.clear();
    compacting_ = false;
}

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
    NoteTarget(0, core->targetId);
    return core;
}

Sequence TweenManager::CreateSequence() {
    return Sequence(Adopt(New<detail::SequenceCore>()));
}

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

int TweenManager::Kill(const Object& target, bool complete) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach([id](const detail::TweenCore& c) { return c.targetId == id; },
                   [complete](detail::TweenCore& c) { c.Kill(complete); });
}

int TweenManager::Kill(const Object* target, bool complete) {
    return target ? Kill(*target, complete) : 0;
}

int TweenManager::KillById(int id, bool complete) {
    return ForEach(
        [id](const detail::TweenCore& c) {
            auto* v = std::get_if<int>(&c.id);
            return v && *v == id;
        },
        [complete](detail::TweenCore& c) { c.Kill(complete); });
}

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

int TweenManager::Complete(const Object& target, bool withCallbacks) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach(
        [id](const detail::TweenCore& c) {
            return c.targetId == id && !c.complete && c.loops >= 0;
        },
        [withCallbacks](detail::TweenCore& c) { c.Complete(withCallbacks); });
}

int TweenManager::Pause(const Object& target) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach([id](const detail::TweenCore& c) { return c.targetId == id && c.playing; },
                   [](detail::TweenCore& c) { c.Pause(); });
}

int TweenManager::Play(const Object& target) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach([id](const detail::TweenCore& c) { return c.targetId == id && !c.playing; },
                   [](detail::TweenCore& c) { c.Play(); });
}

int TweenManager::Restart(const Object& target, bool includeDelay) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach([id](const detail::TweenCore& c) { return c.targetId == id; },
                   [includeDelay](detail::TweenCore& c) { c.Restart(includeDelay); });
}

int TweenManager::Rewind(const Object& target, bool includeDelay) {
    const int id = target.GetInstanceID();
    if (!MayHaveTarget(id)) return 0;
    return ForEach([id](const detail::TweenCore& c) { return c.targetId == id; },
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
    if (!MayHaveTarget(id)) return false;
    for (const auto& c : active_) {
        if (!c->active || c->parent || c->targetId != id) continue;
        if (!alsoCheckIfIsPlaying || c->IsPlaying()) return true;
    }
    return false;
}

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
