#pragma once
// Indicator: one "active" dot and copies of one "inactive" dot, siblings under one parent
// that holds the dots only. Initialize(count) shows the first count dots (the list grows,
// never shrinks: surplus dots are hidden and kept); the selected index is the active dot's
// sibling place. Copies are made under the inactive dot's parent.
#include <vector>

#include "foundation/ui/indicator_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace Brevik::Common::View {

class Indicator : public IndicatorBase {
  public:
    Indicator() = default;
    Indicator(const Indicator& other);

    void SetDots(eng::GameObject* activeObject, eng::GameObject* inactiveObject);
    void SetSelectedIndex(int index) override;
    void Initialize(int count) override;

    int dotCount() const { return static_cast<int>(dots_.size()); }
    eng::GameObject* dot(int index) const { return dots_.at(index).get(); }

    void Awake() override;
    void OnAfterClone(const eng::CloneContext& ctx) override {
        activeObject_ = ctx.Map(activeObject_);
        inactiveObject_ = ctx.Map(inactiveObject_);
    }

  private:
    eng::Ref<eng::GameObject> activeObject_;
    eng::Ref<eng::GameObject> inactiveObject_;
    std::vector<eng::Ref<eng::GameObject>> dots_;
};

}  // namespace Brevik::Common::View
