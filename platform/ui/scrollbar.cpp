/*
 * Converts pointer presses and drags into a value and shows it by moving the handle's anchors.
 * Input goes through SetValue to Set, which clamps, snaps, stores, redraws and then notifies.
 * UpdateVisuals maps value and size to anchors, and DragTo inverts that mapping. OnBeginDrag has
 * to run before OnDrag, because it sets the grab offset that DragTo subtracts.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

void Scrollbar::Set(float v, bool notify) {
    // NaN compares unequal to everything, so the equality check below would not stop it.
    if (!std::isfinite(v)) return;
    v = Mathf::Clamp01(v);
    if (numberOfSteps_ > 1) {
        float steps = static_cast<float>(numberOfSteps_ - 1);
        // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
        v = std::round(v * steps) / steps;
    }
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Notification comes last because a listener may destroy the bar; no member is touched
    // afterwards.
    if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    numberOfSteps_ = std::max(0, std::min(n, 11));
    Ref<Scrollbar> me(this);
    Set(value_, true);
    // Set skips the redraw when snapping leaves the value unchanged.
    if (me) UpdateVisuals();  // a listener of the value may destroy the bar
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

RectTransform* Scrollbar::track() const {
    RectTransform* h = handleRect_.get();
    if (h && h->parent() && h->parent()->isRect()) return static_cast<RectTransform*>(h->parent());
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect_.get();
    if (!h) return;
    Vector2 amin{0, 0}, amax{1, 1};
    // The handle travels over the part of the track it does not cover: value 0.5 and size 0.2 give
    // anchors 0.4 to 0.6.
    float movement = value_ * (1 - size_);
    if (reverse()) {
        detail::Axis(amin, horizontal()) = 1 - movement - size_;
        detail::Axis(amax, horizontal()) = 1 - movement;
    } else {
        detail::Axis(amin, horizontal()) = movement;
        detail::Axis(amax, horizontal()) = movement + size_;
    }
    h->SetAnchorMin(amin);
    h->SetAnchorMax(amax);
}

void Scrollbar::DragTo(Vector2 screenPoint) {
    RectTransform* container = track();
    RectTransform* h = handleRect_.get();
    if (!container || !h) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, screenPoint, local))
        return;
    Rect cr = container->rect();
    Vector2 cursor = local - Vector2{cr.x, cr.y};
    Vector2 handleCenter = cursor - grabOffset_;
    // rect size minus sizeDelta is the span between the anchors, so padding on the handle does not
    // skew the value. On a 200-unit track with size 0.2, a centre at 100 gives corner 80, and 80 /
    // 160 = 0.5.
    Vector2 handleCorner = handleCenter - (h->rect().size() - h->sizeDelta()) * 0.5f;
    float parentSize = detail::AxisOf(cr.size(), horizontal());
    float remaining = parentSize * (1 - size_);
    // A handle that fills the track has no travel, and the division below would be by zero.
    if (remaining <= 0) return;
    float v = Mathf::Clamp01(detail::AxisOf(handleCorner, horizontal()) / remaining);
    SetValue(reverse() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    Ref<Scrollbar> me(this);
    Selectable::OnPointerDown(e);
    if (!me) return;  // the old selection's deselect closed our dialog
    RectTransform* h = handleRect_.get();
    if (!h || RectTransformUtility::RectangleContainsScreenPoint(*h, e.position)) return;
    // A press on the track pages toward the pointer.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.position, local)) return;
    float dir = detail::AxisOf(local, horizontal()) < 0 ? -1.0f : 1.0f;
    // In a reversed direction the value grows toward the negative side of the axis.
    if (reverse()) dir = -dir;
    SetValue(value_ + dir * size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    // A drag that starts off the handle keeps a zero offset, which centres the handle on the
    // pointer.
    grabOffset_ = {};
    RectTransform* h = handleRect_.get();
    if (h && RectTransformUtility::RectangleContainsScreenPoint(*h, e.pressPosition)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.pressPosition, local))
            grabOffset_ = local - h->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    DragTo(e.position);
}

void Scrollbar::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    handleRect_ = ctx.Map(handleRect_);
    onValueChanged_.Remap(ctx);
}

}  // namespace eng::ui
