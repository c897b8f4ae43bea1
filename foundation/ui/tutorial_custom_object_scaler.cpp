/*
 * Scales this object from the target's size at start, then compares sizes each frame and rescales
 * only on a difference.
 */
#include "foundation/ui/tutorial_custom_object_scaler.h"

#include "platform/core/rect_transform.h"

namespace Brevik::Util {

void TutorialCustomObjectScaler::Reflect(eng::reflect::TypeBuilder<TutorialCustomObjectScaler>& t) {
    t.Field("target", &TutorialCustomObjectScaler::target);
}

void TutorialCustomObjectScaler::SetTarget(eng::RectTransform* rect) {
    target = eng::Ref<eng::RectTransform>(rect);
}

void TutorialCustomObjectScaler::Start() {
    ApplyScale();
}

void TutorialCustomObjectScaler::Update() {
    if (target && (target->sizeDelta().x != size.x || target->sizeDelta().y != size.y))
        ApplyScale();
}

// Stores the size it applies, which Update compares against; a target of 200 by 50 gives scale
// (20, 5, 0).
void TutorialCustomObjectScaler::ApplyScale() {
    if (!target) return;
    size = target->sizeDelta();
    transform()->SetLocalScale({size.x * 0.1f, size.y * 0.1f, 0});
}

}  // namespace Brevik::Util
