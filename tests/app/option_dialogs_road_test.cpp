// The options' account, cloud, coupon and login-bonus screens on a booted game's main
// scene: the top bar's option button, then each button of the options, tapped as a finger
// would; each screen opens over the options and its close button returns to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main/sc_main.h"
#include "data/game_context.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "hub_fixture.h"
#include "platform/core/transform.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;

TEST(OptionDialogsRoad, EachButtonOfTheOptionsOpensItsScreenOverThem) {
    Brevik::testing::PersistentFolder folder{"brevik-option-road"};
    HubGame game(folder.root());
    const UserData::DTO start = GameContext::UserDataManager().GetUserData().GetDto();
    HubGame::EditPlayer([&](UserData::DTO& form) {
        form = start;
        form.tuto = {1, 2, 3, 4};
        form.exp = 10;
    });
    ASSERT_NE(game.EnterMain(), nullptr);
    game.RunUntil([] { return HubGame::Dialog("dlg_login_bonus") != nullptr; }, 2);
    EXPECT_TRUE(game.DismissLoginBonus());
    game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 3);
    ASSERT_TRUE(game.Tap("btn_option"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_option") != nullptr; }, 2));
    game.Tick(30);
    struct Case {
        const char* button;
        const char* dialog;
    };
    const Case cases[] = {
        {"button_data", "dlg_data_management"},
        {"button_continue", "dlg_continue_select"},
        {"button_coupon", "dlg_coupon"},
        {"button_login", "dlg_login_bonus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::GameObject* option = HubGame::Dialog("dlg_option");
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(game.TapObject(*option->transform()->Find(c.button)->gameObject()));
        ASSERT_TRUE(game.RunUntil([&] { return HubGame::Dialog(c.dialog) != nullptr; }, 2));
        game.Tick(30);
        eng::GameObject* open = HubGame::Dialog(c.dialog);
        ASSERT_NE(open->transform()->Find("btn_close"), nullptr);
        ASSERT_TRUE(game.TapObject(*open->transform()->Find("btn_close")->gameObject()));
        ASSERT_TRUE(game.RunUntil([&] { return HubGame::Dialog(c.dialog) == nullptr; }, 2));
        EXPECT_NE(HubGame::Dialog("dlg_option"), nullptr) << "the options stay beneath";
    }
}

}  // namespace
}  // namespace Brevik::Scene
