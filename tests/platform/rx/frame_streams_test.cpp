/*
 * Drives timers, per-frame streams and polled values with hand-made ticks and checks in which
 * frames they send. The shared fixture owns a Runtime on a manual clock: a stream is subscribed
 * against the current runtime, and Tick then moves time on and delivers what is due. Further tests
 * cover how a subscription ends, whether by its handle, with a component or game object, or after
 * an error. The last two tests do without the fixture because they must control whether a runtime
 * exists at all.
 */
#include "platform/rx/frame_streams.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/rx/subject.h"
#include "rx_test_util.h"

namespace eng::rx {
namespace {

using namespace std::chrono_literals;
using testing::Recorder;

class RxFrameStreams : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the frame count starts afresh and frame n
    // is the nth tick of that test.
    Runtime runtime{RuntimeOptions{.clock = std::make_shared<ManualClock>()}};

    int frame() const { return runtime.time().frameCount(); }
    // The default step of 0.25 s is exact in binary floating point, so sums such as 0.5 and 1.0
    // are hit without rounding error and the expected frame numbers are stable.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) runtime.Tick(dt);
    }
    // Frames in which `stream` sent a value, over `n` frames of `dt`.
    template <class T>
    std::vector<int> FiringFrames(const Observable<T>& stream, int n, float dt = 0.25f) {
        std::vector<int> frames;
        // The handle must stay in scope while the frames run, since destroying it ends the
        // subscription; it goes when the function returns, so nothing writes to the list
        // afterwards.
        auto sub = stream.Subscribe([&] { frames.push_back(frame()); });
        Frames(n, dt);
        return frames;
    }
};

TEST_F(RxFrameStreams, TimerFiresOnceWhenItsTimeIsReachedThenCompletes) {
    std::vector<int> frames;
    std::vector<std::int64_t> values;
    int completed = 0;
    auto sub = Timer(1s).Subscribe(
        [&](std::int64_t v) {
            values.push_back(v);
            frames.push_back(frame());
        },
        [&] { ++completed; });
    Frames(8);
    // Four ticks of 0.25 s make 1 s, hence frame 4. The remaining four ticks show that neither a
    // second value nor a second completion follows.
    EXPECT_EQ(frames, std::vector<int>{4});
    EXPECT_EQ(values, std::vector<std::int64_t>{0});
    EXPECT_EQ(completed, 1);
}

