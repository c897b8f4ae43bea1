#pragma once
// MonoBehaviour: a Behaviour that hosts routines. Its routines stop when it is destroyed
// or its object stops being active in the hierarchy (disabling the behaviour alone does
// not stop them). StartCoroutine on an inactive object logs an error and starts nothing.
#include "platform/core/behaviour.h"
#include "platform/routine/coroutine.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_runner.h"

namespace eng {

class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    void OnHierarchyDeactivated() final;

    // The routines of this behaviour (count, host name).
    const RoutineRunner& routines() const { return routines_; }

protected:
    MonoBehaviour();
    // A copy starts with no routines.
    MonoBehaviour(const MonoBehaviour& other);

private:
    RoutineRunner routines_;
    int destroyCallback_ = -1;
};

}  // namespace eng
