#pragma once
// ListViewCell: base of the cells of a ListView. Cells are clones of a template cell and
// are reused: a cell that scrolls out is deactivated and handed out again, to any index,
// by ListView::GetCellView for a template with the same cellIdentifier. The list sets the
// indices and the rectangle; the data source fills the content. Derived cells must be
// copyable (they are cloned with Object::Instantiate).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"

namespace eng::ui {

class ListView;

class ListViewCell : public Behaviour {
  public:
    ListViewCell() = default;
    // Copies the identifier; a copy is not in any list (a copy of a list's cell, made with
    // a copy of the whole list, joins the copied list's pool).
    ListViewCell(const ListViewCell& other)
        : Behaviour(other), cellIdentifier_(other.cellIdentifier_), pooled_(other.pooled_) {}

    // Cells are reused only for templates with the same identifier.
    const std::string& cellIdentifier() const { return cellIdentifier_; }
    void SetCellIdentifier(std::string id) { cellIdentifier_ = std::move(id); }

    // The data item shown (-1 while recycled).
    int dataIndex() const { return dataIndex_; }
    // The slot in the list (in loop mode the list holds the data several times over).
    int cellIndex() const { return cellIndex_; }
    // Shown by a list now.
    bool inUse() const { return inUse_; }
    ListView* listView() const { return list_.get(); }
    RectTransform* rectTransform() const;

    // Draw the current content again (ListView::RefreshActiveCellViews).
    virtual void RefreshCellView() {}
    // Where the cell's centre is in the viewport along the scroll axis: 0 at the top (or
    // left) edge, 1 at the bottom (or right) edge; called while shown, as it moves.
    virtual void UpdatePosition(float /*viewportPosition*/) {}

  private:
    friend class ListView;
    std::string cellIdentifier_ = "Cell";
    int dataIndex_ = -1;
    int cellIndex_ = -1;
    bool inUse_ = false;
    bool pooled_ = false;  // made by a list (templates are not)
    Ref<ListView> list_;
};

}  // namespace eng::ui
