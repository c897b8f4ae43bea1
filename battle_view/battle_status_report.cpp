/*
 * Turns the HP totals of two monster managers into a slider position. Init registers a listener on
 * each manager given; a count change stores the count and calls Refresh, which reads both totals
 * afresh and tweens the bar to Target. Reset centres the bar and starts EnableRoutine, which holds
 * moves back through enabled_ and then shrinks margin_ frame by frame.
 */
#include "battle_view/battle_status_report.h"

#include <algorithm>

#include "battle/monster_manager.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/slider.h"

namespace Brevik {

void BattleStatusReport::RegisterType() {
    eng::reflect::Registry::Register<BattleStatusReport>("BattleStatusReport");
}

eng::ui::Slider* BattleStatusReport::Bar() {
    if (!slider_) {
        slider_ = GetComponent<eng::ui::Slider>();
        if (!slider_) slider_ = gameObject()->AddComponent<eng::ui::Slider>();
    }
    return slider_.get();
}

float BattleStatusReport::Value() const {
    return slider_ ? slider_->value() : 0.5f;
}

void BattleStatusReport::Init(MonsterManager* player, MonsterManager* enemy) {
    player_ = player;
    enemy_ = enemy;
    MonsterManager* managers[2] = {player, enemy};
    eng::Ref<BattleStatusReport> self(this);
    for (int side = 0; side < 2; ++side) {
        if (!managers[side]) continue;
        managers[side]->AddCountChangedListener([self, side](int count) {
            if (auto* r = self.get()) {
                r->counts_[side] = count;
                r->Refresh();
            }
        });
    }
    Reset();
}

void BattleStatusReport::Reset() {
    // The earlier routine has to end first, or it could set enabled_ during the new waiting time
    // and write margin_ alongside the new routine.
    StopAllCoroutines();
    if (move_) move_.Kill();
    move_ = {};
    if (auto* bar = Bar()) bar->SetValue(0.5f);
    if (gameObject()->activeInHierarchy())
        StartCoroutine(EnableRoutine(eng::Ref<BattleStatusReport>(this)));
}

eng::Routine BattleStatusReport::EnableRoutine(eng::Ref<BattleStatusReport> self) {
    self->enabled_ = false;
    co_await eng::WaitForSeconds(6.0f);
    if (!self) co_return;
    self->enabled_ = true;
    float elapsed = 0.0f;
    for (;;) {
        // After 60 s this gives 0.4 - 0.4 * 0.5 = 0.2, so the bar may move between 0.2 and 0.8.
        self->margin_ = std::max(0.0f, 0.4f - 0.4f * (elapsed / 120.0f));
        if (elapsed > 120.0f) break;
        co_await eng::NextFrame();
        if (!self) co_return;
        elapsed += eng::Runtime::Current()->time().deltaTime();
    }
    self->margin_ = 0.0f;
}

// The lead comes from the weaker side's share of the stronger: 100 against 50 gives 0.5 + 0.5 *
// 0.5 = 0.75, while 50 against 200 gives 0.125, which a margin of 0.2 lifts to 0.2. The margin
// must not exceed 0.5, or the clamp's bounds would cross.
float BattleStatusReport::Target(long long a, long long b, float margin) {
    // Also keeps zero out of the divisions below. Two sides without HP end here as well.
    if (b <= 0) return 1.0f - margin;
    float target;
    if (b < a)
        target = 0.5f + 0.5f * (1.0f - static_cast<float>(b) / static_cast<float>(a));
    else
        target = 0.5f - 0.5f * (1.0f - static_cast<float>(a) / static_cast<float>(b));
    return std::clamp(target, margin, 1.0f - margin);
}

void BattleStatusReport::Refresh() {
    // Changes that arrive while disabled are not made up for later; the bar waits for the next
    // count change.
    if (!enabled_) return;
    if (move_) move_.Kill();
    move_ = {};
    auto* bar = Bar();
    if (!bar) return;
    const long long a = player_ ? player_->GetTotalMonsterHp() : 0;
    const long long b = enemy_ ? enemy_->GetTotalMonsterHp() : 0;
    move_ = eng::tween::DOValue(*bar, Target(a, b, margin_), 1.0f);
}

}  // namespace Brevik
