// The loading scene between a battle's start and the battle: the master-data check once per
// CHECK_DB interval, a changed file quitting with a failure, and the offline pass.
#include "app/loading/sc_loading.h"

#include <gtest/gtest.h>

#include <any>

#include "app/go_app_watcher.h"
#include "hub_fixture.h"
#include "platform/log/log.h"
#include "platform/runtime/application.h"

namespace Brevik::Scene {
namespace {

using testing::DataFileServer;
using testing::HubGame;

BattleSceneArgs Stage11() {
    BattleSceneArgs args;
    args.mode = GameDefine::BattleMode::NORMAL;
    args.id = 1;
    args.subId = 1;
    return args;
}

// Through the loading scene to the battle; whether this visit hashed the file.
bool ThroughLoading(HubGame& game) {
    game.RunUntil([] { return !GameContext::SceneMover().IsLoading(); });
    GameContext::SceneMover().MoveSceneWithFade("ScLoading", std::any(Stage11()));
    bool checked = false;
    game.RunUntil([&] {
        if (auto* loading = dynamic_cast<ScLoading*>(GameContext::SceneMover().GetCurrentScene()))
            checked = checked || loading->Checked();
        return game.SceneIs("ScBattle") ||
               eng::Runtime::Current()->application().isQuitting() ||
               HubGame::Dialog("DefaultOk") != nullptr;
    });
    return checked;
}

TEST(ScLoading, ChecksTheMasterDataOncePerIntervalAndQuitsWithAFailureWhenItChanged) {
    Brevik::testing::PersistentFolder folder("brevik-loading");
    DataFileServer server;
    HubGame game(folder.root(), server.Settings());
    ASSERT_TRUE(HubGame::Booted());
    ASSERT_TRUE(GoAppWatcher::Current().CheckDB());

    EXPECT_TRUE(ThroughLoading(game)) << "the first visit checks";
    ASSERT_TRUE(game.SceneIs("ScBattle"));
    EXPECT_FALSE(ThroughLoading(game)) << "within the interval: straight on";
    ASSERT_TRUE(game.SceneIs("ScBattle"));

    // The file changes under the game; past the interval the next visit sees it.
    std::string bytes = Brevik::testing::ReadBytes(folder.data("masterdb.db"));
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    Brevik::testing::WriteBytes(folder.data("masterdb.db"), bytes);
    game.clock->Advance(3601);
    eng::log::TestSink sink;
    EXPECT_TRUE(ThroughLoading(game));
    EXPECT_FALSE(game.SceneIs("ScBattle"));
    ASSERT_NE(HubGame::Dialog("DefaultOk"), nullptr);
    EXPECT_TRUE(sink.Contains("Invalid Client"));
    ASSERT_TRUE(game.Tap("button_ok"));
    game.Tick(30);
    auto& app = eng::Runtime::Current()->application();
    EXPECT_TRUE(app.isQuitting());
    EXPECT_EQ(app.exitCode(), ScLoading::kInvalidClientExitCode);
}

TEST(ScLoading, WithoutAChecksumRecordTheCheckPasses) {
    Brevik::testing::PersistentFolder folder("brevik-loading-offline");
    HubGame game(folder.root());
    ASSERT_TRUE(HubGame::Booted());
    std::string bytes = Brevik::testing::ReadBytes(folder.data("masterdb.db"));
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
    Brevik::testing::WriteBytes(folder.data("masterdb.db"), bytes);
    EXPECT_TRUE(ThroughLoading(game));
    EXPECT_TRUE(game.SceneIs("ScBattle"));
}

}  // namespace
}  // namespace Brevik::Scene
