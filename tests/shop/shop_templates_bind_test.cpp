// The box and stone-shop templates, opened and set up as their openers do (the lists and
// rows included), bind every field to a child: the binder logs no missing one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/prefs_store.h"
#include "dialogs/dialog_road.h"
#include "platform/log/log.h"
#include "shop/dlg_random.h"
#include "shop/dlg_random_info.h"
#include "shop/dlg_random_soul.h"
#include "shop/dlg_random_soul_info.h"
#include "shop/dlg_stone_shop.h"

namespace Brevik::testing {
namespace {

using Core::Dialog::DialogOption;

// Opens each box and stone-shop dialog from a table, fills it through SetData and searches the log
// for messages about missing children or templates. The binder reports these in the log, so a
// dialog can open without an exception and still fail here. One fresh run serves all cases, and
// each case closes its dialog before the next begins.
class ShopTemplates : public DialogRoad {};

TEST_F(ShopTemplates, EveryFieldBindsToAChild) {
    struct Case {
        // Serves as the trace label and as the name IsOpen looks up, so it must match the dialog's
        // own name.
        const char* name;
        std::function<void(DialogRoad&)> open;
    };
    const std::vector<Case> cases = {
        {"dlg_random", [](DialogRoad&) { Open<Shop::dlg_random>()->SetData(); }},
        {"dlg_random_soul", [](DialogRoad&) { Open<Shop::dlg_random_soul>()->SetData(); }},
        {"dlg_random_info",
         [](DialogRoad&) {
             // The info dialogs show a pool they are handed, so it is filled from the master data
             // before SetData.
             Shop::EquipBoxPool pool;
             pool.Refresh(GameContext::MasterDatabase().GetRandomBoxList(),
                          GameContext::MasterDatabase().GetPlayerEquipList(), {}, {});
             Open<Shop::dlg_random_info>(DialogOption::NO_MASK)->SetData(pool);
         }},
        {"dlg_random_soul_info",
         [](DialogRoad&) {
             Shop::SoulBoxPool pool;
             pool.Refresh(GameContext::MasterDatabase().GetRandomBoxSoulList(), false, false, {});
             Open<Shop::dlg_random_soul_info>(DialogOption::NO_MASK)->SetData(pool);
         }},
        {"dlg_stone_shop", [](DialogRoad&) { Open<Shop::dlg_stone_shop>()->SetData(); }},
    };
    Fresh();
    GameContext::Prefs().SetInt(Shop::dlg_random_soul::kVersionPref, 99);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the dialog opens, to catch its binding messages, and anew for each case,
        // so a record belongs to one dialog.
        eng::log::TestSink sink;
        ASSERT_NO_THROW(c.open(*this));
        // Rows can be built after SetData returns; these frames let their messages arrive too.
        Frames(12);
        std::vector<std::string> missing;
        for (const auto& r : sink.Records())
            if (r.message.find("can't find") != std::string::npos ||
                r.message.find("no cell template") != std::string::npos ||
                r.message.find("template not found") != std::string::npos)
                missing.push_back(r.message);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        // Without this, a dialog that never opened would pass, having logged nothing missing.
        EXPECT_TRUE(Dialogs().IsOpen(c.name));
        Dialogs().CloseAll(false);
        Frames(2);
    }
}

}  // namespace
}  // namespace Brevik::testing
