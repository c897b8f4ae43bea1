/*
 * Setters raise the dirty version only when a value really changes, while the canvas, the
 * rectangle and hits are looked up afresh through the object and its parents on each call.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform_utility.h"

namespace eng::ui {

Graphic::~Graphic() = default;

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetAllDirty();
}

void Graphic::CrossFadeColor(Color target, float /*duration*/, bool /*ignoreTimeScale*/,
                             bool useAlpha) {
    // Without useAlpha the tint keeps its own alpha: target (1, 0, 0, 0) over a tint alpha of 0.5
    // gives (1, 0, 0, 0.5).
    Color t = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
    if (t == tint_) return;
    tint_ = t;
    SetAllDirty();
}

void Graphic::CrossFadeAlpha(float alpha, float /*duration*/, bool /*ignoreTimeScale*/) {
    if (tint_.a == alpha) return;
    tint_.a = alpha;
    SetAllDirty();
}

Color Graphic::drawColor() const {
    return color_ * tint_;
}

Canvas* Graphic::canvas() const {
    for (GameObject* go = gameObject(); go; go = go->parentObject())
        for (Canvas* c : go->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    // An object without a RectTransform is never hit.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

}  // namespace eng::ui
