/*
 * Moves a grid's content one cell at a time. layoutIndex_ is a cell's place among the content's
 * children, while virtualIndex_ counts pages on and is untouched by wrapping. Start finds the
 * components and the cell size; a release or a snap call then picks an index, StartLerp records
 * both ends and LateUpdate moves the content until it arrives. Cells are reordered only after a
 * glide has ended.
 */
#include "foundation/ui/scroll_snap.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/scroll_rect.h"

namespace Brevik::Util {

// The run state keeps its defaults, so a copy ignores snaps until its own Start has run.
ScrollSnap::ScrollSnap(const ScrollSnap& other)
    : eng::Behaviour(other),
      startingIndex(other.startingIndex),
      wrapAround(other.wrapAround),
      lerpTimeMilliSeconds(other.lerpTimeMilliSeconds),
      triggerPercent(other.triggerPercent),
      triggerAcceleration(other.triggerAcceleration),
      onLerpComplete_(other.onLerpComplete_),
      onRelease_(other.onRelease_) {}

double ScrollSnap::Now() {
    auto* runtime = eng::Runtime::Current();
    return runtime ? runtime->time().unscaledTimeAsDouble() : 0.0;
}

void ScrollSnap::Start() {
    started_ = true;
    virtualIndex_ = layoutIndex_ = startingIndex;
    scroll_ = gameObject()->GetComponent<eng::ui::ScrollRect>();
    canvasGroup_ = gameObject()->GetComponent<eng::ui::CanvasGroup>();
    content_ = scroll_ ? scroll_->content() : nullptr;
    if (content_)
        if (auto* grid = content_->gameObject()->GetComponent<eng::ui::GridLayoutGroup>())
            cellSize_ = grid->cellSize();
    if (!Ready()) return;
    content_->SetAnchoredPosition(PositionOf(startingIndex));
    // The content is already in place; this call makes onRelease fire for a non-zero starting
    // page.
    if (startingIndex != 0) MoveToIndex(startingIndex);
}

bool ScrollSnap::Ready() const {
    return content_ && cellSize_.x > 0 && LayoutElementCount() > 0;
}

int ScrollSnap::LayoutElementCount() const {
    return content_ ? content_->gameObject()->childCount() : 0;
}

// C++ keeps the sign in a remainder, hence the correction: with 5 cells, 7 gives 2 and -1 gives 4.
int ScrollSnap::CurrentIndex() const {
    const int count = LayoutElementCount();
    if (count <= 0) return 0;
    const int r = virtualIndex_ % count;
    return r < 0 ? r + count : r;
}

// The last index that still fills the view: 5 cells of 100 in a view of 300 give 5 - 3 = 2. It
// divides by the cell width, so callers check Ready first.
int ScrollSnap::LastIndex() const {
    auto* own = gameObject()->rectTransform();
    const float view = own ? own->rect().width : 0;
    return LayoutElementCount() - static_cast<int>(std::floor(view / cellSize_.x));
}

eng::Vector2 ScrollSnap::PositionOf(int index) const {
    return {-cellSize_.x * static_cast<float>(index), content_->anchoredPosition().y};
}

// Both indices move by the same step: at layout 1 and virtual 5, index 2 makes virtual 6.
void ScrollSnap::SetIndex(int index) {
    virtualIndex_ += index - layoutIndex_;
    layoutIndex_ = index;
}

void ScrollSnap::MoveToIndex(int index) {
    if (!started_ || !Ready()) return;
    if (index < 0 || index > LastIndex())
        index = layoutIndex_;
    else
        SetIndex(index);
    onRelease_.Invoke(index);
    // Tested again because a listener may have destroyed the content.
    if (content_) content_->SetAnchoredPosition(PositionOf(layoutIndex_));
}

void ScrollSnap::SnapToIndex(int index) {
    if (!started_ || !Ready()) return;
    const int last = LastIndex();
    // When wrapping, an index past either end is accepted and put right after the glide. Otherwise
    // such an index is ignored, and the content glides back to the current page.
    if (last > 0 && wrapAround) {
        SetIndex(index);
        wrapPending_ = true;
    } else if (index >= 0 && index <= last) {
        SetIndex(index);
    }
    onRelease_.Invoke(layoutIndex_);
    if (content_) StartLerp();
}

void ScrollSnap::StartLerp() {
    lerpFrom_ = content_->anchoredPosition();
    lerpTo_ = PositionOf(layoutIndex_);
    lerpStart_ = Now();
    // Stops the scroll's own inertia, which would pull against the glide.
    if (scroll_) scroll_->StopMovement();
    if (canvasGroup_) canvasGroup_->SetBlocksRaycasts(false);
    isLerping_ = true;
}

void ScrollSnap::LateUpdate() {
    if (isLerping_) StepLerp();
}

void ScrollSnap::StepLerp() {
    if (!content_) {
        isLerping_ = false;
        return;
    }
    const double elapsedMs = (Now() - lerpStart_) * 1000.0;
    float t = lerpTimeMilliSeconds > 0 ? static_cast<float>(elapsedMs / lerpTimeMilliSeconds) : 1;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    // Only x is driven; y is read afresh each frame. Gliding from -100 to -200 in 200 ms, 50 ms
    // gives t = 0.25 and x = -125.
    eng::Vector2 p = content_->anchoredPosition();
    p.x = lerpFrom_.x + (lerpTo_.x - lerpFrom_.x) * t;
    content_->SetAnchoredPosition(p);
    if (std::fabs(p.x - lerpTo_.x) >= 0.001f) return;
    isLerping_ = false;
    if (canvasGroup_) canvasGroup_->SetBlocksRaycasts(true);
    onLerpComplete_.Invoke();
    if (wrapPending_) {
        wrapPending_ = false;
        WrapElements();
    }
}

void ScrollSnap::WrapElements() {
    if (!content_ || !Ready()) return;
    const int count = LayoutElementCount();
    eng::Transform* t = content_.get();
    // Moving a cell to the other end shifts the rest by one place, so the content moves one width
    // the opposite way and the view stays still. With cells of 100, index 0 at x = 0 becomes index
    // 1 at x = -100.
    auto shift = [&](bool lastToFront) {
        auto p = content_->anchoredPosition();
        if (lastToFront) {
            t->GetChild(count - 1)->SetSiblingIndex(0);
            ++layoutIndex_;
            content_->SetAnchoredPosition({p.x - cellSize_.x, p.y});
        } else {
            t->GetChild(0)->SetSiblingIndex(count - 1);
            --layoutIndex_;
            content_->SetAnchoredPosition({p.x + cellSize_.x, p.y});
        }
    };
    // One cell per end reached; several snaps in one glide may have gone further past it.
    const int last = LastIndex();
    if (layoutIndex_ <= 0) {
        shift(true);
        for (int guard = 0; layoutIndex_ < 0 && guard < count; ++guard) shift(true);
    } else if (layoutIndex_ >= last) {
        shift(false);
        for (int guard = 0; layoutIndex_ > last && guard < count; ++guard) shift(false);
    }
}

void ScrollSnap::OnDrag(eng::ui::PointerEventData& eventData) {
    auto* runtime = eng::Runtime::Current();
    const float dt = runtime ? runtime->time().unscaledDeltaTime() : 0;
    // Pixels per millisecond: 32 pixels in 0.016 s is 2, above the default limit of 1. A zero
    // frame time gives infinity or NaN, which the finite test drops. One fast frame marks the
    // whole drag.
    const float speed = std::fabs(eventData.delta.x / (dt * 1000.0f));
    if (std::isfinite(speed) && speed > triggerAcceleration) fastSwipe_ = true;
}

void ScrollSnap::OnEndDrag(eng::ui::PointerEventData& eventData) {
    if (!started_ || !Ready()) return;
    bool neighbour = false;
    if (fastSwipe_) {
        fastSwipe_ = false;
        neighbour = true;
    } else {
        // The offset from the current page in percent of a cell: at index 1 with cells of 100, x =
        // -110 gives 10, above the default 5.
        const float x = content_->anchoredPosition().x;
        neighbour =
            std::fabs((x + cellSize_.x * static_cast<float>(layoutIndex_)) / cellSize_.x) * 100.0f >
            triggerPercent;
    }
    if (!neighbour) {
        StartLerp();
        return;
    }
    // A drag to the left ends at a smaller x than it began, which means the next page.
    if (eventData.pressPosition.x - eventData.position.x > 0)
        SnapToIndex(layoutIndex_ + 1);
    else
        SnapToIndex(layoutIndex_ - 1);
}

void ScrollUtil::ScrollToTop(eng::ui::ScrollRect& scroll) {
    scroll.SetNormalizedPosition({0, 1});
}

}  // namespace Brevik::Util
