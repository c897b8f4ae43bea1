/*
 * Runs one product row of the shop: it shows price, texts and sold-out mark, and takes the
 * purchase by store payment, advertisement or game currency. SetData keeps the shared product
 * state and calls Refresh, which redraws the row from the counters and cooldowns. OnClickBuy
 * checks the limits and chooses the way to pay. Advertisements and currency meet in PayAndGrant
 * and then AfterPurchase, while store payments go through PurchaseService and end in Refresh.
 * Callbacks hold their own copy of the state, so they can finish after the row is gone.
 */
#include "shop/dlg_shop_item.h"

#include <algorithm>

#include "app/ads_provider.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "dialogs/dlg_reward.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"
#include "shop/dlg_shop.h"
#include "shop/purchase_service.h"
#include "shop/shop_counters.h"
#include "shop/shop_item_state.h"

namespace Brevik::Shop {

using eng::reflect::Bind;
using eng::reflect::BindMember;
using GameDefine::ItemKind;
using GameDefine::PayType;
using GameDefine::ShopLimitType;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

void ShowRoot(const eng::Ref<eng::RectTransform>& root, bool shown) {
    if (root) root->gameObject()->SetActive(shown);
}

// Either switch alone closes store payments. If no switches are available, payments count as open.
// The value is read anew on each call.
bool PurchasesSwitchedOff() {
    const auto switches = GameContext::CloudBackend().GetRemoteConfig().GetSwitches();
    return switches && (switches->IsPurchaseClosedAndroid() || switches->IsShopClosed());
}

// Returns void, which lets OnClickBuy refuse with a message and leave in one statement.
void ShowOk(TextKey key) {
    GameContext::DialogManager().ShowOk(key, {}, Core::Dialog::UguiDialogManager::kMaxTextSize);
}

}  // namespace

void dlg_shop_item::Reflect(eng::reflect::TypeBuilder<dlg_shop_item>& t) {
    // The three price layouts sit side by side under btn_buy, and Refresh shows one of them:
    // price1 stands beside a currency icon, price2 stands alone.
    t.Field("icon", &dlg_shop_item::icon, BindMember())
        .Field("btn_buy", &dlg_shop_item::btn_buy, BindMember())
        .Field("txt_buy", &dlg_shop_item::txt_buy, Bind("btn_buy/txt_buy"))
        .Field("btn_info", &dlg_shop_item::btn_info, BindMember())
        .Field("title", &dlg_shop_item::title, BindMember())
        .Field("desc", &dlg_shop_item::desc, BindMember())
        .Field("icon_price_root", &dlg_shop_item::icon_price_root, Bind("btn_buy/icon_price_root"))
        .Field("only_text_root", &dlg_shop_item::only_text_root, Bind("btn_buy/only_text_root"))
        .Field("ads_root", &dlg_shop_item::ads_root, Bind("btn_buy/ads_root"))
        .Field("ads_txt", &dlg_shop_item::ads_txt, Bind("btn_buy/ads_root/ads_txt"))
        .Field("soldout", &dlg_shop_item::soldout, BindMember())
        .Field("txt_soldout", &dlg_shop_item::txt_soldout, Bind("soldout/txt_soldout"))
        .Field("price_icon", &dlg_shop_item::price_icon, Bind("btn_buy/icon_price_root/price_icon"))
        .Field("price1", &dlg_shop_item::price1, Bind("btn_buy/icon_price_root/price1"))
        .Field("price2", &dlg_shop_item::price2, Bind("btn_buy/only_text_root/price2"));
}

void dlg_shop_item::SetData(dlg_shop* shop, std::shared_ptr<const ShopItemState> state) {
    // Binding is done once per component; texts, icon and click handlers are set again on every
    // call.
    if (!bound_) {
        bound_ = true;
        Util::UiBinder::BindComponents(*this);
    }
    shop_ = eng::Ref<dlg_shop>(shop);
    // The argument is empty after the move, so everything below has to use state_.
    state_ = std::move(state);
    UiUtil::SetText(txt_buy.get(), TextKey::BUY);
    UiUtil::SetText(txt_soldout.get(), TextKey::SOLD_OUT);
    UiUtil::SetText(ads_txt.get(), TextKey::ADS);
    // If the atlas or the sprite is missing, the image already on the icon stays.
    if (icon && state_) {
        const auto& row = state_->GetMaster();
        if (auto atlas = GameContext::AssetLoader().Load<eng::ui::SpriteAtlas>("SpriteAtlas/" +
                                                                               row.icon_atlas))
            if (auto sprite = atlas->GetSprite(row.icon_name)) icon->SetSprite(sprite);
    }
    eng::Ref<dlg_shop_item> self(this);
    UiUtil::SetOnClick(btn_buy.get(), [self] {
        if (self) self->OnClickBuy();
    });
    UiUtil::SetOnClick(btn_info.get(), [self] {
        if (self) self->OnClickInfo();
    });
    Refresh();
}

