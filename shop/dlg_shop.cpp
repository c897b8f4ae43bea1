/*
 * Fills the shop dialog, builds its product list and runs its three advertisement buttons. SetData
 * binds the widgets, sets texts and click handlers, then starts BuildProductList and one
 * RunAdCountdown for each button still cooling down. OnClickAds pays the reward and stamps the
 * cooldown that RunAdCountdown polls. The coin reward is worked out once per SetData and kept in
 * adCoinAmount_, so the label and the payout agree. Handlers that touch the dialog's widgets hold
 * an eng::Ref to it and test it first.
 */
#include "shop/dlg_shop.h"

#include <algorithm>

#include "app/ads_provider.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/dlg_medal_shop.h"
#include "dialogs/dlg_reward.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "net/analytics_logger.h"
#include "platform/codec/format.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/waits.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "player/game_event_list.h"
#include "player/reward_item.h"
#include "player/user_data_manager.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_soul.h"
#include "shop/dlg_stone_shop.h"
#include "shop/dlg_shop_item.h"
#include "shop/shop_counters.h"
#include "shop/shop_item_state.h"

namespace Brevik::Shop {

using Core::Dialog::DialogOption;
using eng::reflect::Bind;
using eng::reflect::BindMember;
using GameDefine::CommonValueKey;
using GameDefine::CooldownKind;
using GameDefine::ItemKind;
using GameDefine::ShopLimitType;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// These values index the mask and text arrays in SetData, OnClickAds and RunAdCountdown, which
// list gem, coin, ruby in this order. Changing one side alone would put a countdown on the wrong
// button.
constexpr int kGem = 0, kCoin = 1, kRuby = 2;
constexpr float kDefaultCoinRate = 3.0f;
// Shared by gems and rubies as the default handed to the master data lookup.
constexpr int kDefaultAdCount = 5;

// Whatever is neither gem nor coin ends up as ruby, so a fourth kind would quietly share the ruby
// cooldown until it gets a case here and in AdName.
CooldownKind AdCooldown(int kind) {
    return kind == kGem    ? CooldownKind::ADS_GEM
           : kind == kCoin ? CooldownKind::ADS_COIN
                           : CooldownKind::ADS_RUBY;
}

const char* AdName(int kind) {
    return kind == kGem ? "ADS_GEM" : kind == kCoin ? "ADS_COIN" : "ADS_RUBY";
}

int AdCount(CommonValueKey key) {
    return GameContext::MasterDatabase().GetCommonInt(key, kDefaultAdCount);
}

// The coin reward is no plain count: a rate from the master data goes through the stage gold
// formula. The answer belongs to the moment of the call, so SetData stores it instead of letting
// each user compute it again.
int AdCoinAmount() {
    return GameContext::GameFormula().GetStageGold(
        GameContext::MasterDatabase().GetCommonFloat(CommonValueKey::ADS_REWARD_COIN_RATE,
                                                     kDefaultCoinRate),
        true);
}

// An unbound root is skipped, so callers need no null test of their own.
void SetShown(const eng::Ref<eng::RectTransform>& root, bool shown) {
    if (root) root->gameObject()->SetActive(shown);
}

}  // namespace

