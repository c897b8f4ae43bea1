// The shop's buy flows on the dialogs' road: each pay type and limit, the daily reset across
// products, a lasting count limit for a product paid in gems, the advertisement product's
// mark, the missing-currency messages, one save per purchase.
#include <gtest/gtest.h>

#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop/shop_counters.h"
#include "shop_fixture.h"

namespace Brevik::testing {
namespace {

using GameDefine::TextKey;
using Shop::dlg_shop;

// Drives the shop through its rows' buy buttons and then checks balances, stored counters and
// sold-out marks. A test calls Player first, which starts a fresh run, and then OpenShop; the
// pointer it returns serves until CloseAll, after which the shop is opened again. A purchase
// leaves a reward dialog on top, so CloseAbove runs before the next step that looks at the top
// dialog. Products that ask a question go through Buy, while sold-out, unaffordable and
// advertisement products go through TapBuy, where no answer is expected.
class ShopBuyTest : public ShopRoad {};

TEST_F(ShopBuyTest, TheShopAndItsRowsBindEveryFieldAndListWhatIsOnSaleInOrder) {
    Player({});
    // The sink has to exist before the shop opens, because the binder's messages are logged during
    // the opening.
    eng::log::TestSink sink;
    auto* shop = OpenShop();
    std::vector<std::string> missing;
    for (const auto& r : sink.Records())
        if (r.message.find("can't find") != std::string::npos) missing.push_back(r.message);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    std::vector<int> ids;
    for (const auto& row : shop->Rows()) ids.push_back(row->State()->GetItemId());
    // By order; the ended sale (17) is not on sale.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(Shop::ShopCounters::GetDailyCount(3), 0);
}

TEST_F(ShopBuyTest, ADailyProductSellsTwiceADayThenAgainAfterTheReset) {
    // The limit is set to 2 here so that the loop below reaches it exactly, whatever the sample
    // row says.
    Player({{"gem", 1000}}, EditRow(3, [](nlohmann::json& r) { r["sales_count"] = 2; }));
    auto* shop = OpenShop();
    ASSERT_TRUE(Listed(shop, 3));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Buy(shop, 3)) << i;
        EXPECT_NE(Top<Dialogs::dlg_reward>(), nullptr);
        CloseAbove(shop);
    }
    // Two sales take 1000 gems to 900, so one costs 50; the sale after the reset brings 850.
    EXPECT_EQ(User().GetGem(), 900);
    EXPECT_EQ(User().GetCoin(), 20000);
    EXPECT_TRUE(Row(shop, 3)->IsSoldOutShown());
    TapBuy(shop, 3);
    EXPECT_EQ(Top<dlg_shop>(), shop) << "sold out: nothing opens";
    NextDay();
    ASSERT_TRUE(Buy(shop, 3)) << "the reset clears the count at the click";
    CloseAbove(shop);
    // The stored count had reached 2. It reads 1 and not 3 because the reset cleared it before
    // this sale was added.
    EXPECT_EQ(Pref("shop_daily_3"), 1);
    EXPECT_EQ(User().GetGem(), 850);
}

TEST_F(ShopBuyTest, TheDailyResetClearsEveryDailyProductNotOnlyTheOneBought) {
    Player({{"gem", 1000}, {"ruby", 100}});
    auto* shop = OpenShop();
    ASSERT_TRUE(Buy(shop, 3));
    CloseAbove(shop);
    ASSERT_TRUE(Buy(shop, 16));
    CloseAbove(shop);
    // Proves that a count was stored, so the zero read after the reset means it was cleared.
    EXPECT_EQ(Pref("shop_daily_16"), 1);
    NextDay();
    // Only product 3 is bought on the new day, so product 16's count can change only through the
    // shared reset.
    ASSERT_TRUE(Buy(shop, 3));
    CloseAbove(shop);
    EXPECT_EQ(Pref("shop_daily_3"), 1);
    EXPECT_EQ(Pref("shop_daily_16"), 0) << "yesterday's soul tickets count no more";
}

