#pragma once
// ToggleIndicator: copies of a ToggleIndicatorItem under this object, each showing its
// active or inactive view. At start the list holds the active items found on the object
// and below it, in hierarchy order; Initialize(count) adds copies of the base item until
// there are count and shows the first count; an index outside the list shows every item
// inactive.
#include <vector>

#include "foundation/ui/indicator_base.h"
#include "foundation/ui/toggle_indicator_item.h"
#include "platform/core/ref.h"

namespace Brevik::Common::View {

class ToggleIndicator : public IndicatorBase {
  public:
    ToggleIndicator() = default;
    ToggleIndicator(const ToggleIndicator& other)
        : IndicatorBase(other), baseTip_(other.baseTip_) {}

    void SetBaseTip(ToggleIndicatorItem* tip) { baseTip_ = tip; }
    void SetSelectedIndex(int index) override;
    void Initialize(int count) override;
    int itemCount() const { return static_cast<int>(items_.size()); }
    ToggleIndicatorItem* item(int index) const { return items_.at(index).get(); }

    void Awake() override;
    void OnAfterClone(const eng::CloneContext& ctx) override { baseTip_ = ctx.Map(baseTip_); }

  private:
    eng::Ref<ToggleIndicatorItem> baseTip_;
    std::vector<eng::Ref<ToggleIndicatorItem>> items_;
    bool collected_ = false;
};

}  // namespace Brevik::Common::View
