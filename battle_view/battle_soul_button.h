#pragma once
// BattleSoulButton: the soul level-up button of the battle screen. SetData shows the next
// level's cost and the level ("costText", "lvText", both children) and follows the soul
// system's level stream; the pulse loop runs on "icon". States: On (affordable: interactable,
// pulsing, not greyed), Off (not interactable, still, greyed), Max (not interactable, still,
// not greyed). Presses reach OnClick (the Button on the object, or Click()).
#include <string>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"

namespace eng::ui {
class Button;
class Image;
class Text;
class UIShaderEffect;
}  // namespace eng::ui

namespace Brevik {

class BattleSoulGauge;
namespace Util {
class ImageScaleFadeLoopAnimation;
}

class BattleSoulButton final : public eng::MonoBehaviour {
  public:
    enum class State { Off, On, Max };

    BattleSoulButton() = default;
    // A copy starts unbound, with no subscription.
    BattleSoulButton(const BattleSoulButton& other) : eng::MonoBehaviour(other) {}

    static void Reflect(eng::reflect::TypeBuilder<BattleSoulButton>& t);
    static void RegisterType();

    void Awake() override;
    void SetData(BattleSoulGauge* gauge);
    BattleSoulGauge* gauge() const { return gauge_; }
    eng::rx::Observable<eng::rx::Unit> OnClick() { return clicks_; }
    void Click() { clicks_.OnNext(eng::rx::Unit{}); }

    void On();
    void Off();
    void Max();
    State state() const { return state_; }
    bool IsPulsing() const;
    bool IsGreyedOut() const;
    std::string CostText() const;
    std::string LevelText() const;

  private:
    void Hook();
    void Apply(bool interactable, bool pulse, bool grey);
    void ShowLevel(int level, int cost);

    eng::Ref<eng::ui::Text> costText;
    eng::Ref<eng::ui::Text> lvText;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Button> button_;
    eng::Ref<Util::ImageScaleFadeLoopAnimation> loop_;
    eng::Ref<eng::ui::UIShaderEffect> grey_;
    BattleSoulGauge* gauge_ = nullptr;
    eng::rx::Subject<eng::rx::Unit> clicks_;
    eng::rx::Subscription levelSubscription_;
    State state_ = State::Off;
    bool hooked_ = false;
};

}  // namespace Brevik
