/*
 * Shows the player's currencies, level and hearts, and opens the options and store screens from
 * its buttons. Init writes the current balances and then subscribes to their changes, so those
 * labels follow the user data by themselves. Level and experience are read only in Init, and
 * Refresh reaches only the heart view.
 */
#include "foundation/ui/sc_main_top_bar.h"

#include <string>

#include "data/game_context.h"
#include "foundation/ui/heart_view.h"
#include "foundation/ui/screen_hooks.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/codec/format.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik {

using eng::reflect::Bind;
using Util::UiUtil;

void ScMainTopBar::Reflect(eng::reflect::TypeBuilder<ScMainTopBar>& t) {
    // The last two fields, heartView and btn_option, carry no Bind path, unlike the others.
    t.Field("goldTrm", &ScMainTopBar::goldTrm, Bind("gold"))
        .Field("gold", &ScMainTopBar::gold, Bind("gold/text"))
        .Field("exp_slider", &ScMainTopBar::exp_slider, Bind("level/exp_gauge/Slider"))
        .Field("txt_exp_level", &ScMainTopBar::txt_exp_level, Bind("level/text"))
        .Field("gem", &ScMainTopBar::gem, Bind("gem/text"))
        .Field("btn_gem", &ScMainTopBar::btn_gem, Bind("gem/btn_add"))
        .Field("btn_coin", &ScMainTopBar::btn_coin, Bind("gold/btn_add"))
        .Field("ruby", &ScMainTopBar::ruby, Bind("ruby/text"))
        .Field("heartView", &ScMainTopBar::heartView)
        .Field("btn_option", &ScMainTopBar::btn_option);
}

void ScMainTopBar::RegisterType() {
    // The bar holds a heart view, so registering the bar registers that type as well.
    Common::HeartView::RegisterType();
    eng::reflect::Registry::Register<ScMainTopBar>("ScMainTopBar");
}

namespace {
template <class V>
std::string Grouped(V value) {
    // Groups thousands and drops decimals: with a comma as separator, 1234567 shows as 1,234,567.
    return eng::codec::Format("{0:N0}", value);
}
}  // namespace

void ScMainTopBar::SetGoldText(std::int64_t coin) {
    UiUtil::SetText(gold.get(), Grouped(coin));
}

void ScMainTopBar::SetGemText(int value) {
    UiUtil::SetText(gem.get(), Grouped(value));
}

void ScMainTopBar::SetRubyText(int value) {
    UiUtil::SetText(ruby.get(), Grouped(value));
}

void ScMainTopBar::Init() {
    Util::UiBinder::BindComponents(*this);
    auto& manager = GameContext::UserDataManager();
    SetGoldText(manager.GetCoin());
    SetGemText(manager.GetGem());
    SetRubyText(manager.GetRuby());
    // Init may run again; without this, each further run would add another set of handlers for the
    // same change.
    subscriptions.Clear();
    // Handlers test this reference, so a change arriving after the bar is destroyed is ignored.
    eng::Ref<ScMainTopBar> self(this);
    subscriptions.Add(manager.OnCoinChanged().Subscribe([self](std::int64_t v) {
        if (self) self->SetGoldText(v);
    }));
    subscriptions.Add(manager.OnGemChanged().Subscribe([self](int v) {
        if (self) self->SetGemText(v);
    }));
    subscriptions.Add(manager.OnRubyChanged().Subscribe([self](int v) {
        if (self) self->SetRubyText(v);
    }));
    if (exp_slider) exp_slider->SetValue(manager.GetLevelProgress());
    UiUtil::SetText(txt_exp_level.get(), "Lv." + std::to_string(manager.GetUserLevel()));
    // The hooks are looked up at each click, not stored, so hooks replaced later still take
    // effect.
    UiUtil::SetOnClick(btn_option.get(), [] { Core::ScreenHooks::Current().OpenOptions(); });
    UiUtil::SetOnClick(btn_gem.get(),
                       [] { Core::ScreenHooks::Current().OpenStore(Core::StoreFocus::GEM); });
    UiUtil::SetOnClick(btn_coin.get(),
                       [] { Core::ScreenHooks::Current().OpenStore(Core::StoreFocus::COIN); });
    if (heartView) heartView->Init();
}

void ScMainTopBar::Refresh() {
    if (heartView) heartView->Refresh();
}

void ScMainTopBar::OnDestroy() {
    // Ends the subscriptions with the bar, so the user data manager does not go on calling its
    // handlers.
    subscriptions.Clear();
}

}  // namespace Brevik
