/*
 * Works out a layout node's size and pivot-centred rectangle from the rects above it, and derives
 * offsets, corners and canvas bounds from that. rect() fills a cache on demand, asking the
 * parent's rect first; changes to size, anchors or pivot empty it again for the rect subtree
 * below. Positions are not cached here: localPosition() adds anchoredPosition to AnchorReference()
 * on each call, so moving a node leaves its cached rect valid.
 */
#include "platform/core/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace eng {

const RectTransform* RectTransform::rectParent() const {
    Transform* up = parent();
    return up && up->isRect() ? static_cast<const RectTransform*>(up) : nullptr;
}

void RectTransform::MarkRectSubtreeChanged() {
    // A child fills its cache by calling rect() here, so no child's cache is valid while this one
    // is empty. That is why MarkRectChanged may stop at a stale node.
    rectCache_.valid = false;
    GameObject* go = gameObject();
    if (!go) return;
    // Null entries are slots left by children that moved away. A non-rect child ends the descent,
    // since rects below it do not measure against this one.
    for (const auto& child : ChildList(*go)) {
        Transform* t = child ? child->transform() : nullptr;
        if (t && t->isRect()) static_cast<RectTransform*>(t)->MarkRectChanged();
    }
}

Rect RectTransform::rect() const {
    if (rectCache_.valid) return rectCache_.rect;
    Vector2 size = sizeDelta_;
    if (const RectTransform* rp = rectParent()) {
        Rect pr = rp->rect();
        // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 20
        // + 800 * 0.5 = 420. Equal anchors add nothing.
        size.x += pr.width * (anchorMax_.x - anchorMin_.x);
        size.y += pr.height * (anchorMax_.y - anchorMin_.y);
    }
    const Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // A detached rect (no object yet) hears no re-parenting: it computes afresh.
    if (gameObject()) {
        rectCache_.rect = r;
        rectCache_.valid = true;
    }
    return r;
}

// The point in the parent's rect that anchoredPosition is measured from: the anchors'
// span, interpolated at the pivot.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* rp = rectParent();
    if (!rp) return {};
    Rect pr = rp->rect();
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector3 RectTransform::localPosition() const {
    Vector2 ref = AnchorReference();
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // The inverse of localPosition(): x and y live in anchoredPosition_, and only z stays in the
    // base field.
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
    localPosition_ = {0, 0, p.z};
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
            anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps the upper-right one in place. With pivot 0.5, raising
    // the minimum by 10 shrinks the size by 10 and shifts the pivot by 5.
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
    MarkRectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
    MarkRectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (const RectTransform* rp = rectParent()) parentSize = rp->rect().size();
    // Solves the size formula of rect() for sizeDelta: 300 wanted under an 800 wide parent with an
    // anchor span of 0.5 stores -100.
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    MarkRectChanged();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

RectTransform* RectTransform::canvasRoot() const {
    const RectTransform* t = this;
    while (const RectTransform* up = t->rectParent()) t = up;
    return const_cast<RectTransform*>(t);
}

Rect RectTransform::GetCanvasRect() const {
    RectTransform* root = canvasRoot();
    auto corners = GetWorldCorners();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Rotation can make any corner the outermost, so all four are measured. The first seeds the
    // bounds; starting from zero would wrongly pull in the root's origin.
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector3 p = root->InverseTransformPoint(corners[i]);
        if (i == 0) {
            minX = maxX = p.x;
            minY = maxY = p.y;
        } else {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng
