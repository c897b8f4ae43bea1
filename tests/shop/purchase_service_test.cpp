// Store products through the purchase service: success, failure, cancel, a store that
// answers after the shop closed and the time limit passed, one order delivered twice, the
// switches, and a restart between payment and grant.
#include "shop/purchase_service.h"

#include <gtest/gtest.h>

#include "app/hub_fixture.h"
#include "app/network_loading_indicator.h"
#include "foundation/time/remote_config_manager.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "shop_fixture.h"

namespace Brevik::testing {
namespace {

using eng::services::PurchaseOutcome;
using GameDefine::TextKey;
using Shop::PurchaseService;

// Counts purchase records both in memory and in the written save, so a test can tell a grant that
// was stored from one that only reached the running game.
class PurchaseServiceTest : public ShopRoad {
  protected:
    // Goes through the whole list instead of stopping at the first match, so an order recorded
    // twice shows up as 2.
    static int Records(const std::string& order) {
        int n = 0;
        for (const auto& r : User().GetUserData().GetPurchaseRecords())
            if (r.GetOrder() == order) ++n;
        return n;
    }
    // Reads the save as written. A save without the "iap" list counts as 0 records.
    static int StoredRecords() {
        const auto save = StoredJson();
        return save.contains("iap") ? static_cast<int>(save["iap"].size()) : 0;
    }
};

// Each row buys the same product, limited to one per account, with a different store answer.
// Success grants goods and record together and then confirms the order to the store; failure and
// cancel leave gems, records and the daily count untouched and show a message.
TEST_F(PurchaseServiceTest, TheStoresAnswerGrantsOnceWithItsOrderOrShowsItsMessage) {
    struct Case {
        const char* name;
        PurchaseOutcome outcome;
        std::string message;
        int gems;
        std::string shown;  // the OK box ("" for the reward dialog)
    };
    const Case cases[] = {
        {"success", PurchaseOutcome::Success, "", 500, ""},
        {"failure", PurchaseOutcome::Failure, "Card declined", 0, "Card declined"},
        {"cancel", PurchaseOutcome::UserCancelled, "", 0, "Purchase cancelled by the user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for each row, because the success row uses up the account's one purchase of
        // the product.
        Player({});
        Store().SetOutcome(c.outcome, c.message);
        auto* shop = OpenShop();
        // Counting starts once the shop is open, so saves made while opening it do not blur the
        // expected single one.
        auto& saves = CountSaves();
        ASSERT_TRUE(Buy(shop, 9));
        Frames(30);
        EXPECT_EQ(User().GetGem(), c.gems);
        EXPECT_FALSE(GameContext::NetworkLoading().IsShowing());
        if (c.shown.empty()) {
            auto* reward = Top<Dialogs::dlg_reward>();
            ASSERT_NE(reward, nullptr);
            EXPECT_EQ(reward->Title(), TextKey::BUY_COMPLETE);
            EXPECT_EQ(User().GetDiamond(), 20);
            EXPECT_EQ(Records("local-order-1"), 1);
            EXPECT_EQ(StoredRecords(), 1);
            EXPECT_EQ(saves.saves, 1) << "goods and record in one save";
            EXPECT_TRUE(Store().unconfirmed().empty()) << "granted and saved: confirmed";
            CloseAbove(shop);
            // The open shop keeps the row and marks it sold out; only a shop opened afterwards
            // leaves it off the list.
            EXPECT_TRUE(Row(shop, 9)->IsSoldOutShown()) << "one per account";
            CloseAll();
            shop = OpenShop();
            EXPECT_FALSE(Listed(shop, 9));
        } else {
            EXPECT_EQ(OkText(), c.shown);
            EXPECT_TRUE(User().GetUserData().GetPurchaseRecords().empty());
            EXPECT_EQ(Pref("count_limit_daily_9"), 0);
        }
        CloseAll();
        // Takes the last log sink off and drops the counter, so the next row's count begins anew.
        eng::log::Get("UserDataManager")->sinks().pop_back();
        counter_.reset();
    }
}

// The time limit ends the waiting, not the purchase. The player sees the error and closes the
// shop, yet the order remains pending at the store, and its late success must still grant the 200
// gems and 30 stones, because the money was taken.
TEST_F(PurchaseServiceTest, ALateSuccessAfterTheShopClosedAndTheLimitPassedIsGrantedOnce) {
    Player({});
    Store().SetOutcome(PurchaseOutcome::NeverAnswers);
    auto* shop = OpenShop();
    ASSERT_TRUE(Buy(shop, 8));
    EXPECT_TRUE(GameContext::NetworkLoading().IsShowing());
    // One second beyond the limit, so the timeout has certainly fired.
    Seconds(PurchaseService::kDefaultTimeLimitSeconds + 1);
    EXPECT_FALSE(GameContext::NetworkLoading().IsShowing());
    EXPECT_EQ(OkText(), Text(TextKey::PURCHASE_FAILD_WITH_ERROR));
    CloseAll();
    ASSERT_TRUE(Store().pendingPurchase());
    Store().CompletePending(PurchaseOutcome::Success);
    Frames(10);
    EXPECT_EQ(User().GetGem(), 200);
    EXPECT_EQ(User().GetStone(), 30);
    EXPECT_EQ(Records("local-order-1"), 1);
    EXPECT_NE(Top<Dialogs::dlg_reward>(), nullptr);
}

// The order id decides, not the product: the second delivery of order-7 is answered with
// AlreadyGranted and the gems stay at 200 instead of 400. An unknown product is refused even with
// a new order.
TEST_F(PurchaseServiceTest, OneOrderDeliveredTwiceGrantsOnce) {
    Player({});
    auto& service = PurchaseService::Current();
    EXPECT_EQ(service.Grant("brevik.supply.crate", "order-7"), PurchaseService::Result::Granted);
    EXPECT_EQ(service.Grant("brevik.supply.crate", "order-7"),
              PurchaseService::Result::AlreadyGranted);
    EXPECT_EQ(User().GetGem(), 200);
    EXPECT_EQ(Records("order-7"), 1);
    EXPECT_EQ(service.Grant("no.such.product", "order-8"), PurchaseService::Result::NotGranted);
}

TEST_F(PurchaseServiceTest, PurchasesSwitchedOffRemotelyAreRefusedBeforeTheStore) {
    // Each switch is tried alone on a fresh DTO, so either one must be enough to block the
    // purchase.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        Player({});
        RemoteSwitches::DTO dto;
        (which == 0 ? dto.close_purchase_and : dto.close_shop_all) = 1;
        GameContext::CloudBackend().GetRemoteConfig().SetSwitches(
            std::make_shared<RemoteSwitches>(dto));
        auto* shop = OpenShop();
        TapBuy(shop, 8);
        EXPECT_EQ(OkText(), Text(TextKey::CLOSE_SHOP_FUNC));
        // An empty history shows the refusal came before the store was involved, so no payment can
        // have been started.
        EXPECT_TRUE(Store().history().empty());
        CloseAll();
    }
}

// Two starts of the game on one folder: the store took the money, the app stopped before
// the answer reached the game; the next start grants it, once.
TEST(PurchaseRestartTest, APaymentMadeBeforeTheAppStoppedIsGrantedOnceAtTheNextStart) {
    // The three starts share this folder, and each HubGame ends with its scope. What passes from
    // one start to the next is therefore only what was written there.
    PersistentFolder folder("brevik-purchase");
    {
        HubGame game(folder.root());
        ASSERT_TRUE(HubGame::Booted());
        game.Tick(10);  // the store's answer to the start-up
        auto& store = eng::services::Services::Current().localPurchases();
        ASSERT_TRUE(store.IsReady());
        // The store takes the payment but gives the game no answer, which stands for an app
        // stopped in between.
        store.SetOutcome(PurchaseOutcome::PaidNoAnswer);
        const int gems = GameContext::UserDataManager().GetGem();
        for (const auto& row : GameContext::MasterDatabase().GetShopList())
            if (row.item_id == 8) PurchaseService::Current().Buy(Shop::ShopItemState(row), {});
        game.Tick(30);
        EXPECT_EQ(GameContext::UserDataManager().GetGem(), gems);
        // The paid order stays unconfirmed, and that is what makes the store deliver it again at
        // the next start.
        EXPECT_EQ(store.unconfirmed().size(), 1u);
    }
    int gems = 0;
    {
        HubGame game(folder.root());
        ASSERT_TRUE(HubGame::Booted());
        game.Tick(30);
        const auto& records = GameContext::UserDataManager().GetUserData().GetPurchaseRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records.front().GetOrder(), "local-order-1");
        EXPECT_TRUE(eng::services::Services::Current().localPurchases().unconfirmed().empty());
        gems = GameContext::UserDataManager().GetGem();
    }
    // The third start shows that both the grant and its confirmation were kept: the gems and the
    // single record are unchanged.
    HubGame game(folder.root());
    ASSERT_TRUE(HubGame::Booted());
    game.Tick(30);
    EXPECT_EQ(GameContext::UserDataManager().GetGem(), gems) << "nothing granted twice";
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetPurchaseRecords().size(), 1u);
}

