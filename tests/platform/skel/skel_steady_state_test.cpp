// A lane of skeletal actors as a battle plays them: each strikes on its attack's keys,
// keeping its action's entry, and takes hit reactions (a flinch with its walk queued
// behind it) that interrupt the action. Once warm, frames allocate nothing, also when
// the reactions reach actors that had none while warming.
#include <gtest/gtest.h>

#include <vector>

#include "skel_test_support.h"
#include "support/allocation_count.h"

namespace eng::skel {
namespace {

using testing::SkelTest;

class SkelSteadyState : public SkelTest {
  protected:
    struct Actor {
        AnimationState* state = nullptr;
        TrackEntryPtr action;  // kept as the game keeps its running action's entry
    };

    void MakeLane(int count) {
        for (int i = 0; i < count; ++i) {
            AnimationState* state = SkelTest::Actor()->state();
            strikes_.push_back(state->onEvent().Subscribe([this](TrackEntry&, const Event& e) {
                if (e.name() == "strike") ++strikes;
            }));
            state->SetAnimation(0, "walk", true);
            lane.push_back({state, nullptr});
        }
    }
    // Every actor starts its attack; those in [from, to) take a reaction halfway through;
    // the frames run until the reactions are over and the actors walk again.
    void Beat(int from, int to) {
        for (Actor& a : lane) a.action = a.state->SetAnimation(0, "attack", false);
        Tick(0.1f, 4);
        for (int i = from; i < to; ++i) {
            lane[static_cast<size_t>(i)].state->SetAnimation(0, "flinch", false);
            lane[static_cast<size_t>(i)].state->AddAnimation(0, "walk", true, 0);
        }
        Tick(0.1f, 12);
    }

    std::vector<Actor> lane;
    int strikes = 0;

  private:
    std::vector<Connection> strikes_;
};

TEST_F(SkelSteadyState, ALaneTakingHitReactionsAllocatesNothingOnceWarm) {
    if (!::testing::AllocationCount::Available())
        GTEST_SKIP() << "allocation counting needs the sanitizer build";
    constexpr int kActors = 60;
    MakeLane(kActors);
    // Warm: the front half takes the reactions.
    for (int i = 0; i < 3; ++i) Beat(0, kActors / 2);
    const int warmStrikes = strikes;
    EXPECT_GT(warmStrikes, 0);
    struct Case {
        const char* reactions;
        int from, to;
    };
    for (const Case& c : {Case{"the front half again", 0, kActors / 2},
                          Case{"the back half, none till now", kActors / 2, kActors}}) {
        EXPECT_EQ(::testing::AllocationCount::During([&] { Beat(c.from, c.to); }), 0)
            << c.reactions;
        // The reacting actors walk again; the others hold their attack's last frame.
        for (int i = 0; i < kActors; ++i) {
            const TrackEntryPtr current = lane[static_cast<size_t>(i)].state->GetCurrent(0);
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(current->animation().name(), i >= c.from && i < c.to ? "walk" : "attack")
                << c.reactions << ", actor " << i;
        }
    }
    EXPECT_GT(strikes, warmStrikes) << "the unreacting actors kept striking";
}

}  // namespace
}  // namespace eng::skel
