/*
 * Fills a dialog that shows how long the player was away, a bonus percentage and a coin total.
 * Reflect ties the fields to named nodes, and SetData does the rest in one pass: it binds the
 * fields, gives both buttons the same close handler, sets the fixed captions and then formats the
 * three values. Those values stay in the object as strings, so the text accessors return what was
 * put on screen. No coins are computed or granted here.
 */
#include "dialogs/dlg_rest_bonus.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "data/game_context.h"
#include "data/game_define.h"
#include "data/master_database.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using TextKey = GameDefine::TextKey;

void dlg_rest_bonus::Reflect(eng::reflect::TypeBuilder<dlg_rest_bonus>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_rest_bonus::btn_close, Bind("btn_close"))
        .Field("button_ok", &dlg_rest_bonus::button_ok, Bind("button_ok"))
        .Field("txt_close", &dlg_rest_bonus::txt_close, Bind("button_ok/txt_close"))
        .Field("desc", &dlg_rest_bonus::desc, Bind("desc"))
        .Field("title", &dlg_rest_bonus::title, Bind("title"))
        .Field("rest_time", &dlg_rest_bonus::rest_time, Bind("rest_time"))
        .Field("rest_rate", &dlg_rest_bonus::rest_rate, Bind("rest_rate"))
        .Field("static_rest_time", &dlg_rest_bonus::static_rest_time, Bind("static_rest_time"))
        .Field("static_rest_rate", &dlg_rest_bonus::static_rest_rate, Bind("static_rest_rate"))
        .Field("txt_tip", &dlg_rest_bonus::txt_tip, Bind("txt_tip"))
        .Field("static_total", &dlg_rest_bonus::static_total, Bind("static_total"))
        .Field("total", &dlg_rest_bonus::total, Bind("total"));
}

void dlg_rest_bonus::RegisterType() {
    eng::reflect::Registry::Register<dlg_rest_bonus>("dlg_rest_bonus");
}

// With capHours 12, 15 hours away gives 12 and a negative time gives 0. A negative capHours counts
// as 0, which also keeps the upper bound from falling below the lower one, as std::clamp requires.
Util::TickDuration dlg_rest_bonus::Capped(Util::TickDuration away, int capHours) {
    const auto cap =
        std::chrono::duration_cast<Util::TickDuration>(std::chrono::hours(std::max(capHours, 0)));
    return std::clamp(away, Util::TickDuration::zero(), cap);
}

void dlg_rest_bonus::SetData(Util::TickDuration away, int coins) {
    Util::UiBinder::BindComponents(*this);
    // The click handler holds a Ref and tests it on each click, so it does not rely on a raw this.
    eng::Ref<dlg_rest_bonus> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    Util::UiUtil::SetOnClick(btn_close.get(), close);
    Util::UiUtil::SetOnClick(button_ok.get(), close);
    SetCloseButton(button_ok.get());

    Util::UiUtil::SetCachedText(txt_close.get(), TextKey::CONFIRM);
    Util::UiUtil::SetCachedText(static_rest_time.get(), TextKey::REST_TIME);
    Util::UiUtil::SetCachedText(static_rest_rate.get(), TextKey::REST_BONUS);
    Util::UiUtil::SetCachedText(desc.get(), TextKey::REST_DESC);
    Util::UiUtil::SetCachedText(title.get(), TextKey::REST_TITLE);
    Util::UiUtil::SetCachedText(static_total.get(), TextKey::GET_COIN);
    Util::UiUtil::SetCachedText(txt_tip.get(), TextKey::REST_TIP);

    const float rate = GameContext::UserDataManager().GetUserData().GetPlayerUpgradeValue(
        GameDefine::PlayerUpgradeKind::REST_BONUS);
    const int capHours = GameContext::MasterDatabase().GetCommonInt(
        GameDefine::CommonValueKey::REST_COIN_MAX_TIME, 12);
    // Only the displayed time is limited. The coins are printed as passed in, so a change to the
    // cap here does not alter the amount.
    restTime_ = GameUtil::FormatDuration(Capped(away, capHours));
    // The percentage itself, whole, as the rate was given (rate x 0.01 x 100).
    const double percent = static_cast<double>(rate * 0.01f) * 100.0;
    // A rate of 25 becomes 0.25 and then about 25.0; rounding drops the small float error. A NaN
    // or infinite rate shows as zero.
    rate_ = eng::codec::Format("{0:N0}%", std::isfinite(percent) ? std::round(percent) : 0.0);
    total_ = eng::codec::Format("{0:N0}", coins);
    Util::UiUtil::SetText(rest_time.get(), restTime_);
    Util::UiUtil::SetText(rest_rate.get(), rate_);
    Util::UiUtil::SetText(total.get(), total_);
}

}  // namespace Brevik::Dialogs