void dlg_shop::Reflect(eng::reflect::TypeBuilder<dlg_shop>& t) {
    // Nested widgets spell out their path from the dialog root, and those paths have to match the
    // node names. The node name soul_randon_event is itself part of a path below, so changing its
    // spelling in the code alone would break that binding.
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_shop::btn_close, BindMember())
        .Field("btn_ok", &dlg_shop::btn_ok, BindMember())
        .Field("txt_close", &dlg_shop::txt_close, Bind("btn_ok/txt_close"))
        .Field("title", &dlg_shop::title, BindMember())
        .Field("txt_desc", &dlg_shop::txt_desc, BindMember())
        .Field("txt_static_ads", &dlg_shop::txt_static_ads, BindMember())
        .Field("btn_stoneshop", &dlg_shop::btn_stoneshop, BindMember())
        .Field("txt_stoneshop", &dlg_shop::txt_stoneshop, Bind("btn_stoneshop/txt_stoneshop"))
        .Field("btn_medalshop", &dlg_shop::btn_medalshop, BindMember())
        .Field("txt_medalshop", &dlg_shop::txt_medalshop, Bind("btn_medalshop/txt_medalshop"))
        .Field("btn_random", &dlg_shop::btn_random, BindMember())
        .Field("txt_random", &dlg_shop::txt_random, Bind("btn_random/txt_random"))
        .Field("btn_soul_random", &dlg_shop::btn_soul_random, BindMember())
        .Field("txt_random_soul", &dlg_shop::txt_random_soul,
               Bind("btn_soul_random/txt_random_soul"))
        .Field("soul_randon_event", &dlg_shop::soul_randon_event, BindMember())
        .Field("txt_soul_random_event", &dlg_shop::txt_soul_random_event,
               Bind("soul_randon_event/txt_soul_random_event"))
        .Field("soul_ticket_count_root", &dlg_shop::soul_ticket_count_root,
               Bind("btn_soul_random/soul_ticket_count_root"))
        .Field("txt_soul_ticket_count", &dlg_shop::txt_soul_ticket_count,
               Bind("btn_soul_random/soul_ticket_count_root/txt_soul_ticket_count"))
        .Field("btn_ads_gem", &dlg_shop::btn_ads_gem, BindMember())
        .Field("txt_ads_gem_count", &dlg_shop::txt_ads_gem_count,
               Bind("btn_ads_gem/txt_ads_gem_count"))
        .Field("ads_gem_mask", &dlg_shop::ads_gem_mask, Bind("btn_ads_gem/ads_gem_mask"))
        .Field("btn_ads_coin", &dlg_shop::btn_ads_coin, BindMember())
        .Field("txt_ads_coin_count", &dlg_shop::txt_ads_coin_count,
               Bind("btn_ads_coin/txt_ads_coin_count"))
        .Field("ads_coin_mask", &dlg_shop::ads_coin_mask, Bind("btn_ads_coin/ads_coin_mask"))
        .Field("btn_ads_ruby", &dlg_shop::btn_ads_ruby, BindMember())
        .Field("txt_ads_ruby_count", &dlg_shop::txt_ads_ruby_count,
               Bind("btn_ads_ruby/txt_ads_ruby_count"))
        .Field("ads_ruby_mask", &dlg_shop::ads_ruby_mask, Bind("btn_ads_ruby/ads_ruby_mask"))
        .Field("scrollRect", &dlg_shop::scrollRect, BindMember())
        .Field("grid", &dlg_shop::grid, Bind("scrollRect/viewport/content/grid"));
}

void dlg_shop::RegisterType() {
    eng::reflect::Registry::Register<dlg_shop>("dlg_shop");
    // The row type is registered along with the dialog, because BuildProductList looks up or adds
    // a dlg_shop_item on each row it makes.
    eng::reflect::Registry::Register<dlg_shop_item>("dlg_shop_item");
}

// Registers the types before asking the manager for the dialog by type, then fills it on every
// call, so SetData has to cope with being run again on the same dialog.
dlg_shop* dlg_shop::Open(ShopFocus focus) {
    RegisterType();
    auto* shop = GameContext::DialogManager().GetOrAddDialog<dlg_shop>(DialogOption::BLACK_MASK);
    shop->SetData(focus);
    return shop;
}

// Null while scrollRect is unbound; callers have to test the result.
eng::RectTransform* dlg_shop::Content() const {
    return scrollRect ? scrollRect->content() : nullptr;
}

bool dlg_shop::IsLimitCountOver(const ShopItemState& state) {
    return ShopCounters::IsLimitCountOver(state);
}

bool dlg_shop::CanShowRewardAd() {
    return GameUtil::CanShowRewardAd();
}

// With no tickets the badge is hidden and its old text stays; with 3 it reads "x3". It runs at the
// fill, when the soul box closes, and after a row has sold soul tickets.
void dlg_shop::UpdateSoulTicket() {
    const int tickets = GameContext::UserDataManager().GetSoulTicket();
    SetShown(soul_ticket_count_root, tickets > 0);
    if (tickets > 0) UiUtil::SetText(txt_soul_ticket_count.get(), "x" + std::to_string(tickets));
}

// Gems and rubies are read from the master data on each call, but coins come from adCoinAmount_,
// so that field has to be set before the coin text is asked for.
std::string dlg_shop::AdAmountText(int kind) const {
    if (kind == kGem) return "x" + std::to_string(AdCount(CommonValueKey::ADS_REWARD_GEM_COUNT));
    if (kind == kRuby) return "x" + std::to_string(AdCount(CommonValueKey::ADS_REWARD_RUBY_COUNT));
    return eng::codec::Format("x{0:N0}", adCoinAmount_.Get());
}

