#pragma once
// The cell template of a list with recycled cells: an inactive copy of the object template
// at `path` under the list's owner. A missing template gives a bare cell (logged with the
// owner's name), so the list still shows its rows.
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace eng::ui {
class ListView;
class ScrollRect;
}  // namespace eng::ui

namespace Brevik::Core {

// The list view on a scroll view's object, added when it has none; null without a scroll view.
eng::ui::ListView* ListViewOn(eng::ui::ScrollRect* scroll);

eng::GameObject* LoadCellTemplate(std::string_view owner, std::string_view path,
                                  eng::GameObject& parent, eng::Vector2 bareSize = {100, 100});

// The template holding a T (added when the template has none), named `identifier` for the
// recycler; its height goes to cellSize when it has one.
template <class T>
T* MakeCellTemplate(std::string_view owner, std::string_view path, eng::GameObject& parent,
                    float& cellSize, std::string_view identifier,
                    eng::Vector2 bareSize = {100, 100}) {
    eng::GameObject* go = LoadCellTemplate(owner, path, parent, bareSize);
    if (const float h = go->rectTransform()->sizeDelta().y; h > 0) cellSize = h;
    T* cell = go->GetComponent<T>();
    if (!cell) cell = go->AddComponent<T>();
    cell->SetCellIdentifier(std::string(identifier));
    return cell;
}

}  // namespace Brevik::Core