struct TimerCase {
    const char* name;
    // A factory instead of a finished stream, so that the stream is made inside the test body,
    // when the fixture's runtime exists.
    Observable<std::int64_t> (*make)();
    std::vector<int> frames;  // over 8 frames of 0.25 s
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RxTimerTable : public RxFrameStreams, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(RxTimerTable, FiresAtTheExpectedFrames) {
    EXPECT_EQ(FiringFrames(GetParam().make(), 8), GetParam().frames);
}

// Frame n stands for n * 0.25 s, and a timer fires in the first frame at or past its due time. For
// the 0.6 s interval, 0.6, 1.2 and 1.8 are reached at 0.75, 1.25 and 2.0, which are frames 3, 5
// and 8: each due time is a multiple of the period and the lateness of a frame does not add up.
INSTANTIATE_TEST_SUITE_P(
    Timers, RxTimerTable,
    ::testing::Values(
        TimerCase{"Once", [] { return Timer(500ms); }, {2}},
        TimerCase{"OnceAtZeroIsTheNextFrame", [] { return Timer(0s); }, {1}},
        TimerCase{"NowThenEveryHalfSecond", [] { return Timer(0s, 500ms); }, {1, 2, 4, 6, 8}},
        TimerCase{"Interval", [] { return Interval(500ms); }, {2, 4, 6, 8}},
        TimerCase{"IntervalOffFrameGrid", [] { return Interval(Seconds(0.6)); }, {3, 5, 8}},
        TimerCase{"PeriodZeroIsEveryFrame",
                  [] { return Timer(Seconds(0.5), 0s); },
                  {2, 3, 4, 5, 6, 7, 8}},
        TimerCase{"NegativeDueIsNow", [] { return Timer(Seconds(-3)); }, {1}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST_F(RxFrameStreams, ScaledTimersStopAtTimeScaleZeroUnscaledGoOn) {
    std::vector<int> scaled, unscaled;
    auto a = Interval(500ms).Subscribe([&] { scaled.push_back(frame()); });
    auto b = Interval(500ms, TimeMode::Unscaled).Subscribe([&] { unscaled.push_back(frame()); });
    Frames(2);
    runtime.time().SetTimeScale(0);
    Frames(4);
    runtime.time().SetTimeScale(1);
    Frames(2);
    // Scaled time stands at 0.5 s during frames 3 to 6, then frames 7 and 8 bring it to 1.0, so
    // the second scaled tick comes in frame 8. Unscaled time runs through and reaches 1.0, 1.5 and
    // 2.0 in frames 4, 6 and 8.
    EXPECT_EQ(scaled, (std::vector<int>{2, 8}));
    EXPECT_EQ(unscaled, (std::vector<int>{2, 4, 6, 8}));
}

TEST_F(RxFrameStreams, ScaledTimerFollowsTimeScale) {
    runtime.time().SetTimeScale(2);
    // At scale 2 each tick of 0.25 s counts as 0.5 s, so one second passes every two frames.
    EXPECT_EQ(FiringFrames(Interval(1s), 4), (std::vector<int>{2, 4}));
}

// One long frame gives one tick; the missed ones are dropped and the phase is kept.
TEST_F(RxFrameStreams, LongFrameDropsMissedTicks) {
    std::vector<std::int64_t> ticks;
    std::vector<int> frames;
    auto sub = Interval(Seconds(0.1), TimeMode::Unscaled).Subscribe([&](std::int64_t t) {
        ticks.push_back(t);
        frames.push_back(frame());
    });
    runtime.Tick(0.35f);  // 0.35: one tick for 0.1 (0.2 and 0.3 dropped)
    runtime.Tick(0.03f);  // 0.38
    runtime.Tick(0.03f);  // 0.41: the 0.4 tick
    EXPECT_EQ(frames, (std::vector<int>{1, 3}));
    // The numbers count the ticks delivered, not the periods elapsed: the tick at 0.4 carries 1
    // although 0.2 and 0.3 were dropped.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1}));
}

// Time spent in the frame a timer was subscribed in does not count towards it.
TEST_F(RxFrameStreams, SubscribingMidFrameCountsFromTheNextFrame) {
    struct Starter : Behaviour {
        std::vector<int>* frames = nullptr;
        Subscription timer;
        void Update() override {
            if (Time& t = Runtime::Current()->time(); t.frameCount() == 3) {
                // The handle is kept in a member because a local one would end the timer when
                // Update returns.
                timer = Timer(500ms).Subscribe(
                    [this] { frames->push_back(Runtime::Current()->time().frameCount()); });
            }
        }
    };
    std::vector<int> frames;
    GameObject::Create("starter")->AddComponent<Starter>()->frames = &frames;
    Frames(8);
    // Frames 4 and 5 supply the 0.5 s. Had the 0.25 s of frame 3 counted as well, the timer would
    // have fired in frame 4.
    EXPECT_EQ(frames, std::vector<int>{5});
}

TEST_F(RxFrameStreams, EveryUpdateFiresOncePerFrameWithTheFrameCount) {
    std::vector<int> counts, late;
    Subscription lateSub;
    auto sub = EveryUpdate().Subscribe([&](int f) {
        counts.push_back(f);
        // This subscribes while frame 2 is being delivered; the new subscriber must not get the 2
        // and starts with 3.
        if (f == 2) lateSub = EveryUpdate().Subscribe([&](int g) { late.push_back(g); });
    });
    Frames(4);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(late, (std::vector<int>{3, 4}));
}

TEST_F(RxFrameStreams, DisposedStreamsStopAndLeaveTheScheduler) {
    std::vector<int> frames;
    // Declared before it is assigned so that the handler can reach its own handle and dispose it
    // during delivery.
    Subscription sub;
    sub = EveryUpdate().Subscribe([&](int f) {
        frames.push_back(f);
        if (f == 2) sub.Dispose();
    });
    auto timer = Interval(250ms).Subscribe([] {});
    Frames(1);
    timer.Dispose();
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    // Being silent is not enough: a disposed stream must also give up its scheduler task, or
    // finished streams would pile up over time.
    EXPECT_EQ(runtime.Service<FrameScheduler>().taskCount(), 0u);
}

TEST_F(RxFrameStreams, ThrowingSubscriberIsLoggedAndStoppedOthersGoOn) {
    log::TestSink sink;
    int bad = 0, good = 0;
    auto a = EveryUpdate().Subscribe([&] {
        ++bad;
        throw std::runtime_error("refresh failed");
    });
    auto b = EveryUpdate().Subscribe([&] { ++good; });
    Frames(3);
    // The first exception ends that subscription, so its handler does not run in frames 2 and 3,
    // while the other one runs in all three.
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(good, 3);
    EXPECT_TRUE(sink.Contains("refresh failed"));
}

TEST_F(RxFrameStreams, OperatorsWorkOnFrameStreams) {
    // A countdown: now, then every 0.5 s, mapped to 3 - n while positive.
    std::vector<std::int64_t> left;
    int completed = 0;
    auto sub = Timer(0s, 500ms)
                   .Select([](std::int64_t n) { return 3 - n; })
                   .TakeWhile([](std::int64_t n) { return n > 0; })
                   .Subscribe([&](std::int64_t n) { left.push_back(n); }, [&] { ++completed; });
    Frames(10);
    // The timer sends 0, 1, 2, 3 in frames 1, 2, 4 and 6, mapped to 3, 2, 1, 0. The 0 fails the
    // predicate, so it is not passed on; it completes the stream, and that also takes the endless
    // timer off the scheduler.
    EXPECT_EQ(left, (std::vector<std::int64_t>{3, 2, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runtime.Service<FrameScheduler>().taskCount(), 0u);
}

TEST_F(RxFrameStreams, ObserveEveryValueChangedGivesValueThenChanges) {
    int hp = 10;
    std::vector<int> seen;
    auto sub =
        ObserveEveryValueChanged([&] { return hp; }).Subscribe([&](int v) { seen.push_back(v); });
    // The first value arrives during Subscribe, before any tick; changes are looked for only as
    // frames run.
    EXPECT_EQ(seen, std::vector<int>{10});
    Frames(1);
    hp = 7;
    Frames(1);
    Frames(1);
    hp = 10;
    Frames(1);
    // Each sample is compared with the one before it, so the return to 10 is sent although 10 was
    // seen earlier, and the frame with an unchanged 7 sends nothing.
    EXPECT_EQ(seen, (std::vector<int>{10, 7, 10}));
}

TEST_F(RxFrameStreams, ObserveEveryValueChangedOfATargetCompletesWhenItIsDestroyed) {
    struct Health : Behaviour {
        int hp = 5;
    };
    GameObject* go = GameObject::Create("unit");
    Health* health = go->AddComponent<Health>();
    Recorder<int> rec;
    auto sub = rec.Watch(ObserveEveryValueChanged(health, [](Health& h) { return h.hp; }));
    health->hp = 4;
    Frames(1);
    Object::Destroy(go);
    // Destroy takes effect at the end of the frame, so ticks are needed before the completion can
    // be seen; the second one shows it is not repeated.
    Frames(2);
    EXPECT_EQ(rec.values, (std::vector<int>{5, 4}));
    EXPECT_EQ(rec.completed, 1);
}

TEST_F(RxFrameStreams, ComponentBoundSubscriptionEndsWithItsObject) {
    struct View : Behaviour {};
    Subject<int> coins;
    std::vector<int> seenByComponent, seenByObject, seenByChild;
    GameObject* bar = GameObject::Create("top_bar");
    GameObject* child = GameObject::Create("gold", bar->transform());
    View* view = bar->AddComponent<View>();
    View* childView = child->AddComponent<View>();
    // AddTo hands the lifetime of the subscription to a component or object, so no handle is kept
    // here. The child's binding must end too, because destroying the parent destroys its children.
    coins.Subscribe([&](int v) { seenByComponent.push_back(v); }).AddTo(view);
    coins.Subscribe([&](int v) { seenByObject.push_back(v); }).AddTo(*bar);
    coins.Subscribe([&](int v) { seenByChild.push_back(v); }).AddTo(*childView);
    coins.OnNext(1);
    Object::Destroy(bar);
    coins.OnNext(2);  // destruction happens at the end of the frame
    Frames(1);
    coins.OnNext(3);
    EXPECT_EQ(seenByComponent, (std::vector<int>{1, 2}));
    EXPECT_EQ(seenByObject, (std::vector<int>{1, 2}));
    EXPECT_EQ(seenByChild, (std::vector<int>{1, 2}));
    EXPECT_FALSE(coins.HasObservers());
}

TEST_F(RxFrameStreams, ComponentBoundSubscriptionEndsWhenOnlyTheComponentGoes) {
    struct View : Behaviour {};
    Subject<int> coins;
    GameObject* go = GameObject::Create("panel");
    View* view = go->AddComponent<View>();
    EveryUpdate().Subscribe([] {}).AddTo(view);
    coins.Subscribe([](int) {}).AddTo(view);
    // The game object stays alive: the binding follows the component it was given, not the object
    // that holds it.
    Object::DestroyImmediate(view);
    EXPECT_FALSE(coins.HasObservers());
    Frames(1);
    EXPECT_EQ(runtime.Service<FrameScheduler>().taskCount(), 0u);
}

TEST_F(RxFrameStreams, BindingDuringDestructionDisposesAtOnce) {
    struct Late : Behaviour {
        Subject<int>* coins = nullptr;
        void OnDestroy() override {
            // The component is already being torn down, so there is no later destruction to wait
            // for; keeping the subscription would leave it without an end.
            coins->Subscribe([](int) {}).AddTo(this);
        }
    };
    Subject<int> coins;
    GameObject* go = GameObject::Create("late");
    go->AddComponent<Late>()->coins = &coins;
    Object::DestroyImmediate(go);
    EXPECT_FALSE(coins.HasObservers());
    Subscription none = coins.Subscribe([](int) {});
    // Binding to a null component also disposes at once instead of leaving an unowned
    // subscription. The named handle is moved because AddTo takes it over.
    std::move(none).AddTo(static_cast<Component*>(nullptr));
    EXPECT_FALSE(coins.HasObservers());
}

// A plain TEST under another suite name, since GoogleTest does not allow TEST and TEST_F to share
// a suite.
TEST(RxFrameStreamsWithoutRuntime, SubscribingNeedsARuntime) {
    ASSERT_EQ(Runtime::Current(), nullptr);
    EXPECT_THROW((void)EveryUpdate().Subscribe([] {}), std::logic_error);
}

TEST(RxFrameStreamsWithoutRuntime, SubscriptionsMayOutliveTheRuntime) {
    Subscription timer, update;
    int ticks = 0;
    {
        Runtime runtime{RuntimeOptions{.clock = std::make_shared<ManualClock>()}};
        timer = Interval(100ms).Subscribe([&] { ++ticks; });
        update = EveryUpdate().Subscribe([&] { ++ticks; });
        runtime.Tick(0.1f);
    }
    // The scheduler went with the runtime, so disposing must cope with its absence. The 2 is one
    // interval tick plus one frame update from the single Tick.
    timer.Dispose();
    update.Dispose();
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace eng::rx
