// The roads into the shop on a booted game's main scene: the menu's shop button, the top
// bar's coin and gem buttons, and the missing-currency question; every road passes a focus
// and both coin roads scroll to the same row; the shop's own buttons open the medal and
// stone shops with their lists.
#include <gtest/gtest.h>

#include "app/hub_fixture.h"
#include "foundation/ui/sc_main_top_bar.h"
#include "foundation/ui/ugui_dialogs.h"
#include "foundation/util/game_util.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "player/user_data.h"
#include "dialogs/dlg_medal_shop.h"
#include "shop/dlg_shop.h"
#include "shop/dlg_stone_shop.h"
#include "shop/shop_item_state.h"

namespace Brevik::testing {
namespace {

using Shop::dlg_shop;
using Focus = dlg_shop::ShopFocus;

// Boots a whole game, enters the main scene and clears the login bonus, so that each test starts
// with no dialog open. The tests then tap real buttons and look at whichever dialog is on top.
// Opened waits for the shop's list, records its focus and scroll offset and closes everything,
// which leaves the main scene ready for the next road. Waits are bounded, so a shop that fails to
// open ends in a failed check and not in a hang.
class ShopRoadTest : public ::testing::Test {
  protected:
    ShopRoadTest() : game(folder.root()) {
        // The player's data is edited before EnterMain, so the main scene starts with these
        // values.
        HubGame::EditPlayer([](UserData::DTO& form) {
            form.tuto = {1, 2, 3, 4};
            form.exp = 10;
        });
        main = game.EnterMain();
        game.RunUntil([] { return HubGame::Dialog("dlg_login_bonus") != nullptr; }, 2);
        EXPECT_TRUE(game.DismissLoginBonus());
        // Shop() and the tests read the top dialog, so nothing may be left open from the login.
        game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 3);
    }
    // Null when no dialog is open or when the top one is not the shop.
    dlg_shop* Shop() const {
        return dynamic_cast<dlg_shop*>(GameContext::DialogManager().TopDialog());
    }
    // The shop's list offset once its list is built, and its focus.
    std::pair<Focus, float> Opened() {
        // The offset means nothing until the rows exist, so this waits for the built list. The
        // wait may run out, which is why the shop is looked up again and checked below.
        game.RunUntil([&] { return Shop() && Shop()->IsListBuilt(); }, 5);
        auto* shop = Shop();
        // An offset of -1 matches none of the expected values (0 or above), so a shop that never
        // opened fails the checks.
        if (!shop) return {Focus::NONE, -1};
        // Copied before CloseAll, because the shop is not to be read once it is closed.
        const auto result = std::make_pair(shop->GetFocus(), shop->Content()->anchoredPosition().y);
        GameContext::DialogManager().CloseAll(false);
        game.Tick(10);
        return result;
    }

    // Declared before game, whose constructor takes this folder's root; members are also destroyed
    // in reverse order, so the folder outlives the game.
    PersistentFolder folder{"brevik-shop-road"};
    HubGame game;
    Scene::ScMain* main = nullptr;
};

TEST_F(ShopRoadTest, EveryRoadOpensTheShopWithItsFocusAndBothCoinRoadsScrollAlike) {
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(game.Tap("btn_shop"));
    const auto menu = Opened();
    EXPECT_EQ(menu.first, Focus::NONE);
    EXPECT_EQ(menu.second, 0.0f);

    ASSERT_NE(main->TopBar(), nullptr);
    game.TapObject(*main->TopBar()->btn_coin_()->gameObject());
    const auto coin = Opened();
    EXPECT_EQ(coin.first, Focus::COIN);
    EXPECT_GT(coin.second, 0.0f) << "the first repeatable coin product is not the first row";

    GameUtil::AskCoinStore();
    game.Tick(30);
    auto* ask =
        dynamic_cast<Core::Dialog::UGUI::DefaultYesNo*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(ask, nullptr);
    game.TapObject(*ask->button_yes_()->gameObject());
    const auto asked = Opened();
    // Compares focus and offset together, so the same focus with a different scroll position would
    // fail.
    EXPECT_EQ(asked, coin) << "the question's road and the top bar's land on the same row";

    game.TapObject(*main->TopBar()->btn_gem_()->gameObject());
    const auto gem = Opened();
    EXPECT_EQ(gem.first, Focus::GEM);
    // The offset equals that of the menu's road, so only the focus tells the two apart.
    EXPECT_EQ(gem.second, 0.0f) << "the first gem product is the first row";
}

TEST_F(ShopRoadTest, TheShopsButtonsOpenTheMedalAndStoneShopsWithTheirRows) {
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(game.Tap("btn_shop"));
    game.RunUntil([&] { return Shop() && Shop()->IsListBuilt(); }, 5);
    ASSERT_TRUE(game.Tap("btn_medalshop"));
    auto* medal = dynamic_cast<Dialogs::dlg_medal_shop*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(medal, nullptr);
    // Rows are polled for, since they may appear some frames after the dialog does.
    EXPECT_TRUE(game.RunUntil(
        [&] { return !medal->gameObject()->GetComponentsInChildren<Dialogs::dlg_medal_shop_item>().empty(); }, 5))
        << "the medal shop opened without its rows";
    // Back to the main scene, as the second half starts again from the menu's shop button; medal
    // is not used after this.
    GameContext::DialogManager().CloseAll(false);
    game.Tick(10);

    ASSERT_TRUE(game.Tap("btn_shop"));
    game.RunUntil([&] { return Shop() && Shop()->IsListBuilt(); }, 5);
    ASSERT_TRUE(game.Tap("btn_stoneshop"));
    auto* stone = dynamic_cast<Shop::dlg_stone_shop*>(GameContext::DialogManager().TopDialog());
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(game.RunUntil([&] { return stone->RowCount() > 0; }, 5))
        << "the stone shop opened without its rows";
}

}  // namespace
}  // namespace Brevik::testing
