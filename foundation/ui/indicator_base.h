#pragma once
// IndicatorBase: page dots under a carousel or pager. The owner calls Initialize with the
// page count whenever its data change and SetSelectedIndex whenever its selection changes.
#include "platform/core/behaviour.h"

namespace Brevik::Common::View {

class IndicatorBase : public eng::Behaviour {
  public:
    IndicatorBase() = default;
    IndicatorBase(const IndicatorBase&) = default;

    virtual void SetSelectedIndex(int index) = 0;
    virtual void Initialize(int count) = 0;
};

}  // namespace Brevik::Common::View