void dlg_shop::SetData(ShopFocus focus) {
    // Binding comes first, since every text, mask and button used below is a bound reference.
    Util::UiBinder::BindComponents(*this);
    focus_ = focus;
    eng::Ref<dlg_shop> self(this);
    const auto close = [self] {
        if (self) self->Close(true);
    };
    UiUtil::SetOnClick(btn_close.get(), close);
    UiUtil::SetOnClick(btn_ok.get(), close);
    SetCloseButton(btn_close.get());

    UiUtil::SetCachedText(txt_medalshop.get(), TextKey::MEDAL_SHOP_BUTTON);
    UiUtil::SetCachedText(txt_stoneshop.get(), TextKey::STONE_SHOP_BUTTON);
    UiUtil::SetCachedText(txt_random.get(), TextKey::RANDOM_BOX_BUTTON);
    UiUtil::SetCachedText(txt_random_soul.get(), TextKey::SOUL_RANDOM_BOX_BUTTON);
    UiUtil::SetCloseText(txt_close.get());
    UiUtil::SetText(title.get(), TextKey::SHOP_TITLE);
    UiUtil::SetText(txt_static_ads.get(), TextKey::ADS_VIEW);
    UiUtil::SetText(txt_desc.get(), TextKey::DLG_SHOP_DESC_AND);

    UpdateSoulTicket();
    // The event is judged on server time, not on the device clock. The banner text is set only
    // when the banner is shown.
    const bool event = GameContext::GameEvents().IsActiveAt(GameDefine::EventKind::RANDOM_SOUL,
                                                            GameContext::ServerTime().GetNow());
    SetShown(soul_randon_event, event);
    if (event) UiUtil::SetText(txt_soul_random_event.get(), TextKey::EVENT_SOUL_RANDOM);

    // Has to precede the three labels below: the coin label reads this stored value, and
    // OnClickAds later pays the same one.
    adCoinAmount_.Set(AdCoinAmount());
    UiUtil::SetText(txt_ads_gem_count.get(), AdAmountText(kGem));
    UiUtil::SetText(txt_ads_coin_count.get(), AdAmountText(kCoin));
    UiUtil::SetText(txt_ads_ruby_count.get(), AdAmountText(kRuby));

    UiUtil::SetOnClick(btn_medalshop.get(), [] {
        Dialogs::dlg_medal_shop::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<Dialogs::dlg_medal_shop>(DialogOption::BLACK_MASK)
            ->SetData();
    });
    UiUtil::SetOnClick(btn_stoneshop.get(), [] {
        dlg_stone_shop::RegisterType();
        GameContext::DialogManager().GetOrAddDialog<dlg_stone_shop>(DialogOption::BLACK_MASK)->SetData();
    });
    // Both random boxes add OUT_SIDE_TOUCH_NOT_CLOSE to the black mask, unlike the medal and stone
    // shops above.
    UiUtil::SetOnClick(btn_random.get(), [] {
        dlg_random::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<dlg_random>(DialogOption::BLACK_MASK |
                                        DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE)
            ->SetData();
    });
    UiUtil::SetOnClick(btn_soul_random.get(), [self] {
        if (!self) return;
        // The ticket badge is hidden while the box is open. The close callback below counts the
        // tickets again, so the badge returns only if some are left.
        SetShown(self->soul_ticket_count_root, false);
        dlg_random_soul::RegisterType();
        auto* box = GameContext::DialogManager().GetOrAddDialog<dlg_random_soul>(
            DialogOption::BLACK_MASK | DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE);
        box->SetData();
        box->AddOnClose([self] {
            if (self) self->UpdateSoulTicket();
        });
    });

    const eng::Ref<eng::RectTransform> masks[] = {ads_gem_mask, ads_coin_mask, ads_ruby_mask};
    eng::ui::Text* counts[] = {txt_ads_gem_count.get(), txt_ads_coin_count.get(),
                               txt_ads_ruby_count.get()};
    auto& cooldowns = GameContext::Cooldowns();
    // A ready button gets its mask hidden and keeps the amount label set above. A cooling one gets
    // the mask, has its amount replaced by the remaining time, and starts a countdown that later
    // restores both. This loop therefore has to follow the AdAmountText calls.
    for (int kind : {kGem, kCoin, kRuby}) {
        const bool waiting = !cooldowns.IsReady(AdCooldown(kind));
        SetShown(masks[kind], waiting);
        if (!waiting) continue;
        UiUtil::SetText(counts[kind], cooldowns.GetRemainingText(AdCooldown(kind)));
        StartCoroutine(RunAdCountdown(kind));
    }
    UiUtil::SetOnClick(btn_ads_gem.get(), [self] {
        if (self) self->OnClickAds(kGem);
    });
    UiUtil::SetOnClick(btn_ads_coin.get(), [self] {
        if (self) self->OnClickAds(kCoin);
    });
    UiUtil::SetOnClick(btn_ads_ruby.get(), [self] {
        if (self) self->OnClickAds(kRuby);
    });
    // The list is built in a coroutine that waits a frame, so it is not complete when SetData
    // returns; IsListBuilt tells when it is.
    StartCoroutine(BuildProductList());
}

