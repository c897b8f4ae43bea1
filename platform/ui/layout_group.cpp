/*
 * Gathers the children a group arranges, measures them and places them one axis at a time.
 * CalculateLayoutInputHorizontal fills the child list, CalcAlongAxis adds up totals and caches
 * each child's sizes, and SetChildrenAlongAxis turns both into positions, so the order is gather,
 * measure, place. After the vertical placement a snapshot of the children is taken, and
 * LayoutInputsChanged compares the live objects with it to tell whether a new layout is due.
 * Enabled groups are registered with the LayoutRebuilder, which also supplies the component kind
 * cache.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"

namespace eng::ui {

namespace {
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Returns the first graphic in component order, or null. It does not test whether the graphic is
// enabled.
Graphic* FindGraphic(const GameObject& go, LayoutKinds* cache) {
    LayoutKind scratch;
    for (int i = 1; i < go.componentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        if (LayoutKinds::Lookup(cache, *c, scratch).graphic) return static_cast<Graphic*>(c);
    }
    return nullptr;
}
}  // namespace

// Copies the settings alone. Copying watched_ would make OnEnable skip the registration of the new
// group, and the child list and snapshot belong to the other group's children.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Behaviour(other),
      ILayoutElement(other),
      ILayoutGroup(other),
      ILayoutWatched(other),
      padding_(other.padding_),
      childAlignment_(other.childAlignment_) {}

LayoutGroup::~LayoutGroup() {
    // The rebuilder was given this pointer in OnEnable, so it must be told to drop it. Find may
    // return null, and then there is nothing to undo.
    if (watched_)
        if (auto* lr = LayoutRebuilder::Find()) lr->Unwatch(this);
}

void LayoutGroup::SetPadding(RectOffset p) {
    SetProperty(padding_, p);
}
void LayoutGroup::SetChildAlignment(TextAnchor a) {
    SetProperty(childAlignment_, a);
}

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::OnEnable() {
    // Children may have changed while the group was disabled, so the old snapshot must not count
    // as current.
    snapshotValid_ = false;
    if (!watched_)
        if (Runtime* runtime = Runtime::Current()) {
            auto& rebuilder = runtime->Service<LayoutRebuilder>();
            rebuilder.Watch(this);
            kinds_ = &rebuilder.kinds();
            // Set only once Watch has been called. Without a Runtime it stays false, and the next
            // OnEnable tries again.
            watched_ = true;
        }
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (watched_) {
        if (auto* lr = LayoutRebuilder::Find()) lr->Unwatch(this);
        watched_ = false;
        // The cache belongs to the rebuilder, so the pointer is dropped together with the
        // registration.
        kinds_ = nullptr;
    }
    // The parent's layout loses this element's sizes.
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list holds plain pointers in sibling order, valid only while those children exist; that
    // is why it is rebuilt for each pass.
    rectChildren_.clear();
    GameObject* go = gameObject();
    if (!go) return;
    LayoutKinds* k = kinds();
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* child = go->GetChildObject(i);
        if (!child->activeInHierarchy()) continue;
        RectTransform* rt = child->rectTransform();
        if (!rt || LayoutUtility::IgnoresLayout(*child, k)) continue;
        rectChildren_.push_back(rt);
    }
}

// The pass may reach a group only as a controller (below an object that controls but is
// no layout element, such as a content size fitter): its children and their sizes are
// worked out again here, never taken from an earlier pass (children may be gone since).
void LayoutGroup::SetLayoutHorizontal() {
    // A virtual call: a derived group gathers its children and also measures them along the
    // horizontal axis.
    CalculateLayoutInputHorizontal();
    SetLayoutAlongAxis(0);
}

void LayoutGroup::SetLayoutVertical() {
    // The qualified call only gathers the children again. The virtual one would also measure the
    // horizontal axis, which is already placed.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutAlongAxis(1);
    // Taken after both axes are placed, so the sizes this group gave its children do not look like
    // outside changes next time.
    TakeSnapshot();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    // Relies on TextAnchor running in rows of three, left to right and then top to bottom: value 5
    // gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Example: width 200, padding 10 on each side and content 80 need 100, so the surplus is 100;
// centred, the start is 10 + 50 = 60. When space is short the surplus is negative, and centred
// content sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? Axis(rt->rect().size(), axis) : 0;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
           surplus * GetAlignmentOnAxis(axis);
}

// Places the child without changing its size. Both anchors go to the parent's top left corner, so
// pos counts from the left or top edge.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 ap = child.anchoredPosition();
    float size = Axis(child.sizeDelta(), axis);
    float pivot = Axis(child.pivot(), axis);
    // anchoredPosition is where the pivot sits, and y grows upward. With pos 10, size 100, pivot
    // 0.5 and scale 1 the result is 60 across and -60 down.
    SetAxis(ap, axis,
            axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor);
    child.SetAnchoredPosition(ap);
}

// As the overload above, but sets the size on this axis first. The anchors meet, so sizeDelta is
// the size; the other axis keeps its value.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sd = child.sizeDelta();
    SetAxis(sd, axis, size);
    child.SetSizeDelta(sd);
    Vector2 ap = child.anchoredPosition();
    float pivot = Axis(child.pivot(), axis);
    SetAxis(ap, axis,
            axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::TakeSnapshot() {
    GameObject* go = gameObject();
    RectTransform* rt = rectTransform();
    if (!go || !rt) return;
    LayoutKinds* k = kinds();
    snapshot_.resize(static_cast<size_t>(go->childCount()));
    // Covers inactive and ignored children too, so switching one on later shows up as a change.
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* child = go->GetChildObject(i);
        ChildSnapshot& s = snapshot_[static_cast<size_t>(i)];
        s.transform = child->transform();
        s.active = child->activeSelf();
        RectTransform* crt = child->rectTransform();
        s.sizeDelta = crt ? crt->sizeDelta() : Vector2{};
        Graphic* g = FindGraphic(*child, k);
        if (s.graphic.get() != g) s.graphic = Ref<Graphic>(g);
        // -1 stands for a child without a graphic, and LayoutInputsChanged uses the same value.
        s.graphicVersion = g ? g->dirtyVersion() : -1;
    }
    snapshotSize_ = rt->rect().size();
    snapshotValid_ = true;
}

bool LayoutGroup::LayoutInputsChanged() const {
    // Without a snapshot the answer is yes, so a newly enabled group gets laid out.
    if (!snapshotValid_) return true;
    GameObject* go = gameObject();
    RectTransform* rt = rectTransform();
    if (!go || !rt) return false;
    if (rt->rect().size() != snapshotSize_) return true;
    if (static_cast<size_t>(go->childCount()) != snapshot_.size()) return true;
    for (int i = 0; i < go->childCount(); ++i) {
        GameObject* child = go->GetChildObject(i);
        const ChildSnapshot& s = snapshot_[static_cast<size_t>(i)];
        // Children are compared by index, so a new sibling order counts as a change even when the
        // set is the same.
        if (child->transform() != s.transform || child->activeSelf() != s.active) return true;
        if (RectTransform* crt = child->rectTransform(); crt && crt->sizeDelta() != s.sizeDelta)
            return true;
        const Graphic* g = s.graphic.get();
        // If the remembered graphic has been destroyed the Ref gives null, and -1 then differs
        // from the stored version.
        if ((g ? g->dirtyVersion() : -1) != s.graphicVersion) return true;
    }
    return false;
}

// ===== HorizontalOrVerticalLayoutGroup ======================================================

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                 int axis) const {
    LayoutUtility::Sizes s;
    if (!controlSize_[axis]) {
        // A child the group does not size offers its present size as both min and preferred, so it
        // neither shrinks nor grows.
        s.min = s.preferred = Axis(child.sizeDelta(), axis);
        s.flexible = 0;
    } else {
        s = LayoutUtility::GetSizes(child, axis, kinds());
    }
    // Applies to children without size control as well: their cell grows with the surplus, and the
    // child is aligned inside it.
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Measures the gathered children on one axis and stores the totals, padding included. For children
// preferring 50 and 70 with spacing 10 and padding 20 in all, the preferred total along the row is
// 20 + 60 + 80 - 10 = 150; across the row it would be 70 + 20 = 90.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // Across the row every child has the whole inner size; along it they add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    auto& sizes = childSizes_[axis];
    sizes.clear();
    for (RectTransform* child : children) {
        LayoutUtility::Sizes s = ChildSizes(*child, axis);
        // Cached before scaling, because SetChildrenAlongAxis applies the scale itself; a scaled
        // value here would be scaled twice.
        sizes.push_back(s);
        float min = s.min, preferred = s.preferred, flexible = s.flexible;
        if (useScale_[axis]) {
            float s = Axis(child->localScale(), axis);
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after each child, so the one behind the last is taken off. An empty
    // group has none to remove.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = Axis(rt->rect().size(), axis);
    const bool controlSize = controlSize_[axis];
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // The cache matches the child list by index. When the counts differ, sizes are read from the
    // children again.
    const bool cached = childSizes_[axis].size() == children.size();
    // Reverse order changes only the walk; the index still points at the same child in the list
    // and in the size cache.
    auto index = [&](int k) { return static_cast<size_t>(reverse_ ? count - 1 - k : k); };
    auto sizesOf = [&](size_t i) {
        return cached ? childSizes_[axis][i] : ChildSizes(*children[i], axis);
    };

    if (alongOtherAxis) {
        const float innerSize =
            size - static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
        for (int k = 0; k < count; ++k) {
            RectTransform* child = children[index(k)];
            const LayoutUtility::Sizes s = sizesOf(index(k));
            const float min = s.min, preferred = s.preferred, flexible = s.flexible;
            const float scale = useScale_[axis] ? Axis(child->localScale(), axis) : 1.0f;
            // A flexible child takes the inner size; others stop at their preferred size.
            float hi = flexible > 0 ? size : preferred;
            // With inner size 100, min 20 and preferred 60 a rigid child gets 60 and a flexible
            // one 100; with inner size 10 both get 20. The inner max keeps the upper bound from
            // falling below min, which std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, hi));
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // The cell may be larger than the child: a child of 40 in a cell of 100, aligned
                // to the middle, moves 30 further in.
                float offsetInCell = (required - Axis(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0;
    const float surplus = size - GetTotalPreferredSize(axis);
    // Extra space is either shared or left empty. At size 300 and preferred total 200, flexible
    // sizes 1 and 3 give a multiplier of 25, so the children gain 25 and 75. With no flexible
    // child the row moves as a block by the alignment; padding is subtracted there because
    // GetStartOffset adds it back.
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding().horizontal()
                                                                        : padding().vertical()));
        else if (GetTotalFlexibleSize(axis) > 0)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Short of the preferred sizes, children shrink from preferred toward min together.
    float minMaxLerp = 0;
    // The test avoids a division by zero. With size 150, total min 100 and total preferred 200 the
    // factor is 0.5, so a child with min 20 and preferred 60 gets 40. Below the total min it stays
    // at 0, and the children run past the edge.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int k = 0; k < count; ++k) {
        RectTransform* child = children[index(k)];
        const LayoutUtility::Sizes s = sizesOf(index(k));
        const float min = s.min, preferred = s.preferred, flexible = s.flexible;
        const float scale = useScale_[axis] ? Axis(child->localScale(), axis) : 1.0f;
        float childSize =
            Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            // The child keeps its size and is aligned inside its cell; the next position still
            // advances by the whole cell.
            float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        // Cell sizes are unscaled, so the step uses the scaled size, as the totals from
        // CalcAlongAxis do.
        pos += childSize * scale + spacing_;
    }
}

}  // namespace eng::ui
