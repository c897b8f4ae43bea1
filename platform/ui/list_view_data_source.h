#pragma once
// IListViewDataSource: what a ListView asks of its owner. It may be any object; when it is
// an engine object (a component) the list stops using it once it is destroyed.
namespace eng::ui {

class ListView;
class ListViewCell;

class IListViewDataSource {
  public:
    virtual ~IListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& list) = 0;
    // Size of the cell along the scroll axis.
    virtual float GetCellViewSize(ListView& list, int dataIndex) = 0;
    // The cell to show dataIndex, filled: normally list.GetCellView(template) and then
    // the cell's own set-up. cellIndex is the slot (differs from dataIndex in loop mode).
    virtual ListViewCell* GetCellView(ListView& list, int dataIndex, int cellIndex) = 0;
};

}  // namespace eng::ui
