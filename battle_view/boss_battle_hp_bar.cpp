/*
 * Ties one boss actor to a slider and polls it instead of listening for damage. SetData stores the
 * actor, sets the starting rate and begins the fade; after that Update reads the HP share and
 * passes it to Show. The two share rate_, the last rate handed to the slider, which lets Show skip
 * frames with no change.
 */
#include "battle_view/boss_battle_hp_bar.h"

#include <algorithm>

#include "battle_view/go_monster.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "player/owned_monster.h"

namespace Brevik {

using eng::reflect::Bind;

void BossBattleHpBar::Reflect(eng::reflect::TypeBuilder<BossBattleHpBar>& t) {
    t.Field("slider", &BossBattleHpBar::slider, Bind("slider", true, false))
        .Field("icon", &BossBattleHpBar::icon, Bind("icon", true, false));
}

void BossBattleHpBar::RegisterType() {
    eng::reflect::Registry::Register<BossBattleHpBar>("BossBattleHpBar");
}

void BossBattleHpBar::SetData(GoMonster* boss) {
    gameObject()->SetActive(true);
    Util::UiBinder::BindComponents(*this);
    monster_ = eng::Ref<GoMonster>(boss);
    rate_ = boss ? std::clamp(boss->HpRate(), 0.0f, 1.0f) : 0.0f;
    // Written directly, since Show would return at once: rate_ already equals the new value.
    if (auto* s = slider.get()) s->SetValue(rate_);
    if (boss && boss->DataPtr() && boss->Data().GetMaster())
        GameUtil::SetMonsterIcon(icon.get(), *boss->Data().GetMaster());
    group_ = GetComponent<eng::ui::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<eng::ui::CanvasGroup>();
    // The fade runs from the current alpha, so it is zeroed first and a repeated SetData fades in
    // again.
    group_->SetAlpha(0.0f);
    eng::tween::DOFade(*group_, 1.0f, 0.3f);
}

float BossBattleHpBar::SliderValue() const {
    return slider ? slider->value() : rate_;
}

void BossBattleHpBar::Show(float rate) {
    if (rate == rate_) return;
    rate_ = rate;
    if (auto* s = slider.get()) s->SetValue(rate);
}

void BossBattleHpBar::Update() {
    GoMonster* m = monster_.get();
    Show(m ? std::clamp(m->HpRate(), 0.0f, 1.0f) : 0.0f);
}

}  // namespace Brevik
