/*
 * Decides whether a mask applies and whether a screen point passes its rectangle.
 */
#include "platform/ui/mask.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform_utility.h"

namespace eng::ui {

Graphic* Mask::graphic() const {
    return GetComponent<Graphic>();
}

bool Mask::MaskEnabled() const {
    return isActiveAndEnabled() && graphic() != nullptr;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
    // A mask that is disabled or has no graphic filters nothing, so the point passes.
    if (!MaskEnabled()) return true;
    RectTransform* rt = gameObject()->rectTransform();
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

}  // namespace eng::ui
