/*
 * Finds a cell's rectangle through its game object, null without one.
 */
#include "platform/ui/list_view_cell.h"

#include "platform/core/game_object.h"

namespace eng::ui {

RectTransform* ListViewCell::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

}  // namespace eng::ui
