#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/game_context.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/time/server_time.h"
#include "foundation/util/game_clock.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/cloud/local_backend.h"
#include "tests/foundation/time/clock_run.h"

namespace Brevik {
namespace {

// Start-up on the local backend: the clock syncs through the date function and the remote
// configuration is fetched and applied, with no time service configured.
TEST(GameContextClock, InitializeSyncsTimeAndAppliesRemoteConfiguration) {
    testing::ClockRun run;
    eng::cloud::LocalBackend(run.persistent() / "cloud")
        .WriteRemoteConfig({{"open_close", {{"close_shop_all", 1}}}});
    auto task = GameContext::Initialize();
    // The fetch answers from another thread: a loaded machine needs more frames of waiting.
    const bool ready = run.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return task.IsCompleted() && GameContext::ServerTime().IsSynced() &&
                   GameContext::CloudBackend().GetRemoteConfig().IsFetchDone();
        },
        30, 0.02);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(GameContext::CloudBackend().GetSwitches()->IsShopClosed());
    EXPECT_EQ(Util::GameClock::UtcNow(), GameContext::ServerTime().GetNow());
    EXPECT_FALSE(GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::REMOTE_CONFIG_FETCH) &&
                 GameContext::Cooldowns().GetStampRules().contains("REMOTE_CONFIG_FETCH"));
    EXPECT_TRUE(GameContext::Cooldowns().HasLastRun("REMOTE_CONFIG_FETCH"));
}

}  // namespace
}  // namespace Brevik
