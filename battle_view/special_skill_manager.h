#pragma once
// SpecialSkillManager: the special-skill buttons under their root: "btn_frozen" (FROZEN,
// cool-down FROZEN_CT), "btn_recovery_heal" (RECOVERY_HEAL, RECOVERY_HP_CT) and
// "btn_tornado" (TORNADO, TORNADO_CT), the cool-downs being the player's upgrade values in
// seconds. Each is shown once the player's level unlocks it; a valid press asks the side
// to carry the skill out. "btn_mainframe" is drawn bright while the frozen button is ready
// and greyed at half alpha otherwise. Presses after the battle's end do nothing.
#include <functional>
#include <vector>

#include "battle/battle_define.h"
#include "battle_view/go_special_skill_button.h"
#include "data/game_define.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class Transform;
}
namespace eng::ui {
class CanvasGroup;
class UIShaderEffect;
}  // namespace eng::ui

namespace Brevik {

class BattleSideController;

class SpecialSkillManager : public eng::MonoBehaviour {
  public:
    using SpecialSkillType = GameDefine::PlayerSkillKind;
    // The cool-down of a skill (seconds); the player's upgrade values by default.
    using CoolTimeSource = std::function<float(GameDefine::PlayerUpgradeKind)>;

    void Init(eng::Transform* root, BattleSideController* side, CoolTimeSource coolTimes = {});
    void UpdateInfo();
    void Play();
    void Stop();
    void ForcePause(bool paused);
    void OnSkillUsed(SpecialSkillType type);

    GoSpecialSkillButton* frozen() const { return frozen_.get(); }
    GoSpecialSkillButton* heal() const { return heal_.get(); }
    GoSpecialSkillButton* tornado() const { return tornado_.get(); }
    GoSpecialSkillButton* herosummon() const { return herosummon_.get(); }
    void SetHerosummon(GoSpecialSkillButton* button) { herosummon_ = button; }
    GoSpecialSkillButton* summon_speed() const { return nullptr; }
    const std::vector<eng::Ref<GoSpecialSkillButton>>& buttons() const { return buttons_; }
    GoSpecialSkillButton* Find(SpecialSkillType type) const;

    void Update() override;

  private:
    eng::Ref<eng::Transform> root_;
    BattleSideController* side_ = nullptr;
    eng::Ref<GoSpecialSkillButton> frozen_;
    eng::Ref<GoSpecialSkillButton> heal_;
    eng::Ref<GoSpecialSkillButton> tornado_;
    eng::Ref<GoSpecialSkillButton> herosummon_;
    std::vector<eng::Ref<GoSpecialSkillButton>> buttons_;
    eng::Ref<eng::ui::UIShaderEffect> mainframeEffect_;
    eng::Ref<eng::ui::CanvasGroup> mainframeGroup_;
    bool watchMainframe_ = false;
};

}  // namespace Brevik
