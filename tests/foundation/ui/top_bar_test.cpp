// The main scene's top bar and its play-ticket view on the game's templates: balances that
// follow the streams, the level, the ticket texts and the gem refill through its pay box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/recharge_counter.h"
#include "dialogs/dlg_pay_yesno.h"
#include "foundation/ui/heart_view.h"
#include "foundation/ui/sc_main_top_bar.h"
#include "foundation/ui/top_bar_world.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "shop/dlg_shop.h"

namespace Brevik::testing {
namespace {

using Common::HeartView;

class TopBarTest : public ::testing::Test {
  protected:
    // The save can be replaced by a derived fixture; this default gives a coin balance that does
    // not fit 32 bits and enough gems for a refill.
    explicit TopBarTest(const std::string& save = R"({"coin": 12345678901, "gem": 500,
        "ruby": 7, "exp": 300})")
        : top(save) {}
    ScMainTopBar& MakeBar() {
        // The type has to be known before the template is instantiated, or GetComponent could not
        // find the bar on it.
        ScMainTopBar::RegisterType();
        auto tpl = eng::Resources::Load<eng::GameObjectTemplate>("Common/ScMainTopBar");
        EXPECT_TRUE(tpl);
        eng::GameObject* go = tpl->Instantiate(top.canvas->transform());
        auto* bar = go->GetComponent<ScMainTopBar>();
        bar->Init();
        top.world.Frames(2);
        return *bar;
    }
    RechargeCounter& Tickets() { return TopBarWorld::Player().GetStaminaCounter(); }
    // Taps the bar's refill, lets the pay box open and answers it.
    void Refill(bool yes, ScMainTopBar& bar) {
        top.world.Tap(*bar.heartView_()->button_add_()->gameObject());
        top.world.Frames(30);
        auto* box = dynamic_cast<Dialogs::dlg_pay_yesno*>(TopBarWorld::Dialogs().TopDialog());
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(box, nullptr);
        top.world.Tap(*(yes ? box->button_yes_() : box->button_no_())->gameObject());
        // Long enough for the pay box to close and for a box that follows it to open.
        top.world.Frames(60);
    }
    TopBarWorld top;
};

TEST_F(TopBarTest, BalancesBeyond32BitsWithSeparatorsAndTheyFollowTheStreams) {
    ScMainTopBar& bar = MakeBar();
    EXPECT_EQ(bar.gold_()->text(), "12,345,678,901");
    EXPECT_EQ(bar.gem_()->text(), "500");
    EXPECT_EQ(bar.ruby_()->text(), "7");
    EXPECT_EQ(bar.txt_exp_level_()->text(), "Lv.2");
    // Experience 300 with 100 counted towards level 3 means that level 2 starts at 200: 100 / 400
    // = 0.25.
    EXPECT_FLOAT_EQ(bar.exp_slider_()->value(), 0.25f);  // 100 of the 400 to level 3

    auto& player = TopBarWorld::Player();
    player.AddCoin(1000);
    player.AddGem(1500);
    player.AddRuby(3);
    // No frame has run since the three calls, so the texts follow the streams directly and not
    // through a timed refresh.
    EXPECT_EQ(bar.gold_()->text(), "12,345,679,901");
    EXPECT_EQ(bar.gem_()->text(), "2,000");
    EXPECT_EQ(bar.ruby_()->text(), "10");
    // 500 + 1500 = 2000: a price equal to the whole balance can be paid and leaves exactly 0.
    ASSERT_TRUE(player.TrySpend(GameDefine::ItemKind::GEM, 2000, false));
    EXPECT_EQ(bar.gem_()->text(), "0");

    // The bar gone, the streams reach nothing of it.
    eng::Object::Destroy(bar.gameObject());
    // The frame completes the destroy. A subscription that outlived the bar would write to a
    // destroyed text in the next call; there is nothing to expect beyond getting through it.
    top.world.Frames(1);
    player.AddCoin(5);
}

TEST_F(TopBarTest, FullTicketsShowFullAndTheMaximumTwice) {
    ScMainTopBar& bar = MakeBar();
    // PLAYTICKET 5 + MaxStamina 4 of level 2.
    EXPECT_EQ(bar.heartView_()->txt_playticket_count_()->text(), "9/9");
    EXPECT_EQ(bar.heartView_()->txt_remain_()->text(), "FULL");
}

TEST_F(TopBarTest, ARefillSpendsTheGemsFillsTheTicketsAndTellsSo) {
    ScMainTopBar& bar = MakeBar();
    ASSERT_TRUE(TopBarWorld::Player().UseStamina(3));
    // The ticket texts are redrawn on a timer, unlike the balances, so the test has to wait for
    // the next refresh to see 9 - 3 = 6.
    top.world.Seconds(1.1f);  // the one-second refresh
    EXPECT_EQ(bar.heartView_()->txt_playticket_count_()->text(), "6/9");
    EXPECT_NE(bar.heartView_()->txt_remain_()->text(), "FULL");

    Refill(true, bar);
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 380);  // 500 - 120
    EXPECT_TRUE(Tickets().IsFull());
    EXPECT_EQ(bar.heartView_()->txt_playticket_count_()->text(), "9/9");
    // The pay box is closed by now and the message has taken its place on top.
    EXPECT_EQ(TopBarWorld::TopDialogName(), "DefaultOk");
    auto* ok = dynamic_cast<Core::Dialog::UGUI::DefaultOk*>(TopBarWorld::Dialogs().TopDialog());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->txt_desc_()->text(), "Tickets refilled");
    // Saved: the reload keeps it.
    TopBarWorld::Player().Init();
    // Reading the player again replaces the values in memory by the saved ones, so both the
    // payment and the refill must have been written.
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 380);
    EXPECT_TRUE(Tickets().IsFull());
}

