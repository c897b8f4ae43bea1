/*
 * Measures the row on each axis; the horizontal call must come first, since its base step gathers
 * the children both axes read.
 */
#include "platform/ui/horizontal_layout_group.h"

namespace eng::ui {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}

}  // namespace eng::ui
