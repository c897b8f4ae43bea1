#pragma once
// GaugeView: a Gauge with a level number. UpdateGaugeAsync plays a fill with level-ups:
// once per gained level the bar fills, empties (it stays full from maxLevel on), the level
// text rises and OnLevelUp reports the level; then it eases to the target fill. The task
// waits for each change to complete, whichever change that is (a Value set from outside
// kills its tween, and the task goes on when the new change completes). When the view or
// its gauge is destroyed meanwhile, the task ends cancelled (OperationCanceledException).
#include <cstdint>

#include "foundation/ui/gauge.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/rx/subject.h"
#include "platform/task/task.h"

namespace eng::ui {
class Text;
}

namespace Brevik::Utility {

class GaugeView : public eng::Behaviour {
  public:
    GaugeView() = default;
    GaugeView(const GaugeView& other)
        : eng::Behaviour(other), gauge_(other.gauge_), levelText_(other.levelText_) {}

    void SetParts(Gauge* gauge, eng::ui::Text* levelText) {
        gauge_ = gauge;
        levelText_ = levelText;
    }
    void Initialize(unsigned level, unsigned maxLevel, float value);
    eng::Task<> UpdateGaugeAsync(unsigned targetLevel, float targetValue);

    eng::rx::Observable<unsigned> OnLevelUp() const { return levelUp_; }
    unsigned currentLevel() const { return currentLevel_; }
    unsigned maxLevel() const { return maxLevel_; }
    Gauge* gauge() const { return gauge_.get(); }
    void OnAfterClone(const eng::CloneContext& ctx) override {
        gauge_ = ctx.Map(gauge_);
        levelText_ = ctx.Map(levelText_);
    }

  private:
    static eng::Task<> Run(eng::Ref<GaugeView> self, unsigned targetLevel, float targetValue);
    void ShowLevel();

    eng::Ref<Gauge> gauge_;
    eng::Ref<eng::ui::Text> levelText_;
    eng::rx::Subject<unsigned> levelUp_;
    unsigned currentLevel_ = 0;
    unsigned maxLevel_ = 0;
};

}  // namespace Brevik::Utility
