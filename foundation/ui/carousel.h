#pragma once
// Carousel: a paged list of items in recycled cells (eng::ui::ListView) with one item
// selected: the list snaps to the selected cell, previous and next buttons step through
// the items, an optional indicator follows the selection and an optional "empty" object
// shows when there are no items. OnSelected gives each newly selected item, OnPressed the
// item of a tapped cell (after OnSelected when the tap changed the selection).
//  - Without loop the index is clamped to the items and the buttons hide at the ends;
//    with loop it wraps and the buttons stay as the template has them.
//  - On an empty list every move (Select, SelectNextCell/PrevCell, a tap) does nothing.
//  - UpdateData with the index already selected still emits OnSelected once, with the new
//    list's item.
// The cell template (_cellBase) carries a TCell; its size along the scroll axis is each
// cell's size. Frame-loop only.
#include <functional>
#include <vector>

#include "foundation/ui/carousel_cell.h"
#include "foundation/ui/indicator_base.h"
#include "foundation/ui/scroll_view_context.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/rx/subject.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "platform/ui/list_view_data_source.h"

namespace Brevik::Common {

template <class TItem, class TCell, class TContext = ScrollViewContext<TItem>>
class Carousel : public eng::Behaviour, public eng::ui::IListViewDataSource {
  public:
    Carousel() = default;
    // Template fields are copied; the items, the context and the streams are not.
    Carousel(const Carousel& other)
        : eng::Behaviour(other),
          IsShowPrevButton(other.IsShowPrevButton),
          IsShowNextButton(other.IsShowNextButton),
          cellBase_(other.cellBase_),
          scrollDuration_(other.scrollDuration_),
          prevCellButton_(other.prevCellButton_),
          nextCellButton_(other.nextCellButton_),
          scroller_(other.scroller_),
          indicator_(other.indicator_),
          emptyMessage_(other.emptyMessage_) {}
    ~Carousel() override {
        if (scroller_ && scroller_->dataSource() == this) scroller_->SetDataSource(nullptr);
    }

    // A clone of a whole carousel points at its own parts.
    void OnAfterClone(const eng::CloneContext& ctx) override {
        cellBase_ = ctx.Map(cellBase_);
        prevCellButton_ = ctx.Map(prevCellButton_);
        nextCellButton_ = ctx.Map(nextCellButton_);
        scroller_ = ctx.Map(scroller_);
        indicator_ = ctx.Map(indicator_);
        emptyMessage_ = ctx.Map(emptyMessage_);
    }

    // ---- template fields ----
    void SetCellBase(eng::GameObject* cellBase) { cellBase_ = cellBase; }
    void SetScrollDuration(float seconds) { scrollDuration_ = seconds; }
    void SetButtons(eng::ui::Button* prev, eng::ui::Button* next) {
        prevCellButton_ = prev;
        nextCellButton_ = next;
    }
    void SetScroller(eng::ui::ListView* scroller) { scroller_ = scroller; }
    void SetIndicator(View::IndicatorBase* indicator) { indicator_ = indicator; }
    void SetEmptyMessage(eng::GameObject* empty) { emptyMessage_ = empty; }

    bool IsShowPrevButton = true;
    bool IsShowNextButton = true;

    eng::GameObject* CellPrefab() const { return cellBase_.get(); }
    eng::rx::Observable<TItem> OnSelected() const { return onSelected_; }
    eng::rx::Observable<TItem> OnPressed() const { return onPressed_; }

    void Initialize() {
        if (initialized_) return;
        initialized_ = true;
        if (prevCellButton_) prevCellButton_->onClick().AddListener([this] { SelectPrevCell(); });
        if (nextCellButton_) nextCellButton_->onClick().AddListener([this] { SelectNextCell(); });
        if (cellBase_) cellBase_->SetActive(false);
        if (scroller_) {
            scroller_->SetDataSource(this);
            scroller_->onSelectionChanged().AddListener(
                [this](int index) { OnScrollerSelectionChanged(index); });
        }
        context_.OnCellClicked = [this](eng::ui::ListViewCell* cell) { OnCellClicked(cell); };
        context_.OnSelectedIndexChanged = [this](int index) { OnSelectedIndexChanged(index); };
    }

    void UpdateData(std::vector<TItem> items, int selectIndex, bool immediate) {
        Initialize();
        items_ = std::move(items);
        const int count = Count();
        if (scroller_) scroller_->ReloadData();
        if (indicator_) indicator_->Initialize(count);
        if (emptyMessage_) emptyMessage_->SetActive(count == 0);
        if (count == 0) {
            SetShown(prevCellButton_, false);
            SetShown(nextCellButton_, false);
            return;
        }
        const int previous = context_.SelectedIndex();
        // The selection may not move even though the items did: refresh its views anyway.
        if (ScrollToIndex(selectIndex, immediate) == previous) OnSelectedIndexChanged(previous);
    }

