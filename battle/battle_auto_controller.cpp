/*
 * Plays the local side automatically: a coroutine wakes every kStepSeconds and lets Step summon
 * the current target or raise the soul level. Init has to run before On, because the routine ends
 * at once without a side or with an empty rotation. The target and the rotation index carry the
 * progress from step to step, and the index also survives switching off and on again. The "on"
 * child's active state is the switch itself; there is no separate flag.
 */
#include "battle/battle_auto_controller.h"

#include <algorithm>

#include "data/game_context.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/owned_monster.h"

namespace Brevik {

namespace {

eng::Transform* Child(eng::Transform* root, std::string_view name) {
    return root->Find(name);
}

}  // namespace

void BattleAutoController::Bind() {
    // Init may run again for the same control; a second listener would make one click toggle twice
    // and so change nothing.
    if (bound_) return;
    bound_ = true;
    if (auto* t = Child(transform(), "button")) {
        _button = t->gameObject()->GetComponent<eng::ui::Button>();
    }
    if (auto* t = Child(transform(), "on")) _on = t->gameObject();
    if (auto* t = Child(transform(), "onOffText")) {
        _onOffText = t->gameObject()->GetComponent<eng::ui::Text>();
    }
    if (auto* t = Child(transform(), "title")) {
        _title = t->gameObject()->GetComponent<eng::ui::Text>();
    }
    if (auto* b = _button.get()) {
        // The listener holds a Ref and not a bare pointer, so a click after the control is gone
        // does nothing.
        eng::Ref<BattleAutoController> self(this);
        b->onClick().AddListener([self] {
            if (auto* c = self.get()) c->Toggle();
        });
    }
}

// Example: a team with indexes 5, 2, 9 and costs 30, 10, 20, given {9}, yields the order 9, 2, 5.
// A null list gives the order by cost alone. An index given twice enters its monster twice, which
// is then summoned twice a round.
void BattleAutoController::Init(AutoBattleSide& side, const std::vector<int>* monsterIndexes,
                                std::string title) {
    Bind();
    side_ = &side;
    rotation_.clear();
    rotationIndex_ = 0;
    const auto& team = side.GetTeam();
    const std::vector<int> none;
    const std::vector<int>& given = monsterIndexes != nullptr ? *monsterIndexes : none;
    std::vector<std::shared_ptr<OwnedMonster>> candidates;
    for (int index : given) {
        for (const auto& m : team) {
            if (m && m->GetMonsterIndex() == index) {
                candidates.push_back(m);
                break;
            }
        }
    }
    std::vector<std::shared_ptr<OwnedMonster>> rest;
    for (const auto& m : team) {
        if (m && std::find(given.begin(), given.end(), m->GetMonsterIndex()) == given.end()) {
            rest.push_back(m);
        }
    }
    std::stable_sort(rest.begin(), rest.end(),
                     [](const auto& a, const auto& b) { return a->GetCost() < b->GetCost(); });
    candidates.insert(candidates.end(), rest.begin(), rest.end());
    for (auto& m : candidates) {
        if (!side.IsCostWithinSoulMax(m->GetCost())) {
            GameContext::Log()->warn(
                "auto battle: monster index {} (cost {}) is beyond the top soul grade, left out",
                m->GetMonsterIndex(), m->GetCost());
            continue;
        }
        rotation_.push_back(std::move(m));
    }
    if (auto* t = _title.get()) t->SetText(std::move(title));
    // Also stops a routine left from an earlier Init before it can step through the new rotation
    // with its old target.
    Off();
}

bool BattleAutoController::IsOn() const {
    auto* on = _on.get();
    return on != nullptr && on->activeSelf();
}

void BattleAutoController::On() {
    if (auto* on = _on.get()) on->SetActive(true);
    if (auto* t = _onOffText.get()) t->SetText("ON");
    // Calling On twice must leave one routine; two would step the rotation at double rate.
    StopAllCoroutines();
    StartCoroutine(AutoRoutine(eng::Ref<BattleAutoController>(this)));
}

void BattleAutoController::Off() {
    if (auto* on = _on.get()) on->SetActive(false);
    if (auto* t = _onOffText.get()) t->SetText("OFF");
    StopAllCoroutines();
}

void BattleAutoController::Toggle() {
    if (clickSound_) clickSound_();
    if (IsOn()) {
        Off();
    } else {
        On();
    }
}

void BattleAutoController::Show() {
    gameObject()->SetActive(true);
}

void BattleAutoController::Hide() {
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

// First deals with the target, then, if there is none, with the soul level. A target that is
// cooling down or cannot be paid yet is kept for the next step. One costing more than the gauge
// can hold is dropped, and stays empty until a level-up is possible, so souls are saved for that
// instead of being spent on summons.
void BattleAutoController::Step() {
    const int count = static_cast<int>(rotation_.size());
    if (target_) {
        if (target_->IsSummonCoolingDown()) {
            // wait for it: the rotation does not skip a cooling monster
        } else if (side_->GetMaxSouls() < target_->GetCost()) {
            target_.reset();  // not affordable at this soul level
        } else if (side_->TrySpend(target_->GetCost())) {
            side_->SpawnMonster(target_);
            // The count is never zero here, as the routine ends on an empty rotation. With three
            // monsters, index 2 wraps to 0.
            rotationIndex_ = (rotationIndex_ + 1) % count;
            target_ = rotation_[rotationIndex_];
        }
    }
    if (!target_ && side_->CanLevelUp()) {
        side_->LevelUp();
        // If the new level still cannot hold the cost, falls back one place. With costs 10, 20,
        // 30, index 2 and a new maximum of 25, the target becomes the one costing 20. From index 0
        // the step back gives -1, which the next line returns to 0.
        if (side_->GetMaxSouls() < rotation_[rotationIndex_]->GetCost()) --rotationIndex_;
        if (rotationIndex_ < 0 || rotationIndex_ >= count) rotationIndex_ = 0;
        target_ = rotation_[rotationIndex_];
    }
}

// Static with a Ref parameter, so the coroutine can notice after a wait that its control was
// destroyed.
eng::Routine BattleAutoController::AutoRoutine(eng::Ref<BattleAutoController> self) {
    if (self->rotation_.empty() || self->side_ == nullptr) co_return;
    self->rotationIndex_ =
        std::clamp(self->rotationIndex_, 0, static_cast<int>(self->rotation_.size()) - 1);
    self->target_ = self->rotation_[self->rotationIndex_];
    for (;;) {
        co_await eng::WaitForSeconds(kStepSeconds);
        // Checked after the wait and before Step, so nothing is summoned once the battle ended
        // during the pause.
        if (!self || self->side_->IsBattleOver()) co_return;
        self->Step();
    }
}

}  // namespace Brevik
