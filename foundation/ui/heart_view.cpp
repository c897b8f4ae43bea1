/*
 * Shows the stamina counter and sells a refill. Init fills the texts, starts the refresh coroutine
 * and wires the button. A click opens a price box, whose answer comes back to OnRefillAnswer,
 * which spends the gems and then refills. The button, the box and the coroutine hold a Ref to the
 * view, so a click, answer or tick that comes after its destruction does nothing.
 */
#include "foundation/ui/heart_view.h"

#include "data/game_context.h"
#include "data/master_database.h"
#include "data/recharge_counter.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/ui_util.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::Common {

using GameDefine::TextKey;

void HeartView::Reflect(eng::reflect::TypeBuilder<HeartView>& t) {
    t.Field("txt_playticket_count", &HeartView::txt_playticket_count)
        .Field("txt_remain", &HeartView::txt_remain)
        .Field("button_add", &HeartView::button_add);
}

void HeartView::RegisterType() {
    eng::reflect::Registry::Register<HeartView>("HeartView");
}

void HeartView::SetTexts() {
    auto& counter = GameContext::UserDataManager().GetStaminaCounter();
    Util::UiUtil::SetText(txt_playticket_count.get(), counter.ToText());
    Util::UiUtil::SetText(txt_remain.get(), counter.GetTimeText());
}

void HeartView::Init() {
    SetTexts();
    // Init may be called again: the flag keeps a second call from starting a second loop. On an
    // inactive object no loop starts and the flag stays false, so a later Init can still start it.
    if (!timerRunning && gameObject() && gameObject()->activeInHierarchy()) {
        timerRunning = true;
        StartCoroutine(RefreshEverySecond());
    }
    eng::Ref<HeartView> self(this);
    Util::UiUtil::SetOnClick(button_add.get(), [self] {
        if (self) self->OnClickAdd();
    });
}

void HeartView::Refresh() {
    Util::UiUtil::SetText(txt_playticket_count.get(),
                          GameContext::UserDataManager().GetStaminaCounter().ToText());
}

eng::Routine HeartView::RefreshEverySecond() {
    eng::Ref<HeartView> self(this);
    for (;;) {
        // Waits in real time, so the countdown text keeps moving while the game's time scale is 0.
        co_await eng::WaitForSecondsRealtime(1);
        if (!self) co_return;
        self->SetTexts();
    }
}

void HeartView::OnClickAdd() {
    // Nothing to sell while the tickets are full.
    if (GameContext::UserDataManager().GetStaminaCounter().IsFull()) return;
    const int price = GameContext::MasterDatabase().GetCommonInt(
        GameDefine::CommonValueKey::RECOVERY_PLAYTICKET_GEM, kDefaultRefillPrice);
    Dialogs::dlg_pay_yesno::RegisterType();
    auto* box = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_pay_yesno>(
        Core::Dialog::DialogOption::BLACK_MASK);
    eng::Ref<HeartView> self(this);
    // The price shown in the box is also captured for the answer, so the amount charged is the
    // amount asked for.
    box->Init(
        GameDefine::PayKind::GEM, price, TextKey::ASK_RECOVERY_PLAYTICKET,
        [self, price](bool yes) {
            if (self) self->OnRefillAnswer(yes, price);
        },
        true, true);
}

void HeartView::OnRefillAnswer(bool yes, int price) {
    if (!yes) return;
    auto& manager = GameContext::UserDataManager();
    // It may have filled while the box was open: then nothing is spent.
    if (manager.GetStaminaCounter().IsFull()) return;
    // The refill comes after the spend, and a spend that returns false ends here, so no tickets
    // are given unpaid.
    if (!manager.TrySpend(GameDefine::ItemKind::GEM, price, true)) return;
    manager.RefillCharges(kPlayTicketKey);
    // Shows the new count now instead of at the next tick.
    SetTexts();
    GameContext::DialogManager().ShowOk(TextKey::RECOVERY_PLAYTICKET_COMPLETE, {},
                                        Core::Dialog::UguiDialogManager::kMaxTextSize);
}

}  // namespace Brevik::Common
