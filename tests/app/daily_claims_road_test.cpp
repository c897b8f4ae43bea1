// The day's claims on a booted game's main scene, as a player makes them: the login bonus
// the entry opens, a mission and a gift through the menu's buttons. Each claim is one write
// of the player data; the stored save holds it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/save_dictionary.h"
#include "dialogs/dlg_gift_list.h"
#include "dialogs/dlg_login_bonus.h"
#include "dialogs/dlg_mission.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "hub_fixture.h"
#include "net/cloud_backend.h"
#include "net/remote_gift_list.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_driver.h"
#include "foundation/ui/scene_mover.h"
#include <any>
#include "player/login_bonus_state.h"
#include "player/mission_progress.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {
namespace {

using testing::HubGame;

// Boots one game per test over a save folder of its own. The helpers look at it from two sides:
// Writes and Stored read the save store, Cell and OpenDialogs read the live dialogs.
class DailyClaimsRoad : public ::testing::Test {
  protected:
    DailyClaimsRoad() : game(folder.root()) {}

    // The count keeps running through boot and setup, so only the difference between two readings
    // means anything.
    static std::size_t Writes() { return SaveDictionary::WriteCount(UserDataManager::kStoreName); }
    // Loads the store through a new SaveDictionary instead of asking the live manager, so a claim
    // that changed only memory would show up as the old values. A missing key parses as an empty
    // object.
    static UserData::DTO Stored() {
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        const auto text = store.GetRaw(UserDataManager::kPlayerDataKey).value_or("{}");
        return UserData(nlohmann::json::parse(text)).GetDto();
    }
    // The index is the position in the dialog's ItemList; index 2 with "mainbutton" looks up
    // Cell_2/mainbutton. Null when the dialog is not open or has no such child, so callers assert
    // before they tap.
    eng::GameObject* Cell(const char* dialog, int index, const char* child) {
        eng::GameObject* d = HubGame::Dialog(dialog);
        if (!d) return nullptr;
        auto* t = d->transform()->Find("scrollRect/viewport/content/Cell_" + std::to_string(index) +
                                       "/" + child);
        return t ? t->gameObject() : nullptr;
    }

    // Used as the failure text when a dialog fails to close. Without a canvas it is empty.
    static std::string OpenDialogs() {
        std::string names;
        if (eng::Transform* canvas = GameContext::DialogManager().Canvas())
            for (int i = 0; i < canvas->childCount(); ++i)
                names += canvas->GetChild(i)->gameObject()->name() + " ";
        return names;
    }