    void Select(int index) { ScrollToIndex(index, false); }
    void SelectNextCell() { ScrollToIndex(context_.SelectedIndex() + 1, false); }
    void SelectPrevCell() { ScrollToIndex(context_.SelectedIndex() - 1, false); }

    // The selected item; null when there is none.
    const TItem* SelectedData() const {
        const int i = context_.SelectedIndex();
        return i >= 0 && i < Count() ? &items_[i] : nullptr;
    }
    // The live cell showing the selected item, or null when it is not in the pool.
    TCell* SelectedCellObject() const {
        if (!scroller_) return nullptr;
        for (const auto& live : scroller_->liveCells())
            if (live.dataIndex == context_.SelectedIndex())
                if (auto* cell = dynamic_cast<TCell*>(live.cell)) return cell;
        return nullptr;
    }
    const std::vector<TItem>& Items() const { return items_; }
    TContext& Context() { return context_; }
    int SelectedIndex() const { return context_.SelectedIndex(); }

    // ---- the list's data source ----
    int GetNumberOfCells(eng::ui::ListView&) override { return Count(); }
    float GetCellViewSize(eng::ui::ListView& list, int) override {
        auto* rect = cellBase_ ? cellBase_->rectTransform() : nullptr;
        if (!rect) return 0;
        const auto size = rect->rect().size();
        return list.scrollDirection() == eng::ui::ListView::ScrollDirection::Vertical ? size.y
                                                                                      : size.x;
    }
    eng::ui::ListViewCell* GetCellView(eng::ui::ListView& list, int dataIndex, int) override {
        auto* base = cellBase_ ? cellBase_->GetComponent<TCell>() : nullptr;
        auto* cell = dynamic_cast<TCell*>(list.GetCellView(base));
        if (!cell) return nullptr;
        cell->SetupContext(&context_);
        if (dataIndex >= 0 && dataIndex < Count()) cell->UpdateContent(items_[dataIndex]);
        return cell;
    }

  private:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Loops() const { return scroller_ && scroller_->loop(); }
    static int PositiveMod(int value, int count) {
        const int r = value % count;
        return r < 0 ? r + count : r;
    }
    static void SetShown(const eng::Ref<eng::ui::Button>& button, bool shown) {
        if (button) button->gameObject()->SetActive(shown);
    }

    // The index it settled on; -1 on an empty list (nothing moves).
    int ScrollToIndex(int index, bool immediate) {
        const int count = Count();
        if (count == 0) return -1;
        if (!Loops()) index = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
        index = PositiveMod(index, count);
        if (scroller_) scroller_->JumpToItem(index, immediate ? 0.0f : scrollDuration_);
        context_.SetSelectedIndex(index);
        if (scroller_) scroller_->RefreshActiveCellViews();
        return index;
    }

    void OnScrollerSelectionChanged(int index) {
        if (Count() == 0) return;
        context_.SetSelectedIndex(PositiveMod(index, Count()));
        if (scroller_) scroller_->RefreshActiveCellViews();
    }

    void OnCellClicked(eng::ui::ListViewCell* cell) {
        if (Count() == 0 || !cell || cell->dataIndex() < 0) return;
        ScrollToIndex(cell->dataIndex(), false);
        if (const TItem* item = SelectedData()) onPressed_.OnNext(*item);
    }

    void OnSelectedIndexChanged(int index) {
        const int count = Count();
        if (!Loops()) {
            SetShown(prevCellButton_, index > 0 && IsShowPrevButton);
            SetShown(nextCellButton_, index < count - 1 && IsShowNextButton);
        }
        if (indicator_) indicator_->SetSelectedIndex(index);
        if (index >= 0 && index < count) onSelected_.OnNext(items_[index]);
    }

    eng::Ref<eng::GameObject> cellBase_;
    float scrollDuration_ = 0.4f;
    eng::Ref<eng::ui::Button> prevCellButton_;
    eng::Ref<eng::ui::Button> nextCellButton_;
    eng::Ref<eng::ui::ListView> scroller_;
    eng::Ref<View::IndicatorBase> indicator_;
    eng::Ref<eng::GameObject> emptyMessage_;

    std::vector<TItem> items_;
    TContext context_;
    eng::rx::Subject<TItem> onSelected_;
    eng::rx::Subject<TItem> onPressed_;
    bool initialized_ = false;
};

}  // namespace Brevik::Common
