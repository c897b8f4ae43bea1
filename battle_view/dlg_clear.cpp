#include "battle_view/dlg_clear.h"

#include <string>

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
        .Field("txt_coin", &dlg_clear::txt_coin, Bind("txt_coin", true, false))
        .Field("txt_exp", &dlg_clear::txt_exp, Bind("txt_exp", true, false))
        .Field("txt_restart_cost", &dlg_clear::txt_restart_cost,
               Bind("btn_restart/txt_cost", true, false))
        .Field("txt_next_cost", &dlg_clear::txt_next_cost, Bind("btn_next/txt_cost", true, false))
        .Field("btn_home", &dlg_clear::btn_home, Bind("btn_home", true, false))
        .Field("btn_next", &dlg_clear::btn_next, Bind("btn_next", true, false))
        .Field("btn_restart", &dlg_clear::btn_restart, Bind("btn_restart", true, false))
        .Field("btn_ads", &dlg_clear::btn_ads, Bind("btn_ads", true, false));
}

void dlg_clear::RegisterType() {
    eng::reflect::Registry::Register<dlg_clear>("dlg_clear");
}

void dlg_clear::BindParts() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
    SetOutSideClose(false);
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
        if (self && self->adsEnabled_) self->onDouble_.OnNext({});
    });
}

void dlg_clear::SetData(int clearCoin, int exp, int restartCost, int nextCost, bool hideButtons) {
    BindParts();
    coin_ = clearCoin;
    exp_ = exp;
    restartCost_ = restartCost;
    nextCost_ = nextCost;
    Util::UiUtil::SetText(txt_coin.get(), std::to_string(clearCoin));
    Util::UiUtil::SetText(txt_exp.get(), std::to_string(exp));
    Util::UiUtil::SetText(txt_restart_cost.get(), std::to_string(restartCost));
    Util::UiUtil::SetText(txt_next_cost.get(), std::to_string(nextCost));
    if (hideButtons) {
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
    BindParts();
    adsEnabled_ = enable;
    if (btn_ads) btn_ads->SetInteractable(enable);
}

}  // namespace Brevik
