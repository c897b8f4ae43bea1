#pragma once
// HorizontalLayoutGroup: lays its layout children out left to right (right to left with
// reverseArrangement), separated by spacing inside the padding. Along the row, children
// get their preferred sizes (shrunk toward min sizes when short of space) plus a share of
// the surplus by flexible size; child force expand counts every child as at least 1
// flexible. Across, a child with control of its size fills the inner height when flexible,
// else takes its preferred height. Without control of the child size a child keeps its
// own size and is only placed. The child alignment places what does not fill the space.
#include "platform/ui/layout_group.h"

namespace eng::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;

  protected:
    void SetLayoutAlongAxis(int axis) override { SetChildrenAlongAxis(axis, false); }
};

}  // namespace eng::ui
