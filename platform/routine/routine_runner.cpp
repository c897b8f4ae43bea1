#include "platform/routine/routine_runner.h"

#include <stdexcept>
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"

namespace eng {

namespace {
auto RoutineLog() {
    return log::Get("Routine");
}
}  // namespace

RoutineRunner::RoutineRunner(const Behaviour* host, std::string label) : host_(host), label_(std::move(label)) {}

RoutineRunner::~RoutineRunner() {
    StopAllCoroutines();
    // Routines whose code is running right now stop when they next suspend; they no
    // longer belong to this runner.
    for (auto* s : states_) {
        s->runner = nullptr;
        detail::Release(s);
    }
    states_.clear();
    if (scheduler_) scheduler_->Detach(this);
}

std::string RoutineRunner::hostName() const {
    if (host_) return host_->name();
    return label_.empty() ? std::string("routines") : label_;
}

bool RoutineRunner::hostActive() const {
    if (!host_) return true;
    const GameObject* go = host_->gameObject();
    return go && go->activeInHierarchy() && !host_->isBeingDestroyed();
}

Coroutine RoutineRunner::StartCoroutine(Routine routine) {
    if (!routine) {
        RoutineLog()->error("StartCoroutine on '{}' was given an empty routine", hostName());
        return {};
    }
    if (orphaned_) {
        RoutineLog()->warn("routine not started on '{}': its run has ended", hostName());
        return {};
    }
    if (host_ && !hostActive()) {
        RoutineLog()->error("routine couldn't be started because the game object '{}' is inactive",
                            hostName());
        return {};
    }
    if (!scheduler_) {
        // Without a usable Runtime (none, or one shutting down) nothing can run it; this
        // may be reached from destructors, so it reports instead of throwing.
        RoutineScheduler* scheduler = nullptr;
        try {
            scheduler = &RoutineScheduler::Current();
        } catch (const std::logic_error& e) {
            RoutineLog()->error("routine not started on '{}': {}", hostName(), e.what());
            return {};
        }
        if (scheduler->shuttingDown()) {
            RoutineLog()->warn("routine not started on '{}': its run is ending", hostName());
            return {};
        }
        scheduler->Attach(this);
    } else if (scheduler_->shuttingDown()) {
        RoutineLog()->warn("routine not started on '{}': its run is ending", hostName());
        return {};
    }

    auto handle = std::exchange(routine.handle_, {});
    auto* s = new detail::RoutineState();
    s->root = handle;
    s->leaf = handle;
    s->scheduler = scheduler_;
    s->runner = this;
    s->runnerSlot = states_.size();
    handle.promise().state = s;
    states_.push_back(s);
    detail::AddRef(s);  // the runner's reference

    Coroutine result(s);
    scheduler_->Drive(s);
    return result;
}

void RoutineRunner::StopCoroutine(const Coroutine& routine) {
    detail::RoutineStateRef s = routine.state_;  // the caller's handle may go while stopping
    if (!s || s->status != RoutineStatus::Running) return;
    if (s->runner != this) {
        RoutineLog()->warn("StopCoroutine on '{}' ignored: the routine was started on another host",
                           hostName());
        return;
    }
    s->scheduler->Stop(s.get());
}

void RoutineRunner::StopAllCoroutines() {
    if (states_.empty()) return;
    // Stopping runs destructors, which may stop or start routines here: work on a copy.
    std::vector<detail::RoutineStateRef> list;
    list.reserve(states_.size());
    for (auto* s : states_) list.emplace_back(s);
    for (auto& s : list)
        if (s->status == RoutineStatus::Running && s->runner == this) s->scheduler->Stop(s.get());
}

void RoutineRunner::Remove(detail::RoutineState* s) {
    const std::size_t slot = s->runnerSlot;
    detail::RoutineState* last = states_.back();
    states_[slot] = last;
    last->runnerSlot = slot;
    states_.pop_back();
    s->runner = nullptr;
    detail::Release(s);
}

void RoutineRunner::Orphan() {
    StopAllCoroutines();
    orphaned_ = true;
    scheduler_ = nullptr;
}

}  // namespace eng