TEST_F(ShopBuyTest, ACountLimitProductPaidInGemsIsGoneAtTheNextOpening) {
    Player({{"gem", 1000}});
    auto* shop = OpenShop();
    ASSERT_TRUE(Buy(shop, 4));
    CloseAbove(shop);
    EXPECT_TRUE(Row(shop, 4)->IsSoldOutShown());
    TapBuy(shop, 4);
    EXPECT_EQ(Top<dlg_shop>(), shop);
    CloseAll();
    // A sold-out row stays in the open shop with its mark; the list drops it only when it is built
    // again.
    shop = OpenShop();
    EXPECT_FALSE(Listed(shop, 4)) << "sold out for good, although no purchase record exists";
    // Product 3 still being listed shows that the list was built and that only product 4 left it.
    EXPECT_TRUE(Listed(shop, 3));
    EXPECT_EQ(User().GetGem(), 900);
}

TEST_F(ShopBuyTest, AnAdvertisementProductIsSoldOutWhileItsRuleRuns) {
    Player({});
    auto* shop = OpenShop();
    ASSERT_FALSE(Row(shop, 14)->IsSoldOutShown());
    TapBuy(shop, 14);
    // No question is answered here: the video plays and pays out while these frames run.
    Frames(60);
    EXPECT_EQ(User().GetRuby(), 2) << "the video was watched: the goods came without a question";
    CloseAbove(shop);
    EXPECT_TRUE(Row(shop, 14)->IsSoldOutShown());
    TapBuy(shop, 14);
    Frames(60);
    EXPECT_EQ(User().GetRuby(), 2) << "the rule runs: no second video";
    CloseAll();
    shop = OpenShop();
    EXPECT_TRUE(Row(shop, 14)->IsSoldOutShown());
    // Clears the rule's last run, which makes it ready again; the mark is then read from a newly
    // opened shop.
    GameContext::Cooldowns().ResetLastRun("shop_video_ruby");
    CloseAll();
    shop = OpenShop();
    EXPECT_FALSE(Row(shop, 14)->IsSoldOutShown());
}

TEST_F(ShopBuyTest, AnAdvertisementWatchedAfterTheShopClosedStillPays) {
    Player({});
    auto* shop = OpenShop();
    TapBuy(shop, 14);
    // The dialogs close before the last 60 frames, so a payout landing in them has no open shop to
    // lean on.
    CloseAll();
    Frames(60);
    EXPECT_EQ(User().GetRuby(), 2);
    // The rule must have started too, or the same video could be paid again at once.
    EXPECT_FALSE(GameContext::Cooldowns().IsReadyByName("shop_video_ruby"));
}

TEST_F(ShopBuyTest, AMissingCurrencyTellsWhichAndChangesNothing) {
    Player({});
    struct Case {
        int item;
        TextKey message;  // TextKey{} for none
    };
    const Case cases[] = {{7, TextKey::NEED_COIN},
                          {3, TextKey::NEED_GEM},
                          {16, TextKey::NEED_RUBY},
                          {11, TextKey::NEED_MEDAL},
                          {12, TextKey::NEED_STONE},
                          {13, TextKey::NEED_SOUL_TICKET},
                          {10, TextKey{}}};
    auto* shop = OpenShop();
    // Comparing the whole stored save catches a change in any stored field, not only in the
    // currency that was short.
    const std::string before = StoredSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TapBuy(shop, c.item);
        // Product 10, paid in diamonds, opens no box at all, so the shop itself must still be on
        // top.
        if (c.message == TextKey{}) {
            EXPECT_EQ(Top<dlg_shop>(), shop);
        } else {
            EXPECT_EQ(OkText(), Text(c.message));
        }
        EXPECT_EQ(Top<Core::Dialog::UGUI::DefaultYesNo>(), nullptr) << "no store offered";
        CloseAbove(shop);
    }
    EXPECT_EQ(StoredSave(), before);
}

