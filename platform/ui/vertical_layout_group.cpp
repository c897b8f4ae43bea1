/*
 * Computes layout input with CalcAlongAxis, passing true for both axes; the horizontal pass runs
 * LayoutGroup's own first.
 */
#include "platform/ui/vertical_layout_group.h"

namespace eng::ui {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}

}  // namespace eng::ui
