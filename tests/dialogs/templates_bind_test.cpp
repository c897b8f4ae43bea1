// Every dialog template of these dialogs, opened through the manager and set up as its
// openers do, binds each field to a child: the binder logs no missing one.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "battle_view/dlg_lose.h"
#include "dialogs/dialog_road.h"
#include "dialogs/dlg_continue.h"
#include "dialogs/dlg_coupon.h"
#include "dialogs/dlg_data_management.h"
#include "dialogs/dlg_get_treasure.h"
#include "dialogs/dlg_help.h"
#include "dialogs/dlg_inventory.h"
#include "dialogs/dlg_item_detail.h"
#include "dialogs/dlg_item_monster.h"
#include "dialogs/dlg_language_select.h"
#include "dialogs/dlg_levelup.h"
#include "dialogs/dlg_medal_shop.h"
#include "dialogs/dlg_monster_max_up.h"
#include "dialogs/dlg_monster_skill_info.h"
#include "dialogs/dlg_ok_big.h"
#include "dialogs/dlg_option.h"
#include "dialogs/dlg_option_simple.h"
#include "dialogs/dlg_pay_yesno.h"
#include "dialogs/dlg_release_new.h"
#include "dialogs/dlg_rest_bonus.h"
#include "dialogs/dlg_reward.h"
#include "platform/log/log.h"
#include "platform/skel/skel_types.h"
#include "player/monster_save_entry.h"
#include "player/saved_item_records.h"
#include "player/user_data.h"

