#pragma once
// VerticalLayoutGroup: lays its layout children out top to bottom (bottom to top with
// reverseArrangement); the same rules as HorizontalLayoutGroup with the axes swapped.
#include "platform/ui/layout_group.h"

namespace eng::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;

  protected:
    void SetLayoutAlongAxis(int axis) override { SetChildrenAlongAxis(axis, true); }
};

}  // namespace eng::ui