// Checks the cooldown, then whether an advertisement can be shown, then the provider. A tap during
// the cooldown gets a message, while the other two refusals return without one.
void dlg_shop::OnClickAds(int kind) {
    auto& cooldowns = GameContext::Cooldowns();
    if (!cooldowns.IsReady(AdCooldown(kind))) {
        GameContext::DialogManager().ShowOk(TextKey::ADS_WAIT_TIME);
        return;
    }
    if (!CanShowRewardAd()) return;
    AdsProvider* ads = GameContext::Ads();
    if (!ads) return;
    // The coin amount is the one shown at the opening; the ruby count is read now.
    const int coinAmount = adCoinAmount_.Get();
    const int rubyCount = AdCount(CommonValueKey::ADS_REWARD_RUBY_COUNT);
    eng::Ref<dlg_shop> self(this);
    // The callback carries the coin and ruby amounts as plain copies, because the dialog may be
    // gone when the video ends. The gem count is read from the master data inside the callback,
    // which needs no dialog either.
    ads->ShowAds([self, kind, coinAmount, rubyCount](bool rewarded) {
        // An advertisement that earned nothing is not stamped, so the button stays ready for
        // another try.
        if (!rewarded) return;
        // Earned: paid and stamped whether the shop is still open or not.
        const RewardItem reward =
            kind == kGem ? RewardItem(ItemKind::GEM, AdCount(CommonValueKey::ADS_REWARD_GEM_COUNT))
            : kind == kCoin ? RewardItem(ItemKind::COIN, coinAmount)
                            : RewardItem(ItemKind::RUBY, rubyCount);
        GameUtil::GrantRewards(std::vector<RewardItem>{reward});
        // The stamp has to come before the countdown is started below. RunAdCountdown tests
        // IsReady first, and on an unstamped cooldown it would end at once and hide the mask
        // again.
        GameContext::Cooldowns().Stamp(AdCooldown(kind));
        AnalyticsLogger::LogShowAds(AdName(kind));
        Dialogs::dlg_reward::RegisterType();
        GameContext::DialogManager()
            .GetOrAddDialog<Dialogs::dlg_reward>(DialogOption::BLACK_MASK)
            ->SetData(std::vector<RewardItem>{reward}, TextKey::REWARD_ADS, 0, 0);
        // Reward, stamp, log and reward dialog are done by now. What follows touches the shop's
        // own widgets and needs it alive.
        if (!self) return;
        const eng::Ref<eng::RectTransform> masks[] = {self->ads_gem_mask, self->ads_coin_mask,
                                                      self->ads_ruby_mask};
        SetShown(masks[kind], true);
        self->StartCoroutine(self->RunAdCountdown(kind));
    });
}

// Rewrites the remaining time about once a second until the cooldown is ready, then puts the
// amount back and lifts the mask. With 90 seconds left it makes about 90 passes. The wait runs on
// real time, so a changed game time scale does not stretch it.
eng::Routine dlg_shop::RunAdCountdown(int kind) {
    eng::ui::Text* texts[] = {txt_ads_gem_count.get(), txt_ads_coin_count.get(),
                              txt_ads_ruby_count.get()};
    // A Ref, not the raw pointer, is carried across the waits, since the text may go away while
    // the coroutine is suspended.
    eng::Ref<eng::ui::Text> text(texts[kind]);
    while (!GameContext::Cooldowns().IsReady(AdCooldown(kind))) {
        UiUtil::SetText(text.get(), GameContext::Cooldowns().GetRemainingText(AdCooldown(kind)));
        co_await eng::WaitForSecondsRealtime(1.0f);
    }
    // For coins this is the amount stored by SetData, not a new calculation, so the next payout
    // still matches the label.
    UiUtil::SetText(text.get(), AdAmountText(kind));
    const eng::Ref<eng::RectTransform> masks[] = {ads_gem_mask, ads_coin_mask, ads_ruby_mask};
    SetShown(masks[kind], false);
}