namespace Brevik::testing {
namespace {

using namespace Dialogs;
using GameDefine::ItemKind;
using GameDefine::TextKey;

// Opens every dialog in a table through its usual setup call and searches the log captured
// meanwhile for the binder's message about a missing child. One save, loaded before the loop,
// serves all cases, so it has to hold whatever any of the setups reads. Each case gets its own log
// sink and ends by closing all dialogs, which keeps its messages and windows out of the next one.
// A new dialog needs a table entry, plus save data if its setup depends on it.
class TemplatesBind : public DialogRoad {};

TEST_F(TemplatesBind, NoFieldMissesItsChild) {
    struct Case {
        // Serves as the failure trace and as the name asked of the dialog manager after opening,
        // so it must be the exact dialog name.
        const char* name;
        std::function<void(DialogRoad&)> open;
    };
    // One coin reward and one item reward, so the reward dialogs are filled with both kinds.
    const std::vector<RewardItem> rewards = {RewardItem(ItemKind::COIN, 10),
                                             RewardItem(ItemKind::CONSUME, 151, 1)};
    const InventoryItem soul(ItemKind::CONSUME, 151, 2);
    // The entries are only stored here and run inside the loop, after Fresh. That is why they may
    // read the user data and the master database, which must not be touched while the table is
    // being built.
    const Case cases[] = {
        {"dlg_reward",
         [&](DialogRoad&) { Open<dlg_reward>()->SetData(rewards, TextKey::REWARD_ADS, 3, 1); }},
        {"dlg_reward_info",
         [&](DialogRoad&) { Open<dlg_reward_info>()->SetData(rewards, "d", ""); }},
        {"dlg_pay_yesno",
         [](DialogRoad&) {
             // The price is 5 gems while the save holds 3, so this dialog is set up with a price
             // the player cannot meet.
             Open<dlg_pay_yesno>()->Init(GameDefine::PayKind::GEM, 5, TextKey::PRICE, {}, true,
                                         true);
         }},
        {"dlg_ok_big", [](DialogRoad&) { Open<dlg_ok_big>()->Init("t", "", 42); }},
        {"dlg_get_treasure", [](DialogRoad&) { Open<dlg_get_treasure>()->SetData(2); }},
        {"dlg_levelup", [](DialogRoad&) { Open<dlg_levelup>()->SetData(3, 20, 22); }},
        {"dlg_lose",
         [](DialogRoad&) {
             Open<dlg_lose>(Core::Dialog::DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE)->SetData();
         }},
        {"dlg_item_detail", [&](DialogRoad&) { Open<dlg_item_detail>()->SetData(soul, 0); }},
        {"dlg_item_monster", [&](DialogRoad&) { Open<dlg_item_monster>()->SetData(soul); }},
        {"dlg_monster_max_up",
         [](DialogRoad&) {
             // Takes the first owned monster by reference, so the save below must contain at least
             // one.
             Open<dlg_monster_max_up>()->SetData(*User().GetUserData().GetMonsterEntries().front());
         }},
        {"dlg_inventory", [](DialogRoad&) { Open<dlg_inventory>()->SetData(); }},
        {"dlg_help",
         [](DialogRoad&) { Open<dlg_help>()->SetData(GameDefine::HelpKind::Monster, 0); }},
        {"dlg_credits", [](DialogRoad&) { Open<dlg_credits>()->SetData(); }},
        {"dlg_option", [](DialogRoad&) { Open<dlg_option>()->SetData(); }},
        {"dlg_option_simple", [](DialogRoad&) { Open<dlg_option_simple>()->SetData(); }},
        {"dlg_language_select",
         [](DialogRoad&) {
             // The registration comes before Open, so the type is known by the time the template
             // is built.
             dlg_language_select::RegisterType();
             Open<dlg_language_select>()->SetData();
         }},
        {"dlg_monster_skill_info",
         [](DialogRoad&) {
             Open<dlg_monster_skill_info>()->SetData(OwnedMonster("mon_slime", 1, 0, 0),
                                                     "sk_slime_bounce");
         }},
        {"dlg_rest_bonus",
         [](DialogRoad&) {
             // The cast turns 90 minutes into the tick unit that SetData takes.
             Open<dlg_rest_bonus>()->SetData(
                 std::chrono::duration_cast<Util::TickDuration>(std::chrono::minutes(90)), 1200);
         }},
        {"dlg_release_new",
         [](DialogRoad&) {
             Open<dlg_release_new>()->SetData(GameContext::MasterDatabase().GetRandomBoxSoulList());
         }},
        {"dlg_monster_spine",
         [](DialogRoad&) {
             Open<dlg_monster_spine>()->SetData(OwnedMonster("mon_wolf", 1, 0, 0));
         }},
        {"dlg_coupon", [](DialogRoad&) { Open<dlg_coupon>()->SetData(); }},
        {"dlg_data_management", [](DialogRoad&) { Open<dlg_data_management>()->SetData(); }},
        {"dlg_continue_select", [](DialogRoad&) { Open<dlg_continue_select>()->SetData(); }},
        {"dlg_continue_code", [](DialogRoad&) { Open<dlg_continue_code>()->SetData(); }},
        {"dlg_continue_input", [](DialogRoad&) { Open<dlg_continue_input>()->SetData(); }},
        {"dlg_medal_shop", [](DialogRoad&) { Open<dlg_medal_shop>()->SetData(); }},
    };
    // The inventory and monster entries carry an extra pair of braces because each is a list with
    // one object; with one pair fewer, the json would become a plain object. Item 151 with count 2
    // matches the soul passed to the item dialogs.
    Fresh({{"nick", "T"},
           {"gem", 3},
           {"code", "-StoredCode_0000000a"},
           {"inven", {{{"type", "CONSUME"}, {"id", 151}, {"count", 2}}}},
           {"monsters",
            {{{"uid", 1}, {"id", "mon_slime"}, {"level", 1}, {"ev_count", 0}, {"add_lv", 1}}}}});
    // Registered once, before the first template is opened.
    eng::skel::RegisterTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the opening, so it catches what is logged while the template binds. A
        // fresh sink per case keeps one dialog's messages from being blamed on the next.
        eng::log::TestSink sink;
        // An exception ends the whole test here, while a missing child is only recorded and the
        // remaining dialogs are still checked.
        ASSERT_NO_THROW(c.open(*this));
        Frames(2);
        std::vector<std::string> missing;
        // The match is on the message text, so a change to the binder's wording has to be made
        // here too, or the list would stay empty whatever is missing.
        for (const auto& r : sink.Records())
            if (r.message.find("can't find") != std::string::npos) missing.push_back(r.message);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        // Guards against an empty result that only means the dialog never opened or has already
        // closed.
        EXPECT_TRUE(Dialogs().IsOpen(c.name));
        // The two frames let the closing finish, so the next case starts with no dialog left from
        // this one.
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

}  // namespace
}  // namespace Brevik::testing
