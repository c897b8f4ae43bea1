#pragma once
// SpecialSkillManager: the three special-skill buttons of the battle screen under their
// root: "btn_frozen" (FROZEN, cool time FROZEN_CT), "btn_recovery_heal" (RECOVERY_HEAL,
// RECOVERY_HP_CT) and "btn_tornado" (TORNADO, TORNADO_CT), the cool times being the
// player's upgrade values in seconds. A ready button pressed calls the side's DoAction with
// its skill and cools down again; cool-downs run in game time between Play and Stop. A
// button missing under the root is simply not there.
#include <array>
#include <functional>

#include "battle/battle_define.h"
#include "data/game_define.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class Transform;
}
namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

namespace Brevik {

class BattleSideController;

class SpecialSkillManager : public eng::MonoBehaviour {
  public:
    struct Slot {
        const char* name;
        GameDefine::PlayerSkillKind kind;
        GameDefine::PlayerUpgradeKind coolTimeUpgrade;
        eng::Ref<eng::ui::Button> button;
        float coolTime = 0;
        float remaining = 0;
    };

    // The cool time of a skill (seconds); the player's upgrade values by default.
    using CoolTimeSource = std::function<float(GameDefine::PlayerUpgradeKind)>;
    void Init(eng::Transform* root, BattleSideController* side, CoolTimeSource coolTimes = {});
    void UpdateInfo();
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    // A press of the skill's button; false when it is cooling down or missing.
    bool Press(GameDefine::PlayerSkillKind kind);
    const Slot* GetSlot(GameDefine::PlayerSkillKind kind) const;

    void Update() override;
    void Tick(float dt);

  private:
    Slot* Find(GameDefine::PlayerSkillKind kind);

    std::array<Slot, 3> slots_{{
        {"btn_frozen",
         GameDefine::PlayerSkillKind::FROZEN,
         GameDefine::PlayerUpgradeKind::FROZEN_CT,
         {}},
        {"btn_recovery_heal",
         GameDefine::PlayerSkillKind::RECOVERY_HEAL,
         GameDefine::PlayerUpgradeKind::RECOVERY_HP_CT,
         {}},
        {"btn_tornado",
         GameDefine::PlayerSkillKind::TORNADO,
         GameDefine::PlayerUpgradeKind::TORNADO_CT,
         {}},
    }};
    BattleSideController* side_ = nullptr;
    CoolTimeSource coolTimes_;
    bool playing_ = false;
};

}  // namespace Brevik
