#pragma once
// CarouselCell: base of a Carousel's cells (recycled ListView cells). The carousel hands
// each cell its shared context and item; a tap on the cell goes to the context's
// OnCellClicked. Cells are clones of a hidden template: SetupContext activates them.
#include "foundation/ui/scroll_view_context.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/list_view_cell.h"

namespace Brevik::Common {

template <class TItem, class TContext = ScrollViewContext<TItem>>
class CarouselCell : public eng::ui::ListViewCell, public eng::ui::IPointerClickHandler {
  public:
    using Item = TItem;
    using ContextType = TContext;

    CarouselCell() = default;
    // A copy shares no context until the carousel sets one up.
    CarouselCell(const CarouselCell& other) : eng::ui::ListViewCell(other) {}

    virtual void SetupContext(TContext* context) {
        context_ = context;
        gameObject()->SetActive(true);
    }
    // Shows the item; called whenever the cell is (re)used for an index.
    virtual void UpdateContent(const TItem& item) = 0;

    void OnPointerClick(eng::ui::PointerEventData&) override {
        if (context_ && context_->OnCellClicked) context_->OnCellClicked(this);
    }

  protected:
    TContext* Context() const { return context_; }

  private:
    TContext* context_ = nullptr;
};

}  // namespace Brevik::Common
