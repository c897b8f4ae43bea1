#pragma once
// ToggleIndicatorItem: one dot of a ToggleIndicator, showing its active or inactive view
// (either may be missing).
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Brevik::Common::View {

class ToggleIndicatorItem : public eng::Behaviour {
  public:
    ToggleIndicatorItem() = default;
    ToggleIndicatorItem(const ToggleIndicatorItem&) = default;

    void SetViews(eng::GameObject* activeView, eng::GameObject* inactiveView) {
        activeView_ = activeView;
        inactiveView_ = inactiveView;
    }
    void UpdateView(bool isOn);

    // A copy shows its own views, not the original's.
    void OnAfterClone(const eng::CloneContext& ctx) override {
        activeView_ = ctx.Map(activeView_);
        inactiveView_ = ctx.Map(inactiveView_);
    }

  private:
    eng::Ref<eng::GameObject> activeView_;
    eng::Ref<eng::GameObject> inactiveView_;
};

}  // namespace Brevik::Common::View
