// The main menu's box entries on a booted game's main scene: each opens its box filled, and
// one draw goes through to its result, as a finger would tap it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/hub_fixture.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "player/seeded_random.h"
#include "player/user_data.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_soul.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;

// Drives the real main scene by taps, from the menu button to the end of a draw. Enter must come
// first, because it prepares the player and clears the dialogs that would cover the menu; DrawOnce
// then works on whichever box is already open.
class BoxMenuRoad : public ::testing::Test {
  protected:
    BoxMenuRoad() : game(folder.root()) {
        // The booted game's own player data is the base for Enter, so only the fields it sets
        // differ.
        start = GameContext::UserDataManager().GetUserData().GetDto();
    }

    void Enter() {
        HubGame::EditPlayer([&](UserData::DTO& form) {
            form = start;
            form.tuto = {1, 2, 3, 4};
            // Looks up the experience for level 5 in the level table, so the player stays at that
            // level if the table's values change.
            for (const auto& row : GameContext::MasterDatabase().GetUserLevelList())
                if (row.Level == 5) form.exp = row.Exp;
            // Gems for the equipment draw and two tickets for the soul box, of which one must be
            // left at the end.
            form.gem = 500;
            form.s_ticket = 2;
        });
        game.EnterMain();
        // The login bonus has to be waited for and closed, and the other dialogs have to be gone,
        // before a tap can reach the menu.
        game.RunUntil([] { return HubGame::Dialog("dlg_login_bonus") != nullptr; }, 2);
        EXPECT_TRUE(game.DismissLoginBonus());
        game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 3);
    }
    // A missing dialog, path or text component gives an empty string, so the caller's comparison
    // fails with a readable difference instead of a crash.
    static std::string TextOf(eng::GameObject* dialog, const std::string& path) {
        auto* t = dialog ? dialog->transform()->Find(path) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // Buy once, yes, then the next button until the buy area is back.
    template <class T>
    bool DrawOnce(const char* dialogName) {
        eng::GameObject* go = HubGame::Dialog(dialogName);
        if (!go) return false;
        auto* box = go->GetComponent<T>();
        // A fixed draw: the soul box can hand back a ticket, which the counts below assume
        // it does not.
        box->SetRandom(std::make_unique<SeededRandom>(7));
        if (!game.TapObject(*go->transform()->Find("btn_root/btn_buy")->gameObject())) return false;
        if (!game.RunUntil([] { return HubGame::Dialog("dlg_pay_yesno") != nullptr; }, 2))
            return false;
        if (!game.Tap("button_yes")) return false;
        // Waits for the opening to begin before waiting for its end; otherwise the second wait
        // could see a box that is not opening yet and finish at once.
        if (!game.RunUntil([box] { return box->IsOpening(); }, 3)) return false;
        return game.RunUntil(
            [&] {
                // The button is looked up on each pass and tapped only while it is visible, since
                // it comes and goes between results.
                auto* next = go->transform()->Find("count10_root/btn_next");
                if (next && next->gameObject()->activeInHierarchy())
                    game.TapObject(*next->gameObject());
                return !box->IsOpening();
            },
            20);
    }

    // Declared before `game`, which is built from its path. Destruction runs in reverse, so the
    // game ends while its folder object still exists.
    Brevik::testing::PersistentFolder folder{"brevik-boxes"};
    HubGame game;
    UserData::DTO start;
};

// Both boxes are opened in one session, the first being closed before the second entry is tapped.
TEST_F(BoxMenuRoad, TheMenuEntriesOpenBothBoxesAndEachDraws) {
    Enter();
    const auto& localize = GameContext::LocalizeManager();
    ASSERT_TRUE(game.Tap("btn_equipbox"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_random") != nullptr; }, 2));
    EXPECT_EQ(TextOf(HubGame::Dialog("dlg_random"), "txt_title"),
              localize.GetSystemText(GameDefine::TextKey::EQUIP_RANDOM_BOX_TITLE));
    ASSERT_TRUE(DrawOnce<Shop::dlg_random>("dlg_random"));
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetRandomBoxCount(), 1);
    ASSERT_TRUE(game.TapObject(
        *HubGame::Dialog("dlg_random")->transform()->Find("btn_close")->gameObject()));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_random") == nullptr; }, 2));

    ASSERT_TRUE(game.Tap("btn_monsterbox"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_random_soul") != nullptr; }, 2));
    // The first visit announces the newest goods first.
    if (game.RunUntil([] { return HubGame::Dialog("dlg_release_new") != nullptr; }, 1)) {
        // The notice lies over the soul box, so it has to be closed and gone before the buy button
        // can be tapped.
        game.TapObject(
            *HubGame::Dialog("dlg_release_new")->transform()->Find("btn_close")->gameObject());
        ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_release_new") == nullptr; }, 2));
    }
    EXPECT_EQ(TextOf(HubGame::Dialog("dlg_random_soul"), "txt_title"),
              localize.GetSystemText(GameDefine::TextKey::SOUL_RANDOM_BOX_TITLE));
    ASSERT_TRUE(DrawOnce<Shop::dlg_random_soul>("dlg_random_soul"));
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetSoulBoxCount(), 1);
    // Two tickets less the one paid. This holds only because the seeded draw does not return a
    // ticket.
    EXPECT_EQ(GameContext::UserDataManager().GetSoulTicket(), 1);
}

}  // namespace
}  // namespace Brevik::Scene
