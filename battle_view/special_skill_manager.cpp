/*
 * Binds the skill buttons found under a root to one battle side. Init fills buttons_, which the
 * later calls walk, and hands each button two callbacks: a guard asked about presses and a handler
 * that leads through OnSkillUsed to the side's DoAction. Update separately polls the frozen button
 * and mirrors its state onto the main frame. Init has to run first, since buttons_ is empty until
 * then.
 */
#include "battle_view/special_skill_manager.h"

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle_view/go_special_skill_button.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_shader_effect.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

using GameDefine::PlayerUpgradeKind;

void SpecialSkillManager::Init(eng::Transform* root, BattleSideController* side,
                               CoolTimeSource coolTimes) {
    root_ = root;
    side_ = side;
    // A repeated Init stops the earlier buttons while buttons_ still refers to them; after the
    // clear they could no longer be reached from here.
    for (auto& b : buttons_)
        if (auto* button = b.get()) button->Stop();
    buttons_.clear();
    frozen_ = heal_ = tornado_ = nullptr;
    watchMainframe_ = false;
    if (!root) return;
    if (!coolTimes)
        coolTimes = [](PlayerUpgradeKind kind) {
            return GameContext::UserDataManager().GetUserData().GetPlayerUpgradeValue(kind);
        };
    const float startRate = GameContext::MasterDatabase().GetCommonFloat(
        GameDefine::CommonValueKey::SPECIAL_SKILL_START_COOLTIME_RATE, 0.5f);
    struct Slot {
        const char* name;
        SpecialSkillType type;
        PlayerUpgradeKind coolTime;
        // Points at the member the loop fills, so the named getters and buttons_ refer to the same
        // component.
        eng::Ref<GoSpecialSkillButton>* keep;
    };
    const Slot slots[] = {
        {"btn_frozen", SpecialSkillType::FROZEN, PlayerUpgradeKind::FROZEN_CT, &frozen_},
        {"btn_recovery_heal", SpecialSkillType::RECOVERY_HEAL, PlayerUpgradeKind::RECOVERY_HP_CT,
         &heal_},
        {"btn_tornado", SpecialSkillType::TORNADO, PlayerUpgradeKind::TORNADO_CT, &tornado_},
    };
    eng::Ref<SpecialSkillManager> self(this);
    for (const Slot& slot : slots) {
        eng::Transform* t = root->Find(slot.name);
        // A layout without this child leaves its named reference null, and the other slots are
        // still set up.
        if (!t) continue;
        auto* button = t->gameObject()->GetComponent<GoSpecialSkillButton>();
        if (!button) button = t->gameObject()->AddComponent<GoSpecialSkillButton>();
        // The cool-down is read once here and passed as a number, so a later upgrade reaches the
        // button only through another Init; UpdateInfo changes visibility alone.
        button->Init(
            slot.type, 1.0f, coolTimes(slot.coolTime),
            [self](SpecialSkillType type) {
                if (auto* m = self.get()) m->OnSkillUsed(type);
            },
            false, startRate);
        // True blocks the press: with no manager, no side or a finished battle, nothing is carried
        // out.
        button->SetPressGuard([self] {
            auto* m = self.get();
            BattleSideController* s = m ? m->side_ : nullptr;
            return s == nullptr || s->Battle().isGameEnd();
        });
        *slot.keep = button;
        buttons_.emplace_back(button);
    }
    UpdateInfo();
    if (frozen_) {
        if (eng::Transform* frame = root->Find("btn_mainframe")) {
            mainframeEffect_ = frame->gameObject()->GetComponent<eng::ui::UIShaderEffect>();
            mainframeGroup_ = frame->gameObject()->GetComponent<eng::ui::CanvasGroup>();
        }
        watchMainframe_ = true;
    }
}

void SpecialSkillManager::UpdateInfo() {
    auto& users = GameContext::UserDataManager();
    for (auto& b : buttons_)
        if (auto* button = b.get())
            button->gameObject()->SetActive(users.IsSpecialSkillUnlocked(button->type()));
}

// A button given to SetHerosummon is not added to buttons_, so this loop and the ones in Stop,
// ForcePause and Find pass it by.
void SpecialSkillManager::Play() {
    for (auto& b : buttons_)
        if (auto* button = b.get()) button->Play();
}

void SpecialSkillManager::Stop() {
    for (auto& b : buttons_)
        if (auto* button = b.get()) button->Stop();
    StopAllCoroutines();
}

void SpecialSkillManager::ForcePause(bool paused) {
    for (auto& b : buttons_)
        if (auto* button = b.get()) button->ForcePause(paused);
}

void SpecialSkillManager::OnSkillUsed(SpecialSkillType type) {
    if (side_) side_->DoAction(type);
}

GoSpecialSkillButton* SpecialSkillManager::Find(SpecialSkillType type) const {
    for (const auto& b : buttons_)
        if (auto* button = b.get(); button && button->type() == type) return button;
    return nullptr;
}

void SpecialSkillManager::Update() {
    if (!watchMainframe_) return;
    // A frozen button that is gone counts as not ready, which leaves the effect enabled and alpha
    // at 0.5.
    GoSpecialSkillButton* f = frozen_.get();
    const bool on = f && f->IsOn();
    if (auto* effect = mainframeEffect_.get()) effect->SetEnabled(!on);
    if (auto* group = mainframeGroup_.get()) group->SetAlpha(on ? 1.0f : 0.5f);
}

}  // namespace Brevik
