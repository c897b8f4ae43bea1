#pragma once
// ScrollRect: scrolls a content rectangle inside a view rectangle (the viewport, or its
// own rect without one). Contract:
//  - Dragging through the event system moves the content with the finger (in the view's
//    local space, on the enabled axes); the scroll wheel moves it by scrollSensitivity.
//    The drag belongs to the finger that began it; another finger on the view is ignored
//    until that one lifts, then takes the drag over from where it is.
//  - Movement types: Unrestricted; Elastic (the content may be pulled past its bounds
//    with growing resistance and springs back in about `elasticity` seconds); Clamped
//    (never past its bounds). Content smaller than the view counts as the view's size,
//    grown away from the content's pivot, so it cannot scroll.
//  - Inertia: after a drag the content keeps the drag's velocity, multiplied by
//    decelerationRate every second (a velocity under 1 unit/s stops).
//  - normalizedPosition is (0, 0) at the bottom-left end and (1, 1) at the top-right end.
//  - onValueChanged(normalizedPosition) fires in LateUpdate when the content moved or the
//    bounds changed; bound scrollbars follow it and drive it.
//  - Time is unscaled (a paused game still scrolls). Physics runs in LateUpdate, after the
//    queued layout has been rebuilt.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Scrollbar;

// An axis-aligned box in the view's local space.
struct Bounds2D {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    friend bool operator==(const Bounds2D&, const Bounds2D&) = default;
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UIEvent<Vector2>;

    ScrollRect() = default;
    // Copies the settings, references and template listeners; motion starts at rest.
    ScrollRect(const ScrollRect& other);
    ~ScrollRect() override;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* c) { content_ = c; }
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* v) { viewport_ = v; }
    // The viewport, or this object's own rect.
    RectTransform* viewRect() const;

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float v) { elasticity_ = v; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float v) { decelerationRate_ = v; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }

    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    // Units per second, in the content's anchored space.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

    ScrollRectEvent& onValueChanged() { return onValueChanged_; }

    // The view and the content (at least the view's size) in the view's local space.
    Bounds2D viewBounds() const;
    Bounds2D contentBounds() const;

    // Moves the content by `delta` without disturbing a drag or fling in progress (for
    // views that re-centre their content, such as looping lists).
    void ShiftContent(Vector2 delta);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    bool IsActive() const { return isActiveAndEnabled() && content_.get(); }
    void ComputeBounds(Bounds2D& view, Bounds2D& content) const;
    // How far the content (moved by delta) must move back to lie within its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionOnAxis(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void BeginDragAt(const PointerEventData& eventData, Vector2 screenPoint);
    void HookScrollbars();
    void UnhookScrollbars();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    ScrollRectEvent onValueChanged_;

    // Motion state (not copied).
    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;  // the finger whose drag moves the content
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Bounds2D prevViewBounds_;
    Bounds2D prevContentBounds_;
    bool hasPrevData_ = false;
    Ref<Scrollbar> hookedHorizontal_;
    Ref<Scrollbar> hookedVertical_;
    int horizontalListener_ = 0;
    int verticalListener_ = 0;
};

}  // namespace eng::ui
