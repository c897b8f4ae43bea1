#pragma once
// ScrollViewContext: the state a Carousel shares with its cells. SelectedIndex starts at
// -1; setting a different value stores it and then calls OnSelectedIndexChanged with it,
// setting the same value does nothing.
#include <functional>

namespace eng::ui {
class ListViewCell;
}

namespace Brevik::Common {

template <class TItem>
class ScrollViewContext {
  public:
    using Item = TItem;

    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index) {
        if (index == selectedIndex_) return;
        selectedIndex_ = index;
        if (OnSelectedIndexChanged) OnSelectedIndexChanged(index);
    }

    std::function<void(eng::ui::ListViewCell*)> OnCellClicked;
    std::function<void(int)> OnSelectedIndexChanged;

  private:
    int selectedIndex_ = -1;
};

}  // namespace Brevik::Common
