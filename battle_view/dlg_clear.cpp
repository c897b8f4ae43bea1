/*
 * Fills the stage-clear dialog and turns its button clicks into events. SetData, HideNextButton
 * and SetAdsEnable each call BindParts first, so they may come in any order; the first one binds
 * the children and wires the clicks. The values and shown flags are kept in fields beside the
 * widgets, so the getters answer without reading the UI.
 */
#include "battle_view/dlg_clear.h"

#include <string>

#include "foundation/ui/heart_view.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void dlg_clear::Reflect(eng::reflect::TypeBuilder<dlg_clear>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_clear::btn_close, Bind("btn_close", true, false))
        .Field("restart_cost", &dlg_clear::restart_cost, Bind("btn_restart/restart_cost", true, false))
        .Field("next_cost", &dlg_clear::next_cost, Bind("btn_next/next_cost", true, false))
        .Field("reward_gold", &dlg_clear::reward_gold, Bind("reward_gold", true, false))
        .Field("static_reward_gold", &dlg_clear::static_reward_gold,
               Bind("static_reward_gold", true, false))
        .Field("reward_exp", &dlg_clear::reward_exp, Bind("reward_exp", true, false))
        .Field("static_reward_exp", &dlg_clear::static_reward_exp,
               Bind("static_reward_exp", true, false))
        .Field("title", &dlg_clear::title, Bind("title", true, false))
        .Field("txt_ads", &dlg_clear::txt_ads, Bind("btn_ads/txt_ads", true, false))
        .Field("heartView", &dlg_clear::heartView, Bind("heartView", true, false))
        .Field("btn_home", &dlg_clear::btn_home, Bind("btn_home", true, false))
        .Field("btn_next", &dlg_clear::btn_next, Bind("btn_next", true, false))
        .Field("btn_restart", &dlg_clear::btn_restart, Bind("btn_restart", true, false))
        .Field("btn_ads", &dlg_clear::btn_ads, Bind("btn_ads", true, false));
}

void dlg_clear::RegisterType() {
    // The heartView field binds a component of this type, so it is registered along with the
    // dialog.
    Common::HeartView::RegisterType();
    eng::reflect::Registry::Register<dlg_clear>("dlg_clear");
}

void dlg_clear::BindParts() {
    // Later calls stop here, so the click handlers are wired a single time however many setters
    // run.
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    SetOutSideClose(false);
    // The handlers hold this reference and test it before use, so a click that arrives once the
    // dialog is gone does nothing.
    eng::Ref<dlg_clear> self(this);
    Util::UiUtil::SetOnClick(btn_home.get(), [self] {
        if (self) self->onHome_.OnNext({});
    });
    Util::UiUtil::SetOnClick(btn_next.get(), [self] {
        if (self) self->onNext_.OnNext({});
    });
    Util::UiUtil::SetOnClick(btn_restart.get(), [self] {
        if (self) self->onRestart_.OnNext({});
    });
    Util::UiUtil::SetOnClick(btn_ads.get(), [self] {
        // The flag is tested here as well as set on the button, so a click event raised from code
        // publishes nothing while ads are disabled.
        if (self && self->adsEnabled_) self->onDouble_.OnNext({});
    });
    // Closing is going home.
    Util::UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self && self->btn_home) self->btn_home->onClick().Invoke();
    });
}

// The buttons can be hidden here but not shown again: hideButtons false leaves both of them and
// their flags as they are. A HideNextButton call made before SetData therefore still holds.
void dlg_clear::SetData(int clearCoin, int exp, int restartCost, int nextCost, bool hideButtons) {
    BindParts();
    coin_ = clearCoin;
    exp_ = exp;
    restartCost_ = restartCost;
    nextCost_ = nextCost;
    Util::UiUtil::SetText(title.get(), GameDefine::TextKey::STAGE_CLEAR_TITLE);
    Util::UiUtil::SetText(reward_gold.get(), std::to_string(clearCoin));
    Util::UiUtil::SetText(restart_cost.get(), std::to_string(restartCost));
    Util::UiUtil::SetText(next_cost.get(), std::to_string(nextCost));
    Util::UiUtil::SetText(reward_exp.get(), std::to_string(exp));
    if (auto* hearts = heartView.get()) hearts->Init();
    Util::UiUtil::SetText(static_reward_gold.get(), GameDefine::TextKey::GET_COIN);
    Util::UiUtil::SetText(static_reward_exp.get(), GameDefine::TextKey::REWARD_EXP);
    Util::UiUtil::SetText(txt_ads.get(), GameDefine::TextKey::COIN_2X);
    if (hideButtons) {
        // The flags change even if a button was not bound, so IsNextShown and IsRestartShown
        // report what was asked for.
        nextShown_ = restartShown_ = false;
        if (btn_next) btn_next->gameObject()->SetActive(false);
        if (btn_restart) btn_restart->gameObject()->SetActive(false);
    }
}

void dlg_clear::HideNextButton() {
    BindParts();
    nextShown_ = false;
    if (btn_next) btn_next->gameObject()->SetActive(false);
}

void dlg_clear::SetAdsEnable(bool enable) {
    // btn_ads is filled in by binding; without this an early call would set the flag but miss the
    // button.
    BindParts();
    adsEnabled_ = enable;
    if (btn_ads) btn_ads->SetInteractable(enable);
}

}  // namespace Brevik
