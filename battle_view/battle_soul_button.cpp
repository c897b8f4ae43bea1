/*
 * Shows the price and level of the soul upgrade and turns button presses into a click stream.
 * SetData binds the child widgets, adds the pulse and grey components if the object lacks them,
 * and follows the level stream of the gauge's soul system. On, Off and Max record a state and pass
 * its three flags to Apply, which drives those components, so they need SetData to have run first
 * for the full look. A level change refreshes only the texts, not the state.
 */
#include "battle_view/battle_soul_button.h"

#include "battle/battle_soul_gauge.h"
#include "battle/soul_system.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/util/image_scale_fade_loop_animation.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_shader_effect.h"

namespace Brevik {

using eng::reflect::Bind;
using GameDefine::TextKey;

void BattleSoulButton::Reflect(eng::reflect::TypeBuilder<BattleSoulButton>& t) {
    t.Field("costText", &BattleSoulButton::costText, Bind("costText", true, false))
        .Field("lvText", &BattleSoulButton::lvText, Bind("lvText", true, false))
        .Field("icon", &BattleSoulButton::icon, Bind("icon", true, false));
}

void BattleSoulButton::RegisterType() {
    eng::reflect::Registry::Register<BattleSoulButton>("BattleSoulButton");
}

void BattleSoulButton::Awake() {
    Hook();
}

// Runs from Awake and again from SetData, so whichever comes first attaches the listener. hooked_
// is set only once a Button is found: a call without one leaves the next call free to try again,
// and a repeated call can't make one press count twice.
void BattleSoulButton::Hook() {
    if (hooked_) return;
    auto* button = GetComponent<eng::ui::Button>();
    if (!button) return;
    hooked_ = true;
    button_ = button;
    eng::Ref<BattleSoulButton> self(this);
    button->onClick().AddListener([self] {
        if (auto* b = self.get()) b->Click();
    });
}

void BattleSoulButton::SetData(BattleSoulGauge* gauge) {
    Hook();
    gauge_ = gauge;
    Util::UiBinder::BindComponents(*this);
    loop_ = GetComponent<Util::ImageScaleFadeLoopAnimation>();
    if (!loop_) loop_ = gameObject()->AddComponent<Util::ImageScaleFadeLoopAnimation>();
    // Needs icon, which the binder call above fills in.
    if (auto* l = loop_.get()) l->Init(icon.get(), 1.5f);
    grey_ = GetComponent<eng::ui::UIShaderEffect>();
    if (!grey_) grey_ = gameObject()->AddComponent<eng::ui::UIShaderEffect>();
    // Dropped before the early return, so a null gauge, or one without a soul system, doesn't
    // leave the button following the previous gauge.
    levelSubscription_ = {};
    SoulSystem* soul = gauge ? gauge->GetSoulSystem() : nullptr;
    if (!soul) return;
    ShowLevel(soul->GetLevel(), soul->GetLevelUpCost());
    eng::Ref<BattleSoulButton> self(this);
    // self is checked on delivery, but soul is held as a plain pointer and must stay alive as long
    // as this subscription can deliver.
    levelSubscription_ = soul->GetLevelObservable().Subscribe([self, soul](int level) {
        if (auto* b = self.get()) b->ShowLevel(level, soul->GetLevelUpCost());
    });
}

void BattleSoulButton::ShowLevel(int level, int cost) {
    Util::UiUtil::SetText(costText.get(), std::to_string(cost));
    Util::UiUtil::SetText(lvText.get(), TextKey::SOUL_LEVEL_TEXT_FORMAT, level);
}

void BattleSoulButton::Apply(bool interactable, bool pulse, bool grey) {
    if (auto* b = button_.get()) b->SetInteractable(interactable);
    if (auto* l = loop_.get()) {
        // IsOn is asked first, so calling On again during a pulse doesn't restart the loop.
        if (pulse && !l->IsOn()) l->On();
        if (!pulse && l->IsOn()) l->Off();
    }
    if (auto* g = grey_.get()) g->SetEnabled(grey);
}

void BattleSoulButton::On() {
    state_ = State::On;
    Apply(true, true, false);
}

void BattleSoulButton::Off() {
    state_ = State::Off;
    Apply(false, false, true);
}

void BattleSoulButton::Max() {
    state_ = State::Max;
    Apply(false, false, false);
}

// Asks the component rather than state_, so it is false before SetData even if On was called.
bool BattleSoulButton::IsPulsing() const {
    return loop_ && loop_->IsOn();
}

bool BattleSoulButton::IsGreyedOut() const {
    return grey_ && grey_->enabled();
}

std::string BattleSoulButton::CostText() const {
    return costText ? costText->text() : std::string();
}

std::string BattleSoulButton::LevelText() const {
    return lvText ? lvText->text() : std::string();
}

}  // namespace Brevik
