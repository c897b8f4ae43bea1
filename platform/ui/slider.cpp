/*
 * Keeps one value inside a range and mirrors it into the anchors of a fill and a handle rectangle.
 * Value setters and pointer input go through Set, which clamps, stores, redraws and then notifies,
 * in that order. A pointer position first becomes a 0 to 1 fraction of a track rectangle.
 * Listeners run code of their own, so a method that goes on after notifying holds a Ref to itself
 * and tests it.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace {
RectTransform* ParentRect(RectTransform* r) {
    if (!r || !r->parent() || !r->parent()->isRect()) return nullptr;
    return static_cast<RectTransform*>(r->parent());
}
}  // namespace

// NaN and infinities fall back to minValue. The bounds are sorted first, so a range running from
// 10 down to 0 still clamps 12 to 10.
float Slider::ClampValue(float v) const {
    if (!std::isfinite(v)) v = minValue_;
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::nearbyint(v);  // halves to even, as the engine rounds
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Ref<Slider> me(this);
    Set(value_, true);
    // Set returns early when the value survives the clamp, yet its fraction has moved: 5 in 0 to
    // 10 sits at 0.5, in -10 to 10 at 0.75. The test covers a listener that destroyed the slider.
    if (me) UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Ref<Slider> me(this);
    Set(value_, true);
    if (me) UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Ref<Slider> me(this);
    Set(value_, true);
    if (me) UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        auto* img = fill->gameObject()->GetComponent<Image>();
        // A filled image shows the value through its fill amount, so its anchors stay stretched
        // over the whole parent.
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reverse()) {
            // Reversed, the fill grows from the far end: a fraction of 0.25 spans 0.75 to 1.
            detail::Axis(amin, horizontal()) = 1 - n;
        } else {
            detail::Axis(amax, horizontal()) = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        detail::Axis(amin, horizontal()) = detail::Axis(amax, horizontal()) = reverse() ? 1 - n : n;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* click = ParentRect(handleRect_.get());
    if (!click) click = ParentRect(fillRect_.get());
    if (!click) click = gameObject()->rectTransform();
    if (!click) return;
    Rect r = click->rect();
    float len = detail::AxisOf(r.size(), horizontal());
    if (len <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*click, e.position, local))
        return;
    // Measured from the rectangle's corner, less the grab point. With r.x -100, length 200,
    // pointer at -40 and offset 10, the distance is 50 and the fraction 0.25, or 0.75 when
    // reversed.
    local = local - Vector2{r.x, r.y} - offset_;
    float v = Mathf::Clamp01(detail::AxisOf(local, horizontal()) / len);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    Ref<Slider> me(this);
    Selectable::OnPointerDown(e);
    if (!me) return;  // the old selection's deselect closed our dialog
    // Cleared on each accepted press, so an earlier grab can't shift this one. Pressing the handle
    // only records the grab point and leaves the value alone; pressing elsewhere jumps to the
    // pointer.
    offset_ = {};
    RectTransform* handle = handleRect_.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position)) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, local))
            offset_ = local;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Stored directly rather than through Set, so enabling doesn't notify listeners.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    fillRect_ = ctx.Map(fillRect_);
    handleRect_ = ctx.Map(handleRect_);
    onValueChanged_.Remap(ctx);
}

}  // namespace eng::ui
