/*
 * Switches a pair of views so that one shows while the other hides.
 */
#include "foundation/ui/toggle_indicator_item.h"

namespace Brevik::Common::View {

void ToggleIndicatorItem::UpdateView(bool isOn) {
    if (activeView_) activeView_->SetActive(isOn);
    if (inactiveView_) inactiveView_->SetActive(!isOn);
}

}  // namespace Brevik::Common::View
