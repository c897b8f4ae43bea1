#pragma once
// pnl_sample: the sample panel of the panel stack ("Panel/pnl_sample"); it has no fields
// and no behaviour of its own.
#include "foundation/ui/base_panel.h"

namespace Brevik::Core::Panel {

class pnl_sample : public BasePanelContents {
  public:
    pnl_sample() = default;
    pnl_sample(const pnl_sample&) = default;
};

}  // namespace Brevik::Core::Panel
