#pragma once
// Frame-stepped routines: C++20 coroutines returning eng::Routine, run by the Runtime's
// routine phase. Contract:
//  - StartCoroutine (on a MonoBehaviour, or Routines::Global() without one) runs the
//    routine at once up to its first wait and gives a Coroutine handle.
//  - co_await NextFrame() resumes in the next frame's routine phase, EndOfFrame() in this
//    frame's end-of-frame phase; WaitForSeconds (scaled, stops at time scale 0),
//    WaitForSecondsRealtime, WaitUntil/WaitWhile, CustomYieldInstruction, any
//    std::shared_ptr<T : AsyncOperation>, a Coroutine handle, or a nested Routine (runs
//    at once on the same host; its exception reaches the awaiting routine).
//  - A routine stops with its host (destroyed or no longer active in the hierarchy) and
//    with the Runtime: its frames are destroyed, locals' destructors run, it never
//    resumes. Keep Ref<T> for objects it touches after a wait.
//  - An exception escaping a routine is logged with the host's name and ends that
//    routine only.
//  - Frame-loop only. Routines take parameters by value; no capturing lambda coroutines.
#include "platform/routine/coroutine.h"
#include "platform/routine/custom_yield_instruction.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_runner.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/routine/waits.h"

namespace eng {

// The host for code without a component: outside every scene, it survives scene loads
// and lives as long as the run.
class Routines {
public:
    // Of Runtime::Current(); throws std::logic_error without a Runtime.
    static RoutineRunner& Global();
    static Coroutine Start(Routine routine) { return Global().StartCoroutine(std::move(routine)); }
    static void Stop(const Coroutine& routine) { Global().StopCoroutine(routine); }
};

}  // namespace eng