    // Must stay declared before game: the constructor passes its root to the game, and on teardown
    // the game goes first while the folder still exists.
    Brevik::testing::PersistentFolder folder{"brevik-claims"};
    HubGame game;
};

// The three claims build on one another: coins go from 0 to 2000 with the mission and to 2500 with
// the gift, so their order matters.
TEST_F(DailyClaimsRoad, TheEntrysBonusAMissionAndAGiftAreEachOneWriteReadBackWhole) {
    // Day 1 lets the entry advance to day 2. The mission row holds id 1, no clears and a progress
    // of 12.
    HubGame::EditPlayer([](UserData::DTO& f) {
        f.exp = 10;
        f.tuto = {1, 2, 3, 4};
        f.gem = 0;
        f.coin = 0;
        f.lb.cur = 1;
        f.lb.day = 1;
        f.lb.ts = 0;
        f.rptmission = {MissionProgress::DTO{1, 0, 12}};
    });
    GameContext::UserDataManager().Save();
    GameContext::ServerTime().SetSynced(true);

    // The entry: the day advanced, stamped and granted in the frame the bonus opens, once.
    // The scene entered frame by frame: the writes of the frame the bonus opens in.
    game.RunUntil([] { return !GameContext::SceneMover().IsLoading(); });
    std::size_t before = Writes();
    GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any());
    bool shown = false;
    for (int i = 0; i < 1200 && !shown; ++i) {
        // Sampled anew before each frame, so writes from loading frames drop out and the
        // difference covers just the frame in which the dialog appears. The 1200 frames bound the
        // wait.
        before = Writes();
        game.Tick();
        shown = HubGame::Dialog("dlg_login_bonus") != nullptr;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(Writes(), before + 1) << "the day and its rewards are one write";
    UserData::DTO stored = Stored();
    EXPECT_EQ(stored.lb.day, 2);
    EXPECT_EQ(stored.gem, 10) << "day 2 of the daily calendar";
    game.CloseLoginBonus();
    ASSERT_TRUE(game.RunUntil([] { return !GameContext::DialogManager().HasOpenDialog(); }, 5))
        << OpenDialogs();

    // A repeat mission through the menu: 12 of 10, claimed once, 2 carried over.
    ASSERT_TRUE(game.Tap("btn_mission"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_mission") != nullptr; }, 2));
    game.Tick(30);
    auto* missions = HubGame::Dialog("dlg_mission")->GetComponent<Dialogs::dlg_mission>();
    const auto& list = missions->ItemList();
    // Searches by id, since the row's place in the list decides which cell gets tapped.
    const auto stage = std::find_if(list.begin(), list.end(), [](const MissionProgress& m) {
        return m.GetMaster()->MissionId == 1;
    });
    ASSERT_NE(stage, list.end());
    eng::GameObject* claim = Cell("dlg_mission", static_cast<int>(stage - list.begin()), "mainbutton");
    ASSERT_NE(claim, nullptr);
    before = Writes();
    game.TapObject(*claim);
    EXPECT_EQ(Writes(), before + 1);
    stored = Stored();
    // The edit stored a single row, yet the save after the claim holds four, so the row is looked
    // up by id again.
    ASSERT_EQ(stored.rptmission.size(), 4u);
    const auto saved = std::find_if(stored.rptmission.begin(), stored.rptmission.end(),
                                    [](const MissionProgress::DTO& d) { return d.id == 1; });
    ASSERT_NE(saved, stored.rptmission.end());
    EXPECT_EQ(saved->clear, 1);
    // 12 minus the 10 required leaves 2, and clear rises from 0 to 1.
    EXPECT_EQ(saved->cur, 2);
    EXPECT_EQ(stored.coin.value, 2000);
    GameContext::DialogManager().CloseAll(false);
    game.Tick(30);

    // A gift through the menu (the remote list loaded, empty): the Monday gift of the week.
    auto& remote = GameContext::CloudBackend().GetRemoteConfig();
    auto gifts = std::make_shared<const RemoteGiftList>(RemoteGiftList::DTO{});
    // The same empty list is both set and sent on the stream, covering code that reads the value
    // and code that waits for it.
    remote.SetGiftList(gifts);
    remote.GetGiftListStream().OnNext(gifts);
    ASSERT_TRUE(game.Tap("btn_gift"));
    ASSERT_TRUE(game.RunUntil([] { return HubGame::Dialog("dlg_gift_list") != nullptr; }, 2));
    game.Tick(30);
    auto* box = HubGame::Dialog("dlg_gift_list")->GetComponent<Dialogs::dlg_gift_list>();
    const auto& posts = box->ItemList();
    const auto monday =
        std::find_if(posts.begin(), posts.end(), [](const GiftInfo& g) { return g.IsWeekly(); });
    ASSERT_NE(monday, posts.end());
    eng::GameObject* receive =
        Cell("dlg_gift_list", static_cast<int>(monday - posts.begin()), "mainbutton");
    ASSERT_NE(receive, nullptr);
    before = Writes();
    game.TapObject(*receive);
    EXPECT_EQ(Writes(), before + 1);
    stored = Stored();
    // The 2000 from the mission plus 500 from this gift.
    EXPECT_EQ(stored.coin.value, 2500);
    EXPECT_EQ(stored.gift_week.size(), 1u);
    EXPECT_NE(HubGame::Dialog("dlg_gift_rewarded"), nullptr) << "the Monday gift has a text";
}

}  // namespace
}  // namespace Brevik::Scene
