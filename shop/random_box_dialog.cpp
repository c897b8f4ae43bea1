/*
 * Carries a box purchase through the steps that do not depend on what the box holds. A buy button
 * leads through AskBuy to the yes/no dialog, and a yes must pass OnAnswer's online and balance
 * checks before the derived class's Buy runs. UploadThenOpen then sets opening_, which blocks
 * further purchases, and hands over to the derived StartOpening. BindBox must run first, since it
 * wires the buttons and the animation event. The callbacks hold an eng::Ref to the dialog and test
 * it, because the dialog may be gone when they run.
 */
#include "shop/random_box_dialog.h"

#include <string>
#include <utility>

#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/custom_animation_event_trigger.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/random_source.h"
#include "player/user_data_manager.h"
#include "shop/random_box_pool.h"

namespace Brevik::Shop {

using GameDefine::CommonValueKey;
using GameDefine::TextKey;
using Util::UiUtil;

RandomBoxDialog::RandomBoxDialog() : random_(MakeBoxRandom()) {}

RandomBoxDialog::~RandomBoxDialog() = default;

void RandomBoxDialog::SetRandom(std::unique_ptr<RandomSource> random) {
    // A null source is ignored, so the one made in the constructor stays in use.
    if (random) random_ = std::move(random);
}

void RandomBoxDialog::RegisterBoxTypes() {
    eng::anim::RegisterTypes();  // the box's animator and its controller
    eng::reflect::Registry::Register<Util::CustomAnimationEventTrigger>(
        "CustomAnimationEventTrigger");
}

int CommonInt(CommonValueKey key, int defaultValue) {
    return GameContext::MasterDatabase().GetCommonInt(key, defaultValue);
}

// While there are no switches to ask, this is false and the upload takes place.
bool RandomBoxAutoSaveClosed() {
    const auto switches = GameContext::CloudBackend().GetSwitches();
    return switches && switches->IsRandomBoxAutoSaveClosed();
}

void RandomBoxDialog::Show(const eng::Ref<eng::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

std::string RandomBoxDialog::AmountText(GameDefine::ItemKind kind, int amount) {
    if (amount <= 1) return {};
    // Here the amount is an input to the stage gold formula: 5 shows the gold GetStageGold gives
    // for 5, not "x5".
    if (kind == GameDefine::ItemKind::COIN_LEVEL)
        return "x" + std::to_string(
                         GameContext::GameFormula().GetStageGold(static_cast<float>(amount), true));
    return "x" + std::to_string(amount);
}

// Unscaled time keeps the limit in OpenedOrLate running even when the game's time scale is zero.
float RandomBoxDialog::UnscaledDelta() {
    return eng::Runtime::Current()->time().unscaledDeltaTime();
}

void RandomBoxDialog::OnClickBuy() {
    // The next button is shared by both kinds of purchase, so each buy click writes its label
    // anew.
    UiUtil::SetText(txt_next.get(), TextKey::CONFIRM);
    AskBuy(1);
}

void RandomBoxDialog::OnClickBuyMany() {
    UiUtil::SetText(txt_next.get(), TextKey::NEXT);
    AskBuy(SeriesCount());
}

void RandomBoxDialog::AskBuy(int n) {
    // Refuses a second purchase while an earlier one is still uploading or opening.
    if (opening_ || n <= 0) return;
    Dialogs::dlg_pay_yesno::RegisterType();
    eng::Ref<RandomBoxDialog> self(this);
    // The lambda keeps n, so the answer buys the same number of draws that the dialog priced.
    GameContext::DialogManager()
        .GetOrAddDialog<Dialogs::dlg_pay_yesno>(Core::Dialog::DialogOption::BLACK_MASK)
        ->Init(PayKindFor(n), PriceFor(n), AskText(), [self, n](bool yes) {
            if (self) self->OnAnswer(yes, n);
        });
}

void RandomBoxDialog::OnAnswer(bool yes, int n) {
    if (!yes) return;
    // Checked only after the yes, because connection and balance can change while the question is
    // open. An offline player who is also short of the price sees just the network message.
    if (!GameUtil::IsOnline()) {
        GameContext::DialogManager().ShowOk(TextKey::NEED_NETWORK_FUNC);
        return;
    }
    if (!CanPay(n)) {
        TellCannotPay();
        return;
    }
    Buy(n);
}

void RandomBoxDialog::TellCannotPay() const {
    auto& dialogs = GameContext::DialogManager();
    if (!dialogs.IsDialogOpen("dlg_shop"))
        GameUtil::AskGemStore();
    else
        dialogs.ShowOk(TextKey::NEED_GEM);
}

void RandomBoxDialog::BindBox(long long price) {
    // Must come before the texts and buttons below are used, as it fills the reflected fields. The
    // three roots are not among those fields and are looked up by path.
    Util::UiBinder::BindComponents(*this);
    btn_root = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "btn_root"));
    count10_root = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "count10_root"));
    icon_box = eng::Ref<eng::GameObject>(Dialogs::FindChildObject(*this, "openAnimator/icon_box"));
    Show(btn_root, true);
    Show(count10_root, false);

    UiUtil::SetText(txt_info.get(), TextKey::DETAIL_VIEW);
    UiUtil::SetText(count.get(), "");
    const int series = SeriesCount();
    UiUtil::SetText(txt_price.get(), "x" + std::to_string(price));
    // Widened before the multiplication so a large price cannot overflow int; 10 draws at 30 show
    // "x300".
    UiUtil::SetText(txt_price10.get(), "x" + std::to_string(static_cast<long long>(series) * price));
    UiUtil::SetText(txt_buy10.get(), TextKey::SOUL_RANDOM_BUY_BUTTON10, series);

    eng::Ref<RandomBoxDialog> self(this);
    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_buy.get(), [self] {
        if (self) self->OnClickBuy();
    });
    UiUtil::SetOnClick(btn_buy10.get(), [self] {
        if (self) self->OnClickBuyMany();
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OnClickInfo();
    });
    // The click only raises a flag and does not itself move the opening on.
    UiUtil::SetOnClick(btn_next.get(), [self] {
        if (self) self->nextClicked_ = true;
    });
    // A constant of 0 hides the series button; without the constant the default of 1 shows it.
    if (btn_buy10)
        btn_buy10->gameObject()->SetActive(CommonInt(CommonValueKey::OPEN_10_GACHA, 1) != 0);

    if (auto* animator = openAnimator.get()) {
        // An existing trigger is reused, so binding again does not add a second one.
        auto* trigger = animator->gameObject()->GetComponent<Util::CustomAnimationEventTrigger>();
        if (!trigger)
            trigger = animator->gameObject()->AddComponent<Util::CustomAnimationEventTrigger>();
        trigger->SetData([self] {
            if (self) self->OnOpenAnimationEvent();
        });
    }
}

void RandomBoxDialog::UploadThenOpen() {
    // Set before the upload starts, so the buy buttons are already refused while the server is
    // answering.
    opening_ = true;
    if (RandomBoxAutoSaveClosed()) {
        StartOpening();
        return;
    }
    eng::Ref<RandomBoxDialog> self(this);
    // The result is ignored on purpose of order: the box opens whether or not the upload
    // succeeded.
    GameContext::UserDataManager().SaveToServer([self](UserDataManager::ServerSaveResult) {
        if (self) self->StartOpening();
    });
}

}  // namespace Brevik::Shop
