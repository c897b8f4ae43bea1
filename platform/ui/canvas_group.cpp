/*
 * Folds the enabled groups on an object and its parents into one answer, walking upwards on each
 * call through ForGroups.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

namespace eng::ui {

namespace {
// Visits the enabled groups from `go` up, honouring ignoreParentGroups; fn returns false to stop.
template <class Fn>
void ForGroups(const GameObject& go, Fn fn) {
    for (const GameObject* g = &go; g; g = g->parentObject()) {
        bool stop = false;
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!fn(*cg)) return;
            // Only noted here, so that other groups on the same object still count before the walk
            // ends.
            if (cg->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::CombinedAlpha(const GameObject& go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) {
        // Alpha 0.5 inside a parent of 0.5 gives 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        ok = ok && g.interactable();
        // Returning false ends the walk, since one refusal settles the answer.
        return ok;
    });
    return ok;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject& go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        ok = ok && g.blocksRaycasts();
        return ok;
    });
    return ok;
}

}  // namespace eng::ui