TEST_F(TopBarTest, NoOrAFullCounterChangesNothing) {
    ScMainTopBar& bar = MakeBar();
    // Full: no pay box at all.
    top.world.Tap(*bar.heartView_()->button_add_()->gameObject());
    // Time for a box to appear if the tap had asked for one; the check would mean little in the
    // same frame.
    top.world.Frames(10);
    EXPECT_EQ(TopBarWorld::TopDialogName(), "");
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 500);

    ASSERT_TRUE(TopBarWorld::Player().UseStamina(2));
    Refill(false, bar);
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 500);
    // 9 - 2 = 7: a no neither refills nor takes a ticket, and no message follows.
    EXPECT_EQ(Tickets().GetCurrent(), 7);
    EXPECT_EQ(TopBarWorld::TopDialogName(), "");
}

TEST_F(TopBarTest, FilledWhileTheBoxWasOpenSpendsNothing) {
    ScMainTopBar& bar = MakeBar();
    ASSERT_TRUE(TopBarWorld::Player().UseStamina(2));
    // The steps of Refill are written out here because the tickets have to fill up between the
    // opening of the box and the answer.
    top.world.Tap(*bar.heartView_()->button_add_()->gameObject());
    top.world.Frames(30);
    auto* box = dynamic_cast<Dialogs::dlg_pay_yesno*>(TopBarWorld::Dialogs().TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->txt_price_()->text(), "x120");
    EXPECT_EQ(box->txt_desc_()->text(), "Refill the tickets?");
    TopBarWorld::Player().RefillCharges("PLAYTICKET");  // filled meanwhile
    top.world.Tap(*box->button_yes_()->gameObject());
    top.world.Frames(60);
    // The counter is looked at again when the answer comes: a yes for tickets that are already
    // full costs nothing and brings no message.
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 500);
    EXPECT_EQ(TopBarWorld::TopDialogName(), "");
}

class TopBarPoorTest : public TopBarTest {
  protected:
    // One gem short of the price of 120, the closest balance that must still be refused.
    TopBarPoorTest() : TopBarTest(R"({"gem": 119})") {}
};

TEST_F(TopBarPoorTest, TooFewGemsChangeNothingAndTellNothing) {
    ScMainTopBar& bar = MakeBar();
    // With full tickets no pay box would open, so one is used first.
    ASSERT_TRUE(TopBarWorld::Player().UseStamina(1));
    Refill(true, bar);
    EXPECT_EQ(TopBarWorld::Player().GetGem(), 119);
    EXPECT_FALSE(Tickets().IsFull());
    // The yes is taken and the box closes, but without a payment there is no message either.
    EXPECT_EQ(TopBarWorld::TopDialogName(), "");
}

TEST_F(TopBarTest, TheShopButtonsOpenTheShopOnTheirTabAndOptionItsDialog) {
    ScMainTopBar& bar = MakeBar();
    struct Case {
        eng::ui::Button* button;
        const char* dialog;
        // Compared only when the dialog on top is the shop, so the value of the option button's
        // row is not used.
        Shop::dlg_shop::ShopFocus focus;
    };
    const Case cases[] = {{bar.btn_gem_(), "dlg_shop", Shop::dlg_shop::ShopFocus::GEM},
                          {bar.btn_coin_(), "dlg_shop", Shop::dlg_shop::ShopFocus::COIN},
                          {bar.btn_option_(), "dlg_option", Shop::dlg_shop::ShopFocus::NONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_NE(c.button, nullptr);
        top.world.Tap(*c.button->gameObject());
        top.world.Frames(30);
        EXPECT_EQ(TopBarWorld::TopDialogName(), c.dialog);
        // The cast gives null for the option dialog, which skips the shop checks for that case.
        if (auto* shop = dynamic_cast<Shop::dlg_shop*>(TopBarWorld::Dialogs().TopDialog())) {
            EXPECT_EQ(shop->GetFocus(), c.focus);
            EXPECT_EQ(shop->title_()->text(), "Market");
        }
        // The dialog must be gone before the next round, or it would lie over the button to be
        // tapped.
        TopBarWorld::Dialogs().CloseAll(false);
        top.world.Frames(2);
    }
}

TEST_F(TopBarTest, ThePayBoxShowsItsPriceAndAnswersOnce) {
    struct Case {
        int price;
        const char* shown;
    };
    // Zero and negative prices both read "Free"; only a positive one is shown as a number.
    for (const Case c : {Case{0, "Free"}, Case{-5, "Free"}, Case{250, "x250"}}) {
        SCOPED_TRACE(c.price);
        Dialogs::dlg_pay_yesno::RegisterType();
        auto* box = TopBarWorld::Dialogs().GetOrAddDialog<Dialogs::dlg_pay_yesno>(
            Core::Dialog::DialogOption::BLACK_MASK);
        // A list and not a single flag, so that a second answer would show: one no must leave
        // exactly one entry.
        std::vector<bool> answers;
        box->Init(GameDefine::PayKind::GEM, c.price, "Pay?", [&](bool a) { answers.push_back(a); });
        top.world.Frames(30);
        EXPECT_EQ(box->txt_price_()->text(), c.shown);
        EXPECT_EQ(box->txt_desc_()->text(), "Pay?");
        top.world.TapAt({20, 20});  // the mask: nothing
        top.world.Frames(2);
        EXPECT_TRUE(answers.empty());
        top.world.BackKey();  // the back key answers no
        // Leaves time for the box to close, so that a late second answer would be caught and the
        // next round starts without a dialog.
        top.world.Frames(60);
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(TopBarWorld::TopDialogName(), "");
    }
}

}  // namespace
}  // namespace Brevik::testing