// Empties the old list, collects and sorts the products on offer, makes one row for each, and
// after a frame scrolls to the focused product. listBuilt_ is false from the start until that
// frame has passed.
eng::Routine dlg_shop::BuildProductList() {
    listBuilt_ = false;
    eng::Transform* parent = grid ? grid->transform() : nullptr;
    Dialogs::DestroyChildren(parent);
    // Both lists are emptied together with the row objects; otherwise a second fill would append
    // to the entries of the first.
    rows_.clear();
    products_.clear();
    // The three templates are loaded once here and reused for all rows of the loop below.
    const auto daily = Dialogs::LoadRowTemplate(kDailyRowPath);
    const auto onlyOne = Dialogs::LoadRowTemplate(kOnlyOneRowPath);
    const auto plain = Dialogs::LoadRowTemplate(kRowPath);
    // The daily reset comes before any counter is read.
    ShopCounters::ResetDailyIfReady();
    // Each master row is wrapped in an immutable state that products_ and the row component share.
    // A daily product used up for today is marked by the row's own Refresh, which reads the daily
    // counter.
    for (const auto& row : GameContext::MasterDatabase().GetShopList()) {
        auto state = std::make_shared<const ShopItemState>(row);
        if (state->IsOnSale() && !IsLimitCountOver(*state)) products_.push_back(std::move(state));
    }
    const auto count = static_cast<float>(products_.size());
    const float cell = grid ? grid->cellSize().y : 0.0f;
    const float spacing = grid ? grid->spacing().y : 0.0f;
    // The height is one cell and one spacing per product plus 30. With a cell of 200, a spacing of
    // 10 and 4 products it is 800 + 40 + 30 = 870. It counts products, not the rows actually made.
    if (auto* content = Content()) content->SetSizeDelta({0, cell * count + spacing * count + 30});
    // Products with equal order keep their master data sequence, because the sort is stable. It
    // has to run before the rows are made, and the focus search below uses the sorted index as the
    // row position.
    std::stable_sort(products_.begin(), products_.end(), [](const auto& a, const auto& b) {
        return a->GetMaster().order < b->GetMaster().order;
    });
    for (const auto& state : products_) {
        // The limit type picks the row layout; what is neither COUNT_LIMIT nor DAILY gets the
        // plain one.
        const auto& tmpl = state->GetLimitType() == ShopLimitType::COUNT_LIMIT ? onlyOne
                           : state->GetLimitType() == ShopLimitType::DAILY     ? daily
                                                                               : plain;
        eng::GameObject* go = Dialogs::MakeRow(tmpl, parent);
        // A product whose row could not be made is skipped, so rows_ can be shorter than
        // products_. Do not pair the two by index.
        if (!go) continue;
        go->SetName("item_" + std::to_string(state->GetItemId()));
        // The component is added only if the template does not carry one already.
        auto* item = go->GetComponent<dlg_shop_item>();
        if (!item) item = go->AddComponent<dlg_shop_item>();
        item->SetData(this, state);
        rows_.emplace_back(item);
    }
    // The scroll position is set a frame after the rows are made, so the layout has had a chance
    // to run. listBuilt_ turns true before the scroll, and also when there is no focus.
    co_await eng::NextFrame();
    listBuilt_ = true;
    if (focus_ == ShopFocus::NONE) co_return;
    // NONE has already returned, so whatever is not COIN here looks for "gem".
    const std::string word = focus_ == ShopFocus::COIN ? "coin" : "gem";
    // The first REPEAT product whose icon name holds the word wins. The match is case-sensitive,
    // and without a match the list stays where it is.
    for (std::size_t i = 0; i < products_.size(); ++i) {
        const auto& s = *products_[i];
        if (s.GetLimitType() != ShopLimitType::REPEAT ||
            s.GetMaster().icon_name.find(word) == std::string::npos)
            continue;
        // The first row needs no scrolling. For index 3 with a cell of 200 and a spacing of 10 the
        // offset is 600 + 30 = 630. It is applied to the grid's parent, which the bound path names
        // as the scroll content.
        if (i > 0 && grid)
            if (auto* gridParent = dynamic_cast<eng::RectTransform*>(grid->transform()->parent()))
                gridParent->SetAnchoredPosition(
                    {0, cell * static_cast<float>(i) + spacing * static_cast<float>(i)});
        break;
    }
}

}  // namespace Brevik::Shop