TEST_F(ShopBuyTest, EachPayTypeSpendsItsCurrencyAndGrantsInOneSave) {
    Player({{"coin", 5000},
            {"gem", 100},
            {"ruby", 40},
            {"dia", 5},
            {"medal", 10},
            {"stone", 10},
            {"s_ticket", 1}});
    struct Case {
        int item;
        std::function<long long()> paid;
        long long after;
    };
    // The order matters, since balances carry over from case to case. Rubies: 40, plus 2 granted
    // along the way, less 30, leaves 12. Soul tickets: 1 at the start, plus 5 from product 16,
    // less 1 for product 13, leaves 5.
    const Case cases[] = {
        {7, [] { return User().GetCoin(); }, 4000},
        {6, [] { return User().GetGem(); }, 80},
        {16, [] { return User().GetRuby(); }, 40 + 2 - 30},
        {10, [] { return User().GetDiamond(); }, 0},
        {11, [] { return User().GetMedal(); }, 0},
        {12, [] { return User().GetStone(); }, 0},
        {13, [] { return static_cast<long long>(User().GetSoulTicket()); }, 5},
    };
    auto* shop = OpenShop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // A new counter for each purchase, attached after the shop has opened, so that only this
        // purchase's saves are counted.
        auto& saves = CountSaves();
        ASSERT_TRUE(Buy(shop, c.item));
        EXPECT_EQ(saves.saves, 1);
        EXPECT_EQ(c.paid(), c.after);
        auto* reward = Top<Dialogs::dlg_reward>();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->Title(), TextKey::BUY_COMPLETE);
        CloseAbove(shop);
        // Takes the counter off the logger again; pop_back removes the last sink, so none may be
        // added after it. The reset below matters as well: the fixture's destructor pops a sink
        // whenever counter_ is set and would otherwise remove a second one. If an ASSERT leaves
        // the loop early, that destructor does the removal.
        eng::log::Get("UserDataManager")->sinks().pop_back();
        counter_.reset();
    }
}

}  // namespace
}  // namespace Brevik::testing

namespace Brevik::testing {
namespace {

// These buttons sit on the shop dialog itself, outside the product grid, so they are tapped and
// read by path.
class ShopAdsTest : public ShopRoad {};

TEST_F(ShopAdsTest, AnAdButtonPaysOnceThenWaitsForItsCooldown) {
    Player({});
    auto* shop = OpenShop();
    // Player is given no gem balance here, so the gain is measured against what the run starts
    // with.
    const int gems = User().GetGem();
    Tap(shop, "btn_ads_gem");
    Frames(60);
    EXPECT_EQ(User().GetGem(), gems + 5);
    auto* reward = Top<Dialogs::dlg_reward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->Title(), TextKey::REWARD_ADS);
    CloseAbove(shop);
    EXPECT_TRUE(Active(shop, "btn_ads_gem/ads_gem_mask"));
    // A tap during the cooldown opens a box with the waiting message and leaves the gems as they
    // were.
    Tap(shop, "btn_ads_gem");
    Frames(30);
    EXPECT_EQ(OkText(), Text(TextKey::ADS_WAIT_TIME));
    EXPECT_EQ(User().GetGem(), gems + 5);
}

TEST_F(ShopAdsTest, BuyingSoulTicketsShowsTheirCountAtOnce) {
    Player({{"ruby", 30}});
    auto* shop = OpenShop();
    EXPECT_FALSE(Active(shop, "btn_soul_random/soul_ticket_count_root"));
    ASSERT_TRUE(Buy(shop, 16));
    CloseAbove(shop);
    // Read from the same open shop, so the count has to be refreshed by the purchase and not by a
    // new opening.
    EXPECT_TRUE(Active(shop, "btn_soul_random/soul_ticket_count_root"));
    EXPECT_EQ(TextAt(shop, "btn_soul_random/soul_ticket_count_root/txt_soul_ticket_count"), "x5");
}

}  // namespace
}  // namespace Brevik::testing
