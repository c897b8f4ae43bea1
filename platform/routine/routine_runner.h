#pragma once
// RoutineRunner: the set of routines started on one host. It stops them all when it is
// destroyed, and (with a host behaviour) when the host's object is no longer active in
// the hierarchy, checked before each resume. A stopped routine never resumes: its frames
// are destroyed at once (or, when it stops itself, as soon as it suspends).
// MonoBehaviour holds one; RoutineScheduler::global() is the one for code without a
// component. Frame-loop only.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/routine/coroutine.h"
#include "platform/routine/routine.h"

namespace eng {

class Behaviour;
class RoutineScheduler;

class RoutineRunner {
public:
    // `host`: the behaviour the routines belong to (null: none); `label`: the name used
    // in logs when there is no host.
    explicit RoutineRunner(const Behaviour* host = nullptr, std::string label = {});
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait. Gives an empty handle (and logs an
    // error) when the routine is empty, the host is inactive or the run is ending.
    Coroutine StartCoroutine(Routine routine);
    // Only routines started on this runner; others are left alone (with a warning).
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    std::size_t runningCount() const { return states_.size(); }
    std::string hostName() const;
    const Behaviour* host() const { return host_; }
    // True when there is no host, or its object is active in the hierarchy.
    bool hostActive() const;

private:
    friend class RoutineScheduler;
    void Remove(detail::RoutineState* s);
    // The scheduler is going away: stop everything and refuse new starts.
    void Orphan();

    const Behaviour* host_;
    std::string label_;
    RoutineScheduler* scheduler_ = nullptr;
    std::size_t schedulerSlot_ = 0;
    bool orphaned_ = false;
    std::vector<detail::RoutineState*> states_;  // each holds a reference
};

}  // namespace eng
