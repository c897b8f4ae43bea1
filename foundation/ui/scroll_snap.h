#pragma once
// ScrollSnap: turns a horizontal ScrollRect whose content is a GridLayoutGroup of equal
// cells into a pager. After a drag it glides to the nearest page, or to the next or
// previous one when the drag went further than triggerPercent of a cell or faster than
// triggerAcceleration (pixels per millisecond); SnapToNext/SnapToPrev step it. With
// wrapAround it pages endlessly, moving a cell from one end of the content to the other
// when a glide ends (the visible page does not jump).
//  - The glide runs in LateUpdate on the frame loop's unscaled clock (a wall-clock change
//    neither freezes nor ends it); taps pass through the object's CanvasGroup meanwhile.
//  - onRelease(page) fires whenever a page is chosen, before the glide; onLerpComplete
//    when a glide ends.
//  - With no cells or a cell width of 0 the snaps do nothing and CurrentIndex is 0.
// The object carries the ScrollRect and a CanvasGroup. Frame-loop only.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {
class CanvasGroup;
class ScrollRect;
}  // namespace eng::ui

namespace Brevik::Util {

class ScrollSnap : public eng::Behaviour,
                   public eng::ui::IDragHandler,
                   public eng::ui::IEndDragHandler {
  public:
    ScrollSnap() = default;
    // Settings and template listeners are copied; the run state is not.
    ScrollSnap(const ScrollSnap& other);

    int startingIndex = 0;
    bool wrapAround = false;
    float lerpTimeMilliSeconds = 200;
    float triggerPercent = 5;
    float triggerAcceleration = 1;

    eng::ui::UIEvent<>& onLerpComplete() { return onLerpComplete_; }
    eng::ui::UIEvent<int>& onRelease() { return onRelease_; }

    void MoveToIndex(int index);
    void SnapToIndex(int index);
    void SnapToNext() { SnapToIndex(layoutIndex_ + 1); }
    void SnapToPrev() { SnapToIndex(layoutIndex_ - 1); }
    int LayoutElementCount() const;
    int CurrentIndex() const;
    int layoutIndex() const { return layoutIndex_; }
    bool isLerping() const { return isLerping_; }

    void OnDrag(eng::ui::PointerEventData& eventData) override;
    void OnEndDrag(eng::ui::PointerEventData& eventData) override;

    void Start() override;
    void LateUpdate() override;

  private:
    bool Ready() const;
    int LastIndex() const;
    eng::Vector2 PositionOf(int index) const;
    void SetIndex(int index);
    void StartLerp();
    void StepLerp();
    void WrapElements();
    static double Now();

    eng::ui::UIEvent<> onLerpComplete_;
    eng::ui::UIEvent<int> onRelease_;

    int virtualIndex_ = 0;
    int layoutIndex_ = 0;
    eng::Ref<eng::ui::ScrollRect> scroll_;
    eng::Ref<eng::RectTransform> content_;
    eng::Ref<eng::ui::CanvasGroup> canvasGroup_;
    eng::Vector2 cellSize_;
    bool started_ = false;
    bool fastSwipe_ = false;
    bool isLerping_ = false;
    bool wrapPending_ = false;
    double lerpStart_ = 0;  // unscaled seconds
    eng::Vector2 lerpFrom_, lerpTo_;
};

// ScrollToTop(scroll): its normalised position becomes (0, 1), the top-left end.
struct ScrollUtil {
    static void ScrollToTop(eng::ui::ScrollRect& scroll);
};

}  // namespace Brevik::Util
