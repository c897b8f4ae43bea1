#pragma once
// BossBattleHpBar: the boss HP bar of a boss battle ("slider" and "icon" children, a
// CanvasGroup on its object). SetData shows it for one actor: the slider follows the actor's
// HP share (read each frame, written when it changes), the icon is the actor's monster icon,
// and the bar fades in over 0.3 s. An actor that is gone empties the bar.
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::ui {
class CanvasGroup;
class Image;
class Slider;
}  // namespace eng::ui

namespace Brevik {

class GoMonster;

class BossBattleHpBar : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<BossBattleHpBar>& t);
    static void RegisterType();

    void SetData(GoMonster* boss);
    GoMonster* boss() const { return monster_.get(); }
    float Rate() const { return rate_; }
    float SliderValue() const;
    void Update() override;

  private:
    void Show(float rate);

    eng::Ref<eng::ui::Slider> slider;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::CanvasGroup> group_;
    eng::Ref<GoMonster> monster_;
    float rate_ = 0.0f;
};

}  // namespace Brevik
