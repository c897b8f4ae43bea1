#include "battle_view/boss_battle_hp_bar.h"

#include <algorithm>

#include "battle_view/go_monster.h"
#include "platform/ui/image.h"

namespace Brevik {

void BossBattleHpBar::SetData(GoMonster* monster, eng::ui::Image* fill) {
    monster_ = eng::Ref<GoMonster>(monster);
    if (fill) fill_ = eng::Ref<eng::ui::Image>(fill);
    Update();
}

void BossBattleHpBar::Update() {
    GoMonster* m = monster_.get();
    rate_ = m ? std::clamp(m->HpRate(), 0.0f, 1.0f) : 0.0f;
    if (fill_) fill_->SetFillAmount(rate_);
}

}  // namespace Brevik
