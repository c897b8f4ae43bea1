#pragma once
// Scrollbar: a handle over a track. value in 0..1 (snapped to numberOfSteps when > 1),
// size in 0..1 (the handle's share of the track), direction. Dragging the handle moves the
// value; a press on the track outside the handle pages one `size` toward the pointer.
// onValueChanged on each change (not on SetValueWithoutNotify). Scroll views bind to it.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    using ScrollEvent = UIEvent<float>;

    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = default;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void SetHandleRect(RectTransform* r);

    ScrollEvent& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        eventData.useDragThreshold = false;
    }
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* track() const;
    bool horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reverse() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    // Value at a local point of the track, keeping the grab offset.
    void DragTo(Vector2 screenPoint);

    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handleRect_;
    Vector2 grabOffset_;
    ScrollEvent onValueChanged_;
};

}  // namespace eng::ui
