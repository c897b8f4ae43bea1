#pragma once
// Layout controllers and the base of the layout groups. A group places its layout
// children: the child RectTransforms that are active and do not ignore layout, in
// sibling order. Placing a child sets its anchors to the parent's top-left corner and its
// anchoredPosition and sizeDelta along the axis (positions are measured from the top-left
// inside the padding, y downward). As a layout element a group reports the totals its
// children need (priority 0). Every setter that changes something marks the layout.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/text_generator.h"

namespace eng::ui {

class Graphic;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controls its own rectangle (runs before the groups on the same object).
class ILayoutSelfController : public ILayoutController {};
// Controls its children's rectangles.
class ILayoutGroup : public ILayoutController {};

class LayoutGroup : public Behaviour,
                    public ILayoutElement,
                    public ILayoutGroup,
                    public ILayoutWatched {
  public:
    ~LayoutGroup() override;

    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    // Layout element: the totals from the last input calculation.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int layoutPriority() const override { return 0; }

    void SetLayoutHorizontal() final;
    void SetLayoutVertical() final;

    // The children laid out by the last input calculation.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    RectTransform* rectTransform() const;
    // Marks this group's layout root for rebuild.
    void SetDirty();

    bool LayoutInputsChanged() const override;
    RectTransform* layoutRect() const override { return rectTransform(); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    LayoutGroup() = default;
    // Copies the settings; layout state starts fresh.
    LayoutGroup(const LayoutGroup& other);

    virtual void SetLayoutAlongAxis(int axis) = 0;

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Offset of content of this size (without padding) placed by the child alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: where the child alignment puts content along the axis.
    float GetAlignmentOnAxis(int axis) const;
    // Places the child at pos from the top-left along the axis, keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1);
    // Places and sizes the child along the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                  float scaleFactor);

    // The Runtime's kind cache (for LayoutUtility), or null.
    LayoutKinds* kinds() const { return kinds_ ? kinds_ : LayoutKinds::Current(); }

    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

  private:
    void TakeSnapshot();

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};

    // What the children looked like after the last layout, for LayoutInputsChanged.
    struct ChildSnapshot {
        const Transform* transform = nullptr;
        bool active = false;
        Vector2 sizeDelta;
        Ref<Graphic> graphic;
        int graphicVersion = -1;
    };
    std::vector<ChildSnapshot> snapshot_;
    Vector2 snapshotSize_;
    bool snapshotValid_ = false;
    bool watched_ = false;
    LayoutKinds* kinds_ = nullptr;
};

// Shared work of the horizontal and vertical groups: children in a row along one axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void SetSpacing(float v) { SetProperty(spacing_, v); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool v) { SetProperty(forceExpand_[0], v); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool v) { SetProperty(forceExpand_[1], v); }
    bool childControlWidth() const { return controlSize_[0]; }
    void SetChildControlWidth(bool v) { SetProperty(controlSize_[0], v); }
    bool childControlHeight() const { return controlSize_[1]; }
    void SetChildControlHeight(bool v) { SetProperty(controlSize_[1], v); }
    bool childScaleWidth() const { return useScale_[0]; }
    void SetChildScaleWidth(bool v) { SetProperty(useScale_[0], v); }
    bool childScaleHeight() const { return useScale_[1]; }
    void SetChildScaleHeight(bool v) { SetProperty(useScale_[1], v); }
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v) { SetProperty(reverse_, v); }

  protected:
    HorizontalOrVerticalLayoutGroup() = default;
    // Copies the settings; the cached child sizes start empty.
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& o)
        : LayoutGroup(o),
          spacing_(o.spacing_),
          forceExpand_{o.forceExpand_[0], o.forceExpand_[1]},
          controlSize_{o.controlSize_[0], o.controlSize_[1]},
          useScale_{o.useScale_[0], o.useScale_[1]},
          reverse_(o.reverse_) {}

    // Totals along `axis` for children laid in a row along the vertical axis or not.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    LayoutUtility::Sizes ChildSizes(const RectTransform& child, int axis) const;

    float spacing_ = 0;
    bool forceExpand_[2] = {true, true};
    bool controlSize_[2] = {true, true};
    bool useScale_[2] = {false, false};
    bool reverse_ = false;
    // Child sizes from the input calculation, reused to place the children.
    std::vector<LayoutUtility::Sizes> childSizes_[2];
};

}  // namespace eng::ui
