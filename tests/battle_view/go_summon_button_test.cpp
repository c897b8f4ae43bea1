// A summon button's press on the game's own sound clips.
#include "battle_view/go_summon_button.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "battle/battle_soul_gauge.h"
#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"

namespace Brevik::testing {
namespace {

// Two buttons share one summoner that records the slots it is asked for and accepts only slot 2,
// so the press on slot 0 is refused and the one on slot 2 succeeds. The sound player must be ready
// before either press, because the test counts the merge clip's plays: none after the refusal, one
// after the success.
struct Summoner final : BattleSlotSummoner {
    bool SummonSlot(int index) override {
        asked.push_back(index);
        return index == 2;
    }
    std::vector<int> asked;
};

TEST(GoSummonButtonTest, APressThatSummonsPlaysTheMergeSound) {
    UiWorld world;
    GameContext::SoundPlayer().Init(world.cache.get(), nullptr, &world.volume);
    ASSERT_TRUE(GameContext::SoundPlayer().IsReady());
    Summoner side;
    auto* refused = eng::GameObject::Create("slot0")->AddComponent<GoSummonButton>();
    auto* summons = eng::GameObject::Create("slot2")->AddComponent<GoSummonButton>();
    refused->Init(side, nullptr, 0);
    summons->Init(side, nullptr, 2);
    EXPECT_FALSE(refused->Press());
    world.Seconds(0.5f);  // the clips load asynchronously
    EXPECT_EQ(world.Plays("se_merge"), 0);
    EXPECT_TRUE(summons->Press());
    // Loading takes real time, so each pass sleeps 1 ms before running a frame; 3000 passes bound
    // the wait.
    for (int i = 0; i < 3000 && world.Plays("se_merge") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Frames(1);
    }
    EXPECT_EQ(world.Plays("se_merge"), 1);
    EXPECT_EQ(side.asked, (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace Brevik::testing