// Reads the mark from the widget itself. OnClickBuy relies on this: a REPEAT advertisement row
// marked by AfterPurchase is blocked here, although IsSoldOut answers false for it. Without a
// soldout node the answer is false.
bool dlg_shop_item::IsSoldOutShown() const {
    return soldout && soldout->gameObject()->activeSelf();
}

// Hides the sold-out mark first and sets it again only where a cooldown or counter calls for it,
// so a row can also open up again, for example after the daily reset.
void dlg_shop_item::Refresh() {
    if (!state_) return;
    const ShopItemState& s = *state_;
    ShowRoot(soldout, false);
    const PayType pay = s.GetPayType();
    // The three conditions exclude each other, so one price layout is visible for each pay type.
    ShowRoot(only_text_root, pay == PayType::PURCHASE);
    ShowRoot(ads_root, pay == PayType::ADS);
    ShowRoot(icon_price_root, pay != PayType::PURCHASE && pay != PayType::ADS);
    if (pay == PayType::ADS) {
        // The cooldown of an advertisement product is kept under its store key, apart from the
        // CooldownKind cooldowns of the shop's own three buttons.
        if (!GameContext::Cooldowns().IsReadyByName(s.GetStoreKey())) ShowRoot(soldout, true);
    } else if (pay != PayType::PURCHASE) {
        GameUtil::SetCurrencyIcon(price_icon.get(), pay);
    }
    const std::string price = s.GetPriceText();
    // Both labels get the price, since the layout that is hidden does no harm.
    UiUtil::SetText(price1.get(), price);
    UiUtil::SetText(price2.get(), price);
    const auto goods = GameContext::MasterDatabase().GetRewardItems(s.GetRewardId());
    // The first item of the goods decides. For COIN_LEVEL its count is not an amount but the rate
    // for the stage gold formula, and the result is put into name and description: with 5000, "{0}
    // coins" reads "5000 coins".
    if (!goods.empty() && goods.front().GetKind() == ItemKind::COIN_LEVEL) {
        const int amount = GameContext::GameFormula().GetStageGold(
            static_cast<float>(goods.front().GetCount()), true);
        // A text the formatter rejects is shown unformatted, so a bad pattern in the data does not
        // stop the row from being drawn.
        const auto formatted = [amount](const std::string& format) {
            try {
                return eng::codec::Format(format, amount);
            } catch (const std::exception&) {
                return format;
            }
        };
        UiUtil::SetText(title.get(), formatted(s.GetName()));
        UiUtil::SetText(desc.get(), formatted(s.GetDescription()));
    } else {
        UiUtil::SetText(title.get(), s.GetName());
        UiUtil::SetText(desc.get(), s.GetDescription());
    }
    switch (s.GetLimitType()) {
        case ShopLimitType::DAILY:
            // The reset clears every daily counter; an advertisement's own mark stays.
            if (ShopCounters::ResetDailyIfReady()) break;
            // A sales count of 0 or less sets no daily limit here. With a count of 3 the row stays
            // open after 2 purchases and is marked after the third.
            if (s.GetSalesCount() > 0 &&
                ShopCounters::GetDailyCount(s.GetItemId()) >= s.GetSalesCount())
                ShowRoot(soldout, true);
            break;
        case ShopLimitType::COUNT_LIMIT:
            if (ShopCounters::IsLimitCountOver(s)) ShowRoot(soldout, true);
            break;
        case ShopLimitType::REPEAT:
            break;
    }
}

// Answers from the counters, not from the mark on screen. A row without a state counts as sold
// out, so it cannot be bought.
bool dlg_shop_item::IsSoldOut() const {
    if (!state_) return true;
    switch (state_->GetLimitType()) {
        case ShopLimitType::DAILY:
            return ShopCounters::IsDailyOver(*state_);
        case ShopLimitType::COUNT_LIMIT:
            return ShopCounters::IsLimitCountOver(*state_);
        case ShopLimitType::REPEAT:
            return false;
    }
    // A value outside the three limit types counts as not sold out.
    return false;
}

