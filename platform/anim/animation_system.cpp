/*
 * Keeps two lists of raw tickable pointers and one of shared graphs, and advances them from a hook
 * in the runtime's Tweens phase. A tickable stores its system and slot, so leaving just blanks
 * that slot, and Compact closes the gaps later, outside a running loop. Step runs the early list,
 * the normal list and then the graphs, each call guarded so that one exception doesn't end the
 * step.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/playable_core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace eng::anim {

namespace detail {

AnimTickable::~AnimTickable() {
    AnimUnregister();
}

void AnimTickable::AnimRegister(bool early) {
    // While joined, a different `early` has no effect.
    if (system_) return;
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this, early);
}

void AnimTickable::AnimUnregister() {
    if (system_) system_->Remove(this);
}

}  // namespace detail

AnimationSystem::AnimationSystem(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddFrameHook(FramePhase::Tweens, [this] {
        const Time& t = runtime_.time();
        Step(t.deltaTime(), t.unscaledDeltaTime());
    });
}

AnimationSystem::~AnimationSystem() {
    // The hook's lambda holds `this`, so it goes first. The survivors then forget the system, or
    // their destructors would call Remove on a dead object.
    runtime_.RemoveFrameHook(hook_);
    for (auto* list : {&early_, &normal_})
        for (auto* t : list->items)
            if (t) t->system_ = nullptr;
    for (auto& g : graphs_) g->registered = false;
}

AnimationSystem* AnimationSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(detail::AnimTickable* t, bool early) {
    if (!t || t->system_) return;
    t->system_ = this;
    t->early_ = early;
    List& list = early ? early_ : normal_;
    t->slot_ = list.items.size();
    list.items.push_back(t);
}

void AnimationSystem::Remove(detail::AnimTickable* t) {
    if (!t || t->system_ != this) return;
    t->system_ = nullptr;
    (t->early_ ? early_ : normal_).Remove(t);
}

void AnimationSystem::AddGraph(std::shared_ptr<detail::GraphCore> graph) {
    if (!graph || graph->registered) return;
    graph->registered = true;
    graphs_.push_back(std::move(graph));
}

void AnimationSystem::List::Remove(detail::AnimTickable* t) {
    if (t->slot_ >= items.size() || items[t->slot_] != t) return;
    // Erasing instead would shift the other slots and the index of a running loop.
    items[t->slot_] = nullptr;
    ++holes;
    // Compacting once half the list is holes keeps each removal constant time.
    if (!iterating && holes * 2 > items.size()) Compact();
}

// Works in place: w never overtakes the read position, so order is kept and slot_ follows its
// item. [a, null, b] becomes [a, b], and b moves from slot 2 to 1.
void AnimationSystem::List::Compact() {
    if (holes == 0) return;
    size_t w = 0;
    for (detail::AnimTickable* t : items) {
        if (!t) continue;
        t->slot_ = w;
        items[w++] = t;
    }
    items.resize(w);
    holes = 0;
}

namespace {

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::Get("Animation")->error("{} threw: {}", what, e.what());
    } catch (...) {
        log::Get("Animation")->error("{} threw", what);
    }
}

}  // namespace

void AnimationSystem::List::Run(float scaledDt, float unscaledDt) {
    // A tick may call Step again; only the outermost Run clears the flag and compacts, so nothing
    // shifts under an outer loop.
    const bool outer = !iterating;
    iterating = true;
    const size_t n = items.size();  // newcomers wait for the next frame
    for (size_t i = 0; i < n && i < items.size(); ++i)
        if (detail::AnimTickable* t = items[i])
            Guarded("an animation step", [&] { t->AnimTick(scaledDt, unscaledDt); });
    if (!outer) return;
    iterating = false;
    if (holes * 2 > items.size()) Compact();
}

void AnimationSystem::Step(float scaledDt, float unscaledDt) {
    early_.Run(scaledDt, unscaledDt);
    normal_.Run(scaledDt, unscaledDt);
    // A nested Step leaves the graphs to the outer one, whose indexing needs graphs_ not to shrink
    // meanwhile.
    if (steppingGraphs_) return;
    steppingGraphs_ = true;
    const size_t n = graphs_.size();
    for (size_t i = 0; i < n; ++i) {
        auto g = graphs_[i];  // a call-back may add graphs
        if (!g->valid || !g->playing) continue;
        if (g->mode == DirectorUpdateMode::Manual) continue;
        Guarded("a playable graph", [&] {
            g->Evaluate(g->mode == DirectorUpdateMode::UnscaledGameTime ? unscaledDt : scaledDt);
        });
    }
    steppingGraphs_ = false;
    // Stopped or invalid graphs lose the system's share of ownership; clearing the flag lets
    // AddGraph take them again.
    std::erase_if(graphs_, [](const std::shared_ptr<detail::GraphCore>& g) {
        if (g->valid && g->playing) return false;
        g->registered = false;
        return true;
    });
}

size_t AnimationSystem::tickableCount() const {
    return early_.items.size() + normal_.items.size() - early_.holes - normal_.holes;
}

// Includes manual graphs, and stopped ones until a Step drops them.
size_t AnimationSystem::graphCount() const {
    return graphs_.size();
}

}  // namespace eng::anim
