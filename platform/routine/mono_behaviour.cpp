#include "platform/routine/mono_behaviour.h"

#include <utility>

#include "platform/core/game_object.h"

namespace eng {

MonoBehaviour::MonoBehaviour() : routines_(this) {}

MonoBehaviour::MonoBehaviour(const MonoBehaviour& other) : Behaviour(other), routines_(this) {}

MonoBehaviour::~MonoBehaviour() = default;

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    // Stop before the subclass's destructor runs: routine frames may point into it.
    if (destroyCallback_ < 0 && !isBeingDestroyed())
        destroyCallback_ = AddDestroyCallback([this] { routines_.StopAllCoroutines(); });
    return routines_.StartCoroutine(std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) { routines_.StopCoroutine(routine); }

void MonoBehaviour::StopAllCoroutines() { routines_.StopAllCoroutines(); }

void MonoBehaviour::OnHierarchyDeactivated() { routines_.StopAllCoroutines(); }

}  // namespace eng
