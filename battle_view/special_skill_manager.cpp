#include "battle_view/special_skill_manager.h"

#include <algorithm>

#include "battle/battle_side_controller.h"
#include "data/game_context.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

void SpecialSkillManager::Init(eng::Transform* root, BattleSideController* side,
                               CoolTimeSource coolTimes) {
    side_ = side;
    coolTimes_ = coolTimes ? std::move(coolTimes) : [](GameDefine::PlayerUpgradeKind kind) {
        return GameContext::UserDataManager().GetUserData().GetPlayerUpgradeValue(kind);
    };
    for (auto& slot : slots_) {
        slot.button = {};
        if (root)
            if (auto* t = root->Find(slot.name))
                slot.button =
                    eng::Ref<eng::ui::Button>(t->gameObject()->GetComponent<eng::ui::Button>());
        const auto kind = slot.kind;
        eng::Ref<SpecialSkillManager> self(this);
        Util::UiUtil::SetOnClick(slot.button.get(), [self, kind] {
            if (self) self->Press(kind);
        });
        slot.remaining = 0;
    }
    UpdateInfo();
}

void SpecialSkillManager::UpdateInfo() {
    for (auto& slot : slots_) {
        slot.coolTime = std::max(0.0f, coolTimes_ ? coolTimes_(slot.coolTimeUpgrade) : 0.0f);
        if (slot.button) slot.button->SetInteractable(slot.remaining <= 0.0f);
    }
}

SpecialSkillManager::Slot* SpecialSkillManager::Find(GameDefine::PlayerSkillKind kind) {
    for (auto& slot : slots_)
        if (slot.kind == kind) return &slot;
    return nullptr;
}

const SpecialSkillManager::Slot* SpecialSkillManager::GetSlot(
    GameDefine::PlayerSkillKind kind) const {
    return const_cast<SpecialSkillManager*>(this)->Find(kind);
}

bool SpecialSkillManager::Press(GameDefine::PlayerSkillKind kind) {
    Slot* slot = Find(kind);
    if (!slot || !slot->button || slot->remaining > 0.0f || !side_) return false;
    side_->DoAction(kind);
    slot->remaining = slot->coolTime;
    if (slot->button) slot->button->SetInteractable(slot->remaining <= 0.0f);
    return true;
}

void SpecialSkillManager::Update() {
    Tick(eng::Runtime::Current()->time().deltaTime());
}

void SpecialSkillManager::Tick(float dt) {
    if (!playing_) return;
    for (auto& slot : slots_) {
        if (slot.remaining <= 0.0f) continue;
        slot.remaining = std::max(0.0f, slot.remaining - dt);
        if (slot.remaining <= 0.0f && slot.button) slot.button->SetInteractable(true);
    }
}

}  // namespace Brevik