// The store confirmed nothing (the app stopped after the grant): the next start's delivery
// finds the order in the save and grants nothing.
TEST(PurchaseRestartTest, AGrantedOrderDeliveredAgainAtTheNextStartGrantsNothing) {
    PersistentFolder folder("brevik-purchase");
    int gems = 0;
    {
        HubGame game(folder.root());
        ASSERT_TRUE(HubGame::Booted());
        game.Tick(10);  // the store's answer to the start-up
        auto& store = eng::services::Services::Current().localPurchases();
        // The grant goes through, but the store does not register the confirmation, so the order
        // is delivered again although the save already holds it.
        store.script().confirms = false;
        for (const auto& row : GameContext::MasterDatabase().GetShopList())
            if (row.item_id == 8) PurchaseService::Current().Buy(Shop::ShopItemState(row), {});
        game.Tick(30);
        // Taken after the grant, so any increase at the next start would be a second one.
        gems = GameContext::UserDataManager().GetGem();
        EXPECT_EQ(store.unconfirmed().size(), 1u);
    }
    HubGame game(folder.root());
    ASSERT_TRUE(HubGame::Booted());
    game.Tick(30);
    EXPECT_EQ(GameContext::UserDataManager().GetGem(), gems);
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetPurchaseRecords().size(), 1u);
    // A repeated delivery that grants nothing must still be confirmed; otherwise the store would
    // keep bringing the order back.
    EXPECT_TRUE(eng::services::Services::Current().localPurchases().unconfirmed().empty());
}

}  // namespace
}  // namespace Brevik::testing
