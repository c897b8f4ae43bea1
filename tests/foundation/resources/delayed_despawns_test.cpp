#include "foundation/resources/delayed_despawns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "resource_test_world.h"

namespace Brevik::Core {
namespace {

// What a handler saw: the frame, the instance (by index) and the kind.
struct Ended {
    std::int64_t frame;
    int instance;
    bool realtime;
    bool operator==(const Ended&) const = default;
};

void PrintTo(const Ended& e, std::ostream* os) {
    *os << "{frame " << e.frame << ", #" << e.instance << (e.realtime ? ", real" : ", scaled")
        << "}";
}

class DelayedDespawnsTest : public ::testing::Test {
  protected:
    DelayedDespawnsTest() {
        host = eng::GameObject::Create("host");
        timers = host->AddComponent<DelayedDespawns>();
        timers->SetHandler([this](eng::GameObject& go, bool realtime) {
            ended.push_back({runtime.time().frameCount(), IndexOf(&go), realtime});
            if (onEnd) onEnd(go);
        });
    }
    void Make(int n) {
        for (int i = 0; i < n; ++i)
            objects.push_back(eng::GameObject::Create("o" + std::to_string(objects.size())));
    }
    int IndexOf(const eng::GameObject* go) const {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == go) return static_cast<int>(i);
        return -1;
    }

    testing::ScratchFolder root;
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime{testing::OptionsFor(root.path(), clock)};
    eng::GameObject* host = nullptr;
    DelayedDespawns* timers = nullptr;
    std::vector<eng::GameObject*> objects;
    std::vector<Ended> ended;
    std::function<void(eng::GameObject&)> onEnd;
};

// The contract, one counter or deadline per entry as the plain reading of it goes: a
// scaled entry sums the frame's scaled time from the frame it was added (that frame's
// step included) and ends at the first frame after that one whose sum has reached its
// seconds; a real-time one at the first later frame whose real time has reached its
// deadline; those ending in one frame end in the order they were added.
struct Model {
    struct Entry {
        int instance;
        bool realtime;
        float seconds;
        float counter;
        double deadline;
        std::int64_t added;
        bool live;
    };
    std::vector<Entry> entries;

    void Add(int instance, float seconds, bool realtime, std::int64_t frame, float step,
             double now, std::vector<Ended>& out) {
        Entry e{instance, realtime, seconds, 0.0f, now + seconds, frame, true};
        if (realtime ? now >= e.deadline : e.counter >= seconds) {
            out.push_back({frame, instance, realtime});
            return;
        }
        if (!realtime) e.counter += step;
        entries.push_back(e);
    }
    void Cancel(int instance) {
        for (Entry& e : entries)
            if (e.instance == instance) e.live = false;
    }
    void Frame(std::int64_t frame, float step, double now, std::vector<Ended>& out) {
        for (Entry& e : entries) {
            if (!e.live || e.added == frame) continue;
            if (e.realtime) {
                if (now >= e.deadline) {
                    e.live = false;
                    out.push_back({frame, e.instance, true});
                }
            } else if (e.counter < e.seconds) {
                e.counter += step;
            } else {
                e.live = false;
                out.push_back({frame, e.instance, false});
            }
        }
        std::erase_if(entries, [](const Entry& e) { return !e.live; });
    }
};

// Mixed frame times and time scales (0 included), entries of both kinds added between
// frames with sums that land on, just under and just over their seconds, repeated
// instances, and cancels: the entries end in the frames and the order the contract gives.
TEST_F(DelayedDespawnsTest, EndsInTheFrameAndOrderOfAPerEntryCounter) {
    Make(300);
    Model model;
    std::vector<Ended> expected;
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    const float steps[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.0123f};
    const float scales[] = {1.0f, 1.0f, 1.0f, 0.5f, 2.0f, 3.0f, 0.0f};
    const float delays[] = {0.0f, 0.1f, 0.3f, 0.5f, 1.0f, 1.5f, 2.0f, 0.2f, 0.7f, -1.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    for (int frame = 0; frame < 1500; ++frame) {
        const float dt = steps[next(4)];
        runtime.time().SetTimeScale(scales[next(7)]);
        runtime.Tick(dt);
        const eng::Time& t = runtime.time();
        model.Frame(t.frameCount(), t.deltaTime(), t.realtimeSinceStartupAsDouble(), expected);
        const int adds = static_cast<int>(next(6));
        for (int a = 0; a < adds; ++a) {
            const int who = static_cast<int>(next(300));
            const float seconds = delays[next(12)];
            const bool realtime = next(3) == 0;
            timers->Add(objects[who], seconds, realtime);
            model.Add(who, seconds, realtime, t.frameCount(), t.deltaTime(),
                      t.realtimeSinceStartupAsDouble(), expected);
        }
        if (next(3) == 0) {
            const int who = static_cast<int>(next(300));
            timers->Cancel(objects[who]);
            model.Cancel(who);
        }
    }
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(ended, expected);
}

TEST_F(DelayedDespawnsTest, AHandlerCancellingOneDueInTheSameFrameStopsIt) {
    Make(3);
    for (eng::GameObject* o : objects) timers->Add(o, 0.25f, false);
    onEnd = [this](eng::GameObject& go) {
        if (&go == objects[0]) timers->Cancel(objects[1]);
    };
    for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].instance, 0);
    EXPECT_EQ(ended[1].instance, 2) << "the cancelled one does not end";
    EXPECT_EQ(timers->pendingCount(), 0u);
}

TEST_F(DelayedDespawnsTest, AnEntryAHandlerAddsStartsTheNextFrame) {
    Make(2);
    timers->Add(objects[0], 0.05f, false);
    onEnd = [this](eng::GameObject& go) {
        if (&go == objects[0]) timers->Add(objects[1], 0.0001f, false);
    };
    runtime.Tick(0.1f);
    runtime.Tick(0.1f);
    ASSERT_EQ(ended.size(), 1u);
    const std::int64_t first = ended[0].frame;
    runtime.Tick(0.1f);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].frame, first + 1);
}

TEST_F(DelayedDespawnsTest, AClearFromAHandlerEndsTheRestOfTheFrame) {
    Make(3);
    // All three end in the second frame, the real-time one last.
    timers->Add(objects[0], 0.05f, false);
    timers->Add(objects[1], 0.05f, false);
    timers->Add(objects[2], 0.15f, true);
    onEnd = [this](eng::GameObject&) { timers->Clear(); };
    for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].instance, 0);
    EXPECT_EQ(timers->pendingCount(), 0u);
    timers->Add(objects[1], 0.05f, false);  // the storage works on after a clear
    for (int i = 0; i < 3; ++i) runtime.Tick(0.1f);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(DelayedDespawnsTest, AnInstanceDestroyedWhileWaitingEndsNothing) {
    Make(2);
    timers->Add(objects[0], 0.2f, false);
    timers->Add(objects[1], 0.2f, true);
    eng::Object::Destroy(objects[0]);
    eng::Object::Destroy(objects[1]);
    for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
}  // namespace Brevik::Core
