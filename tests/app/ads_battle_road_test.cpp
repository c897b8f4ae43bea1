// The advertisement provider on the game's road: the managers' start-up puts it into the
// context, and the stage-clear dialog's advertisement button reaches it through the
// battle's caller (the second network first) and doubles the clear coin on its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/sdk_primary_ads.h"
#include "battle/battle_fixture.h"
#include "data/master_database_fixture.h"
#include "battle/battle_main.h"
#include "battle/stage_group_progress.h"
#include "battle_view/battle_main_canvas.h"
#include "battle_view/dlg_clear.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/core/game_object.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using GameDefine::BattleMode;
using eng::services::AdNetworkId;

// Each test gets its own runtime, scratch folder and started managers. The clock is manual, so
// game time moves only through Frames, in steps of a sixtieth of a second.
class AdsRoadTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    AdsRoadTest() {
        std::random_device rd;
        // The random number keeps the folders of test programs running side by side apart.
        root_ = ScratchRoot() / ("brevik-ads-road-" + std::to_string(rd()));
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.persistentDataPath = root_ / "persistent";
        o.streamingAssetsPath = BREVIK_BINARY_DIR "/StreamingAssets";
        o.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime_ = std::make_unique<eng::Runtime>(o);
        // The settings must be in place before InitManagers, since the ad provider started there
        // takes its app ids from them; the first test reads both ids back from the networks.
        GameSettings::Current().Use(eng::Settings(nlohmann::json{
            {"docdb", {{"password", "Kv9Ba7Zx8Vc8Mi0E"}}},
            {"ads", {{"networkA", {{"appId", "app-a"}}}, {"networkB", {{"appId", "game-b"}}}}}}));
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        GameContext::DialogManager().Init();
        GameContext::InitManagers();
    }
    ~AdsRoadTest() override {
        // The runtime is ended by hand because members are destroyed only after this body, which
        // would leave it running on a folder already deleted. The error_code overload keeps a
        // failed removal from throwing out of the destructor.
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Builds the least a stage needs to reach its clear dialog: a canvas with a pause button, two
    // fixture sides and the stage info. It starts the battle and returns it; the test decides the
    // outcome itself by calling GameClear.
    BattleMain& MakeBattle(int map, int stage) {
        auto* canvasObject = eng::GameObject::Create("MainCanvas");
        auto* pause = eng::GameObject::CreateUI("btn_pause", canvasObject->transform());
        pause->AddComponent<eng::ui::Button>();
        BattleMainCanvas::RegisterType();
        canvasObject->AddComponent<BattleMainCanvas>();
        auto* object = eng::GameObject::Create("main_behaviour");
        auto& db = GameContext::MasterDatabase();
        battle = object->AddComponent<BattleMain>();
        battle->Configure(db, 5, BattleMode::NORMAL);
        battle->SetSides(std::make_unique<FixtureSide>(*battle, eng::Vector3(-500, 0, 0),
                                                       std::vector<std::string>{}, false),
                         std::make_unique<FixtureSide>(*battle, eng::Vector3(500, 0, 0),
                                                       std::vector<std::string>{}, false));
        battle->SetStageInfo(std::make_shared<StageGroupProgress>(db, map, stage,
                                                                  GameDefine::MapType::Story));
        battle->BeginBattle();
        battle->UseResultFlows();
        // The hook answers true without loading anything, so a scene change asked for by the
        // result flow leaves the test's objects in place.
        battle->SetSceneMoveHook([](const std::string&, std::any) { return true; });
        return *battle;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Tick(kFrame);
    }
    // Closes every dialog on top that is not the clear dialog until it is on top.
    dlg_clear* UntilClearDialog() {
        // 600 frames are ten seconds of game time; after that the caller gets null rather than an
        // endless loop.
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            auto* top = GameContext::DialogManager().TopDialog();
            // A dialog that is already closing can still be on top for some frames, so it is
            // waited out and not closed a second time.
            if (!top || top->IsClosing()) continue;
            if (auto* clear = dynamic_cast<dlg_clear*>(top)) return clear;
            top->Close(false);
        }
        return nullptr;
    }
    // Counts the show calls in the local network's call record, which tells which network was
    // asked and how often.
    int Shows(AdNetworkId id) {
        const auto& calls = eng::services::Services::Current().localAds(id).calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "RewardedVideo.Show"));
    }

    std::filesystem::path root_;
    std::unique_ptr<eng::Runtime> runtime_;
    // Null until MakeBattle has run. The component belongs to its game object, so the fixture does
    // not delete it.
    BattleMain* battle = nullptr;
};

TEST_F(AdsRoadTest, TheManagersStartUpPutsTheProviderIntoTheContextAndInitialisesIt) {
    ASSERT_NE(GameContext::Ads(), nullptr);
    // The cast gives the singleton's AdsProvider base, so both sides are compared as the same
    // pointer type and must be the very same object.
    EXPECT_EQ(GameContext::Ads(), static_cast<AdsProvider*>(Core::SDKPrimaryAds::inst()));
    Frames(2);
    EXPECT_TRUE(GameContext::Ads()->IsReady());
    EXPECT_EQ(eng::services::Services::Current().localAds(AdNetworkId::A).appId(), "app-a");
    EXPECT_EQ(eng::services::Services::Current().localAds(AdNetworkId::B).appId(), "game-b");
}

TEST_F(AdsRoadTest, TheClearDialogsAdvertisementDoublesTheCoinThroughTheSecondNetwork) {
    Frames(2);
    MakeBattle(1, 4);
    battle->GameClear();
    dlg_clear* clear = UntilClearDialog();
    ASSERT_NE(clear, nullptr);
    // Read only once the clear dialog is up, so coins credited before that are already included
    // and the later difference is the advertisement's alone. With 150 coins here and a clear coin
    // of 50, the test expects 200.
    const int coin = GameContext::UserDataManager().GetUserData().GetCoin();
    ASSERT_NE(clear->AdsButton(), nullptr);
    clear->AdsButton()->onClick().Invoke();
    // Half a second of game time for the advertisement to play and its answer to come back through
    // the battle.
    Frames(30);
    EXPECT_EQ(Shows(AdNetworkId::B), 1) << "game constant 213 defaults to the second first";
    // Zero calls here show that the first network was not tried before the second or as well as
    // it.
    EXPECT_EQ(Shows(AdNetworkId::A), 0);
    EXPECT_TRUE(battle->adRewardTaken());
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetCoin(), coin + clear->ClearCoin())
        << "the clear coin a second time";
}

}  // namespace
}  // namespace Brevik::testing
