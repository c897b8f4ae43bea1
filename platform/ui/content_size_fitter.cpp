/*
 * Resizes a rectangle to the min or preferred size of its own layout elements and tells the
 * rebuilder when that has to be redone. Setters, enabling and disabling only queue a rebuild; the
 * layout pass applies the sizes through Fit. The vertical step also records the size and graphic
 * version that LayoutInputsChanged compares with later.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"

namespace eng::ui {

// The watch flag, snapshot and graphic stay at their defaults: a copy has not been registered, and
// does so in its own OnEnable.
ContentSizeFitter::ContentSizeFitter(const ContentSizeFitter& other)
    : Behaviour(other),
      ILayoutSelfController(other),
      ILayoutWatched(other),
      fit_{other.fit_[0], other.fit_[1]} {}

ContentSizeFitter::~ContentSizeFitter() {
    // Needed when destruction comes without OnDisable, which would have cleared watched_; the
    // rebuilder was given a raw pointer.
    if (watched_)
        if (auto* lr = LayoutRebuilder::Find()) lr->Unwatch(this);
}

RectTransform* ContentSizeFitter::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (fit_[0] == m) return;
    fit_[0] = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (fit_[1] == m) return;
    fit_[1] = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::OnEnable() {
    // Makes LayoutInputsChanged return true until a vertical pass takes a new snapshot.
    snapshotValid_ = false;
    if (!watched_)
        if (Runtime* runtime = Runtime::Current()) {
            runtime->Service<LayoutRebuilder>().Watch(this);
            watched_ = true;
        }
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    if (watched_) {
        if (auto* lr = LayoutRebuilder::Find()) lr->Unwatch(this);
        watched_ = false;
    }
    SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Graphic* g = GetComponent<Graphic>();
    if (graphic_.get() != g) graphic_ = Ref<Graphic>(g);
    // Recorded after Fit(1), so the fitter's own resize is not seen as a changed input. A version
    // of -1 means no graphic.
    graphicVersion_ = g ? g->dirtyVersion() : -1;
    snapshotSize_ = rt->rect().size();
    snapshotValid_ = true;
}

bool ContentSizeFitter::LayoutInputsChanged() const {
    if (!snapshotValid_) return true;
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    if (rt->rect().size() != snapshotSize_) return true;
    const Graphic* g = graphic_.get();
    return (g ? g->dirtyVersion() : -1) != graphicVersion_;
}

}  // namespace eng::ui
