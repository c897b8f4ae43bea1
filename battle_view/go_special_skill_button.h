#pragma once
// GoSpecialSkillButton: one special-skill button. Its cool-down starts at the start rate's
// share of the full time and runs in game time only while the time scale is at least 1
// (slow motion and pauses hold it); a ready button is interactable, full and glowing (a
// copy of its icon fading and growing on real time). A press below time scale 0.5 is
// ignored; a valid one calls the on-use action and starts over from 0.
#include <functional>

#include "battle/battle_define.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

namespace Brevik {

class GoSpecialSkillButton : public eng::MonoBehaviour {
  public:
    using SpecialSkillType = GameDefine::PlayerSkillKind;
    using OnUse = std::function<void(SpecialSkillType)>;

    // `startRate` is the share of the cool-down already run at the start.
    void Init(SpecialSkillType type, float speed, float cooldown, OnUse onUse, bool manualRestart,
              float startRate = 0.5f);
    void Play();
    void Stop();
    void SkillOn();
    bool IsOn() const;
    void ForcePause(bool paused) { paused_ = paused; }
    void SetTime(float elapsed) { elapsed_ = elapsed; }
    void ForceOn() { elapsed_ = cooldown_; }
    float GetTime() const { return elapsed_; }
    SpecialSkillType type() const { return type_; }
    void SetType(SpecialSkillType type) { type_ = type; }
    // The click handler (the button's own click calls it).
    void OnClick();
    // Whether a press is refused whatever the button shows (the battle has ended).
    void SetPressGuard(std::function<bool()> refused) { refused_ = std::move(refused); }

    bool IsCounting() const { return counting_; }
    bool IsPaused() const { return paused_; }
    eng::ui::Image* fill() const { return fill_.get(); }
    eng::ui::Image* icon() const { return icon_.get(); }
    eng::GameObject* glow() const { return glow_.get(); }
    eng::ui::Button* button() const { return button_.get(); }

    void Update() override;

  private:
    void HideGlow();
    void SetFill(float v);

    eng::Ref<eng::ui::Image> fill_;
    eng::Ref<eng::ui::Image> icon_;
    eng::Ref<eng::GameObject> glow_;
    eng::Ref<eng::ui::Button> button_;
    OnUse onUse_;
    std::function<bool()> refused_;
    SpecialSkillType type_ = SpecialSkillType::FROZEN;
    float speed_ = 1.0f;
    float elapsed_ = 0.0f;
    float cooldown_ = 0.0f;
    bool manualRestart_ = false;
    bool paused_ = false;
    bool counting_ = false;
    bool hooked_ = false;
};

}  // namespace Brevik
