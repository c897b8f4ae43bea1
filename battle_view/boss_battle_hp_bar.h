#pragma once
// BossBattleHpBar: the battle screen's boss HP bar, bound to one actor: its fill follows the
// actor's HP rate each frame; an actor that is gone empties the bar.
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::ui {
class Image;
}

namespace Brevik {

class GoMonster;

class BossBattleHpBar : public eng::MonoBehaviour {
  public:
    void SetData(GoMonster* monster, eng::ui::Image* fill = nullptr);
    float Rate() const { return rate_; }
    void Update() override;

  private:
    eng::Ref<GoMonster> monster_;
    eng::Ref<eng::ui::Image> fill_;
    float rate_ = 0.0f;
};

}  // namespace Brevik