void dlg_shop_item::OnClickBuy() {
    if (!state_) return;
    // A day passed with the shop open: the mark of yesterday's count goes first.
    if (ShopCounters::ResetDailyIfReady()) Refresh();
    // Both tests are needed: the mark covers an advertisement's cooldown, the counters cover a
    // limit reached since the row was last drawn.
    if (IsSoldOutShown() || IsSoldOut()) return;
    auto& dialogs = GameContext::DialogManager();
    // The question quotes the title on screen, which for level coins already holds the computed
    // amount.
    const std::string titleText = title ? title->text() : state_->GetName();
    eng::Ref<dlg_shop_item> self(this);
    // This copy keeps the product alive for the callbacks, even if the row is destroyed or given
    // another product while a question or video is open.
    const auto state = state_;
    if (state->GetPayType() == PayType::PURCHASE) {
        auto& purchases = PurchaseService::Current();
        // Each refusal has its own message and comes before the question, so the player is not
        // asked about a purchase that cannot start.
        if (!purchases.IsReady()) return ShowOk(TextKey::SHOP_NOT_READY);
        if (PurchasesSwitchedOff()) return ShowOk(TextKey::CLOSE_SHOP_FUNC);
        if (ShopCounters::IsLimitCountOver(*state)) return ShowOk(TextKey::SHOPITEM_LIMIT_COUNT);
        dialogs.ShowYesNo(
            GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_PURCHASE, titleText),
            [self, state](bool yes) {
                if (!yes) return;
                // The result is not examined: whatever the outcome, Refresh reads the counters
                // again. This way to pay does not pass through PayAndGrant.
                PurchaseService::Current().Buy(*state, [self](PurchaseService::Result) {
                    if (self) self->Refresh();
                });
            },
            true, true);
        return;
    }
    if (ShopCounters::IsDailyOver(*state)) return ShowOk(TextKey::SHOPITEM_LIMIT_COUNT);
    if (state->GetPayType() == PayType::ADS) {
        if (!GameContext::Cooldowns().IsReadyByName(state->GetStoreKey())) return;
        if (!GameUtil::CanShowRewardAd()) return;
        AdsProvider* ads = GameContext::Ads();
        if (!ads) return;
        ads->ShowAds([self, state](bool rewarded) {
            if (!rewarded) return;
            // The video was watched: the reward is paid whether the row is still there or not.
            GameContext::Cooldowns().StampByName(state->GetStoreKey());
            // The order of the operands matters: PayAndGrant runs first, so the reward is paid
            // even without a row. Testing self first would skip the payment.
            if (PayAndGrant(*state) && self) self->AfterPurchase();
        });
        return;
    }
    // An early check that spares the player a useless question. The balance can change while the
    // question is open, so TrySpend in PayAndGrant decides.
    if (!GameContext::UserDataManager().CanAfford(state->GetPayType(), state->GetPrice())) {
        GameUtil::ShowNotEnoughCurrency(state->GetPayType(), true);
        return;
    }
    dialogs.ShowYesNo(
        GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_BUY_ITEM, titleText),
        [self, state](bool yes) {
            if (!yes) return;
            if (PayAndGrant(*state) && self) self->AfterPurchase();
        },
        true, true);
}

// Takes the price, grants the goods, records the purchase and shows the reward. On false nothing
// was granted or counted, and the player has seen an error.
bool dlg_shop_item::PayAndGrant(const ShopItemState& state) {
    auto& manager = GameContext::UserDataManager();
    const auto goods = GameContext::MasterDatabase().GetRewardItems(state.GetRewardId());
    {
        // Spending, granting and Save() share this scope, which ends before the purchase is
        // recorded and the reward dialog opens.
        UserDataManager::DeferredSave once(manager);
        // Empty goods are tested first, so a product without a reward costs nothing: TrySpend is
        // not reached.
        if (goods.empty() || !manager.TrySpend(state.GetPayType(), state.GetPrice(), true)) {
            GameContext::DialogManager().ShowOk("SYSTEM_ERROR");
            return false;
        }
        GameUtil::GrantRewards(goods);
        manager.Save();
    }
    ShopCounters::RecordPurchase(state);
    Dialogs::dlg_reward::RegisterType();
    GameContext::DialogManager()
        .GetOrAddDialog<Dialogs::dlg_reward>(Core::Dialog::DialogOption::BLACK_MASK)
        ->SetData(goods, TextKey::BUY_COMPLETE, 0, 0);
    return true;
}

void dlg_shop_item::AfterPurchase() {
    // Has to come before the mark below, because Refresh starts by hiding it.
    Refresh();
    if (state_ && state_->GetLimitType() == ShopLimitType::REPEAT &&
        state_->GetPayType() == PayType::ADS)
        ShowRoot(soldout, true);
    const auto goods = GameContext::MasterDatabase().GetRewardItems(state_->GetRewardId());
    const bool tickets = std::any_of(goods.begin(), goods.end(), [](const RewardItem& r) {
        return r.GetKind() == ItemKind::SOUL_TICKET;
    });
    // Soul tickets among the goods change the count on the shop's badge. The shop may be gone by
    // now, hence the test.
    if (tickets && shop_) shop_->UpdateSoulTicket();
}

// Lists the goods by the same reward id that PayAndGrant uses, so the player sees what a purchase
// would grant.
void dlg_shop_item::OnClickInfo() {
    if (!state_) return;
    Dialogs::dlg_reward_info::RegisterType();
    GameContext::DialogManager()
        .GetOrAddDialog<Dialogs::dlg_reward_info>(Core::Dialog::DialogOption::BLACK_MASK)
        ->SetData(GameContext::MasterDatabase().GetRewardItems(state_->GetRewardId()),
                  state_->GetDescription(),
                  GameContext::LocalizeManager().GetSystemText(TextKey::PURCHASE_ITEM_INFO_TITLE));
}

}  // namespace Brevik::Shop
