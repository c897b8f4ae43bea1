/*
 * Moves a content rect behind a view rect by drag, wheel, scrollbar or inertia. Input handlers
 * place the content and record drag state; LateUpdate then springs or coasts it, measures the
 * drag's speed, and refreshes the scrollbars and listeners when something differs from the last
 * recorded frame. All of them measure through ComputeBounds, in the view's local space, and use
 * OffsetWithin to find how far the content has left its limits. Scrollbar listeners capture this
 * object, so they are hooked on enable and removed on disable and destruction.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The critically damped spring of the engine's SmoothDamp (maximum speed unbounded).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below from hitting zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        // Landing exactly on the target also drops the speed, or the next step would carry it
        // past.
        output = target;
        velocity = 0;
    }
    return output;
}

// Resistance of an elastic pull: grows toward viewSize, never reaching it.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // A pull of 100 in a view of 100 shows as about 35.5, and a pull of 1000 as about 84.6.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

bool IsLeft(const PointerEventData& e) {
    return e.button == PointerEventData::InputButton::Left;
}

}  // namespace

// Copies settings, references and listeners only. Drag state, speed, recorded bounds and scrollbar
// hooks are left out, so the copy does not take the source's subscriptions for its own. The
// references still name the source's objects until OnAfterClone maps them.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      IScrollHandler(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      horizontalScrollbar_(other.horizontalScrollbar_),
      verticalScrollbar_(other.verticalScrollbar_),
      onValueChanged_(other.onValueChanged_) {}

ScrollRect::~ScrollRect() {
    UnhookScrollbars();
}

RectTransform* ScrollRect::viewRect() const {
    // An unset or destroyed viewport falls back to this object's own rect.
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // Both bars are unhooked before the reference changes and hooked again after. While inactive
    // the bar is only stored, and OnEnable hooks it.
    UnhookScrollbars();
    horizontalScrollbar_ = s;
    if (isActiveAndEnabled()) HookScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    UnhookScrollbars();
    verticalScrollbar_ = s;
    if (isActiveAndEnabled()) HookScrollbars();
}

void ScrollRect::HookScrollbars() {
    // Clearing first keeps repeated calls from adding a second listener to the same bar.
    UnhookScrollbars();
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        hookedHorizontal_ = h;
        horizontalListener_ = h->onValueChanged().AddListener(
            [this](float v) { SetHorizontalNormalizedPosition(v); });
    }
    if (Scrollbar* v = verticalScrollbar_.get()) {
        hookedVertical_ = v;
        verticalListener_ =
            v->onValueChanged().AddListener([this](float x) { SetVerticalNormalizedPosition(x); });
    }
}

void ScrollRect::UnhookScrollbars() {
    // Uses the bars that were actually subscribed to, since the configured references may have
    // changed in the meantime.
    if (Scrollbar* h = hookedHorizontal_.get())
        h->onValueChanged().RemoveListener(horizontalListener_);
    if (Scrollbar* v = hookedVertical_.get()) v->onValueChanged().RemoveListener(verticalListener_);
    hookedHorizontal_.reset();
    hookedVertical_.reset();
}

void ScrollRect::OnEnable() {
    HookScrollbars();
    // Makes the next LateUpdate with content refresh the scrollbars and notify listeners even if
    // nothing moved.
    hasPrevData_ = false;
}

void ScrollRect::OnDisable() {
    UnhookScrollbars();
    // Drag and speed are dropped so that the view does not coast on when enabled again.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::OnAfterClone(const CloneContext& ctx) {
    content_ = ctx.Map(content_);
    viewport_ = ctx.Map(viewport_);
    horizontalScrollbar_ = ctx.Map(horizontalScrollbar_);
    verticalScrollbar_ = ctx.Map(verticalScrollbar_);
    onValueChanged_.Remap(ctx);
}

void ScrollRect::ComputeBounds(Bounds2D& view, Bounds2D& content) const {
    // Without a view rect both results stay empty; without content only the content bounds do.
    view = content = {};
    RectTransform* vr = viewRect();
    if (!vr) return;
    const Rect r = vr->rect();
    view = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
    RectTransform* c = content_.get();
    if (!c) return;
    // Corners are taken into the view's local space, so rotated or scaled content still gives an
    // axis-aligned box comparable with the view.
    auto corners = c->GetWorldCorners();
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector2 p = vr->InverseTransformPoint(corners[i]);
        if (i == 0) {
            content.min = content.max = p;
        } else {
            content.min = {std::min(content.min.x, p.x), std::min(content.min.y, p.y)};
            content.max = {std::max(content.max.x, p.x), std::max(content.max.y, p.y)};
        }
    }
    // Content smaller than the view scrolls as if it had the view's size, grown away
    // from its pivot (a top pivot grows it downward).
    Vector2 size = content.size();
    Vector2 center = content.center();
    const Vector2 pivot = c->pivot();
    const Vector2 excess = view.size() - size;
    if (excess.x > 0) {
        center.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.size().x;
    }
    if (excess.y > 0) {
        // With a view 300 high and content from -100 to 0 with a top pivot (1), the excess is 200:
        // the centre goes from -50 to -150 and the box becomes -300 to 0. A pivot of 0.5 grows
        // both sides evenly.
        center.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.size().y;
    }
    content = {center - size * 0.5f, center + size * 0.5f};
}

Bounds2D ScrollRect::viewBounds() const {
    Bounds2D v, c;
    ComputeBounds(v, c);
    return v;
}

Bounds2D ScrollRect::contentBounds() const {
    Bounds2D v, c;
    ComputeBounds(v, c);
    return c;
}

namespace {
// Returns the correction that makes content moved by delta cover the view again, or zero for a
// disabled axis or unrestricted movement. For a view 0 to 100 and content 0 to 300, a delta of +20
// opens a gap on the left and gives -20; a delta of -250 leaves the right edge at 50 and gives
// +50. The 0.001 tolerance ignores rounding noise.
Vector2 OffsetWithin(const Bounds2D& view, const Bounds2D& content, Vector2 delta, bool horizontal,
                     bool vertical, ScrollRect::MovementType type) {
    Vector2 offset;
    if (type == ScrollRect::MovementType::Unrestricted) return offset;
    if (horizontal) {
        float minOffset = view.min.x - (content.min.x + delta.x);
        float maxOffset = view.max.x - (content.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        // The top edge is tested first here, so it wins if both edges show a gap.
        float minOffset = view.min.y - (content.min.y + delta.y);
        float maxOffset = view.max.y - (content.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}
}  // namespace

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Bounds2D view, content;
    ComputeBounds(view, content);
    return OffsetWithin(view, content, delta, horizontal_, vertical_, movementType_);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its present value, whatever the caller computed.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::ShiftContent(Vector2 delta) {
    RectTransform* c = content_.get();
    if (!c) return;
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    // The recorded start and previous values move along with the content, so a drag in progress
    // goes on without a jump and LateUpdate does not count the shift as drag speed.
    contentStartPosition_ += delta;
    prevPosition_ += delta;
    prevContentBounds_.min += delta;
    prevContentBounds_.max += delta;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // A press stops a coasting view, but a second finger's press leaves the speed of a running
    // drag alone.
    if (IsLeft(eventData) && !dragging_) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    BeginDragAt(eventData, eventData.position);
}

// Records the cursor and content positions that OnDrag measures from. When OnDrag takes over a
// drag it passes the point before the current move, so that this move still counts.
void ScrollRect::BeginDragAt(const PointerEventData& eventData, Vector2 screenPoint) {
    if (!IsLeft(eventData) || !IsActive()) return;
    if (dragging_ && eventData.pointerId != dragPointer_) return;  // another finger's drag
    dragPointer_ = eventData.pointerId;
    pointerStartLocalCursor_ = {};
    if (RectTransform* vr = viewRect())
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, screenPoint,
                                                                 pointerStartLocalCursor_);
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    // Lifting any finger other than the one that owns the drag changes nothing.
    if (IsLeft(eventData) && eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!IsLeft(eventData) || !IsActive()) return;
    // A finger still dragging after the one that began the drag lifted takes it over from
    // where it is.
    if (!dragging_ && eventData.dragging)
        BeginDragAt(eventData, eventData.position - eventData.delta);
    if (!dragging_ || eventData.pointerId != dragPointer_) return;
    RectTransform* vr = viewRect();
    Vector2 local;
    if (!vr ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*vr, eventData.position, local))
        return;
    Bounds2D view, content;
    ComputeBounds(view, content);
    // Measured from the start of the drag rather than added up per event, so resistance and
    // clamping do not build up, and moving the finger back retraces the path.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // Keep the content in place, or let it stretch past its bounds with resistance.
    const Vector2 offset = OffsetWithin(view, content, position - content_->anchoredPosition(),
                                        horizontal_, vertical_, movementType_);
    // Puts the content at its limit, which is final for clamped movement. Elastic movement then
    // gives part of it back: an offset of -100 in a view of 100 ends about 35.5 past the edge.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    LayoutRebuilder::EnsureLayoutHasRebuilt();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1;  // wheel down is positive; content moves up
    if (vertical_ && !horizontal_) {
        // A view that scrolls one way takes the stronger wheel component: (5, -2) after the flip
        // becomes 5 on the vertical axis.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Softens the spring in LateUpdate, which clears the flag again at its end.
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Only clamped movement is corrected at once; elastic content may pass its edge here and is
    // sprung back in LateUpdate.
    if (movementType_ == MovementType::Clamped)
        position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Pending layout must run first, or the bounds would be measured from old sizes.
    LayoutRebuilder::EnsureLayoutHasRebuilt();
    const float dt = detail::UnscaledDeltaTime();
    Bounds2D view, content;
    ComputeBounds(view, content);
    Vector2 offset = OffsetWithin(view, content, {}, horizontal_, vertical_, movementType_);
    // A zero time step skips movement and the speed measurement, which divides by it.
    if (dt > 0) {
        // During a drag OnDrag alone places the content, so spring and inertia wait for the
        // release.
        if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
            const Vector2 current = c->anchoredPosition();
            Vector2 position = current;
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                // Each axis chooses for itself, so one can spring back while the other coasts.
                if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
                    // Spring back into the bounds.
                    float speed = v;
                    // After a wheel step the spring takes three times as long, so it pulls less
                    // hard against further scrolling.
                    float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
                    At(position, axis) =
                        SmoothDamp(At(current, axis), At(current, axis) + At(offset, axis), speed,
                                   smoothTime, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    v = speed;
                } else if (inertia_) {
                    // The rate is the share of speed left after one second, whatever the frame
                    // rate: at 0.25 a speed of 800 falls to 400 in half a second and 200 in one.
                    v *= std::pow(decelerationRate_, dt);
                    // Decay alone would not reach zero, so speeds under one unit per second are
                    // cut off.
                    if (std::fabs(v) < 1) v = 0;
                    At(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            // Stops coasting content at the edge; the speed itself is not cleared here and goes on
            // decaying.
            if (movementType_ == MovementType::Clamped)
                position += OffsetWithin(view, content, position - current, horizontal_, vertical_,
                                         movementType_);
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_ && hasPrevData_) {
            // The drag's speed, smoothed over about a tenth of a second.
            const Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
            // At a step of 0.02 s the weight is 0.2, so a first reading of 500 raises the speed
            // from 0 to 100. This is the speed the content coasts with after release.
            velocity_ = Vector2::Lerp(velocity_, now, dt * 10);
        }
    }
    // Measured again because the content may just have moved.
    ComputeBounds(view, content);
    if (!hasPrevData_ || view != prevViewBounds_ || content != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        UpdateScrollbars(OffsetWithin(view, content, {}, horizontal_, vertical_, movementType_));
        scrolling_ = false;
        Ref<ScrollRect> me(this);
        // The state is recorded after the listeners run, so content they move is part of the
        // record and does not by itself cause another notification next frame.
        onValueChanged_.Invoke(normalizedPosition());
        if (me) UpdatePrevData();  // a listener may destroy the view at once
        return;
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content_.get();
    prevPosition_ = c ? c->anchoredPosition() : Vector2{};
    ComputeBounds(prevViewBounds_, prevContentBounds_);
    hasPrevData_ = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Bounds2D view, content;
    ComputeBounds(view, content);
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        // The handle shows the visible share of the content: a view of 100 over content of 400
        // gives 0.25, and 20 units of overstretch shrink it to 0.2.
        h->SetSize(content.size().x > 0
                       ? Mathf::Clamp01((view.size().x - std::fabs(offset.x)) / content.size().x)
                       : 1);
        // Set without notifying, or the bar's listener would move the content from inside its own
        // update.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.get()) {
        v->SetSize(content.size().y > 0
                       ? Mathf::Clamp01((view.size().y - std::fabs(offset.y)) / content.size().y)
                       : 1);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

namespace {
float NormalizedOnAxis(const Bounds2D& view, const Bounds2D& content, int axis) {
    const float contentSize = At(content.size(), axis);
    const float viewSize = At(view.size(), axis);
    // Content that fits has nothing to scroll, and dividing by the size difference would blow up,
    // so the result is just one end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
    // 0 shows the left or bottom end and 1 the right or top. A view from 0 to 100 over content
    // from -150 to 250 gives 150 / 300 = 0.5; overstretched content gives values outside 0 to 1.
    return (At(view.min, axis) - At(content.min, axis)) / (contentSize - viewSize);
}
}  // namespace

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds2D view, content;
    ComputeBounds(view, content);
    return NormalizedOnAxis(view, content, 0);
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds2D view, content;
    ComputeBounds(view, content);
    return NormalizedOnAxis(view, content, 1);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPositionOnAxis(p.x, 0);
    SetNormalizedPositionOnAxis(p.y, 1);
}

// The inverse of NormalizedOnAxis. The value is not clamped, and an axis disabled for scrolling is
// moved all the same.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    LayoutRebuilder::EnsureLayoutHasRebuilt();
    Bounds2D view, content;
    ComputeBounds(view, content);
    const float hidden = At(content.size(), axis) - At(view.size(), axis);
    // With a view of 100 starting at 0 and content of 400, the value 0.5 hides 150 units before
    // the view, so the content must start at -150.
    const float contentMin = At(view.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float target = At(position, axis) + contentMin - At(content.min, axis);
    // Differences up to 0.01 are ignored, which leaves the speed alone; a real move clears it on
    // this axis so inertia does not carry the content off the requested place.
    if (std::fabs(At(position, axis) - target) > 0.01f) {
        At(position, axis) = target;
        c->SetAnchoredPosition(position);
        At(velocity_, axis) = 0;
    }
}

}  // namespace eng::ui
