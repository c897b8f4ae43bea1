#pragma once
// RectTransform: a transform for UI layout. Its rectangle is placed in the parent's
// rectangle by anchors (fractions of the parent rect), a pivot (fraction of its own
// rect), anchoredPosition (pivot offset from the anchor reference point) and sizeDelta
// (size beyond the anchors' span). Under a non-rect parent, or as a root, anchors play
// no part: the size is sizeDelta and anchoredPosition is the local position.
// The root RectTransform of a chain stands for the canvas: GetCanvasRect gives a
// rectangle in its local space.
// rect() is kept until it or a rect above it changes (its size, anchors or pivot, or a
// re-parenting): a change marks the rect subtree below, stopping at a part already marked.
#include <array>

#include "platform/core/transform.h"

namespace eng {

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { isRect_ = true; }
    RectTransform(const RectTransform& other) = default;

    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 p) override;

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 s) {
        sizeDelta_ = s;
        MarkRectChanged();
    }
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 a) {
        anchorMin_ = a;
        MarkRectChanged();
    }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 a) {
        anchorMax_ = a;
        MarkRectChanged();
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p) {
        pivot_ = p;
        MarkRectChanged();
    }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Own rectangle in local space (origin at the pivot).
    Rect rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Topmost RectTransform of the unbroken rect chain above (this one when it is the top).
    RectTransform* canvasRoot() const;
    // Bounding rectangle of this rect in the canvas root's local space.
    Rect GetCanvasRect() const;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<RectTransform>(*this);
    }

    // The point in the parent's rect that anchoredPosition is measured from (0, 0 under a
    // parent that is no rect).
    Vector2 AnchorReference() const;

    // Whether its kept rect still holds: nothing it is measured from (its size, anchors,
    // pivot, parent, or a rect above) changed since rect() last filled it. What is
    // taken from those (AnchorReference among them) can be kept as long.
    bool RectKept() const { return rectCache_.valid; }

    // This rect's size, anchors or pivot (or its parent) changed: the kept rects of its rect
    // subtree are stale.
    void MarkRectChanged() {
        if (rectCache_.valid) MarkRectSubtreeChanged();
    }

  private:
    struct RectCache {
        Rect rect;
        bool valid = false;
        RectCache() = default;
        RectCache(const RectCache&) {}  // a copy computes its own
        RectCache& operator=(const RectCache&) = delete;
    };
    void MarkRectSubtreeChanged();

    // Parent's rect when the parent is a RectTransform.
    const RectTransform* rectParent() const;

    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable RectCache rectCache_;
};

}  // namespace eng
