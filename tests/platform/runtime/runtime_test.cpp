/*
 * Checks the runtime's contract as a whole: the order of work in a frame, time, services,
 * application events and what is left after it ends. Most tests tick a runtime by hand on a manual
 * clock, so time moves only by the length given to each frame. Behaviours, hooks and services
 * append to a journal, and the test compares it with the expected order. Only one runtime can
 * exist at a time, so tests that need two put the first in its own block. Journals are declared
 * before the runtime because its destruction still writes to them.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"

namespace {

using eng::Behaviour;
using eng::FramePhase;
using eng::GameObject;
using eng::ManualClock;
using eng::Object;
using eng::Ref;
using eng::Runtime;
using eng::RuntimeOptions;

using Journal = std::vector<std::string>;

// The default argument is evaluated at each call, so each runtime gets a fresh clock starting at
// zero. Pass a clock in to go on reading it from the test.
RuntimeOptions ManualOptions(std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>()) {
    RuntimeOptions o;
    o.clock = std::move(clock);
    return o;
}

// Writes one entry for each callback. The journal is borrowed and must outlive the runtime, since
// Quit and OnDestroy are written while the runtime is being destroyed.
class Recorder : public Behaviour {
  public:
    explicit Recorder(Journal* j) : journal(j) {}
    void Start() override { journal->push_back("Start"); }
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    void OnApplicationPause(bool p) override { journal->push_back(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { journal->push_back(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { journal->push_back("Quit"); }
    void OnDestroy() override { journal->push_back("OnDestroy"); }
    Journal* journal;
};

TEST(Runtime, FrameRunsHooksAndBehavioursInTheFixedOrder) {
    Journal j;
    Runtime rt(ManualOptions());
    // Registered out of order on purpose for the check: the journal can match only if the phase,
    // not the order of registration, decides when a hook runs.
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::Render, "Render"},     {FramePhase::Tweens, "Tweens"},
        {FramePhase::Input, "Input"},       {FramePhase::EndOfFrame, "EndOfFrame"},
        {FramePhase::Tasks, "Tasks"},       {FramePhase::SceneLoad, "SceneLoad"},
        {FramePhase::Routines, "Routines"},
    };
    // The name is copied into the hook, which runs long after this loop variable is gone; the
    // journal is taken by reference.
    for (auto [phase, name] : phases) rt.AddFrameHook(phase, [&j, n = name] { j.push_back(n); });
    GameObject::Create("r")->AddComponent<Recorder>(&j);
    rt.Post([&] { j.push_back("Posted"); });
    auto* dying = GameObject::Create("dying")->AddComponent<Recorder>(&j);
    // Disabled, so it adds no Start or Update and its only entry is OnDestroy. That entry shows
    // that Destroy waits until after EndOfFrame but comes before Render.
    dying->SetEnabled(false);
    Object::Destroy(dying->gameObject());
    rt.Tick(0.1f);
    EXPECT_EQ(j, (Journal{"Input", "SceneLoad", "Start", "Update", "Routines", "Tasks", "Posted",
                          "Tweens", "LateUpdate", "EndOfFrame", "OnDestroy", "Render"}));
}

TEST(Runtime, HooksCanBeRemovedEvenFromInsideThemselves) {
    Runtime rt(ManualOptions());
    int a = 0, b = 0, added = 0;
    int idA = 0;
    // The id is captured by reference because it is known only once AddFrameHook returns. The hook
    // still uses its captures after removing itself, so the callable has to stay alive until it
    // returns.
    idA = rt.AddFrameHook(FramePhase::Tasks, [&] {
        ++a;
        rt.RemoveFrameHook(idA);
        rt.AddFrameHook(FramePhase::Tasks, [&] { ++added; });  // first runs next frame
    });
    int idB = rt.AddFrameHook(FramePhase::Tweens, [&] { ++b; });
    rt.Tick(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(added, 0);
    rt.RemoveFrameHook(idB);
    rt.Tick(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(added, 1);
}

TEST(Runtime, WorkPostedFromAnotherThreadRunsOnTheNextFrameOnTheFrameThread) {
    Runtime rt(ManualOptions());
    std::atomic<int> ran{0};
    // Needs no atomic: it is written during Tick, on the same thread that reads it below. It keeps
    // the answer of the last piece of work.
    bool onFrameThread = false;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            rt.Post([&] {
                ++ran;
                onFrameThread = rt.OnFrameThread() && rt.inFrame();
            });
    });
    worker.join();
    EXPECT_EQ(ran.load(), 0) << "nothing runs before the frame";
    rt.Tick(0.1f);
    EXPECT_EQ(ran.load(), 100);
    EXPECT_TRUE(onFrameThread);

    // Work posted by posted work waits for the next frame.
    int later = 0;
    // The outer work runs in the next tick and queues the inner one, which runs a tick later. Work
    // that keeps posting itself thus cannot hold a frame up forever.
    rt.Post([&] { rt.Post([&] { ++later; }); });
    rt.Tick(0.1f);
    EXPECT_EQ(later, 0);
    rt.Tick(0.1f);
    EXPECT_EQ(later, 1);
}

TEST(Runtime, PostQueueOutlivingTheRuntimeDropsWork) {
    std::shared_ptr<eng::PostQueue> queue;
    {
        Runtime rt(ManualOptions());
        // Sharing the queue lets a poster outlive the runtime without holding a reference to it.
        // Post then tells by its result whether the work was taken.
        queue = rt.postQueue();
        EXPECT_TRUE(queue->Post([] {}));
    }
    EXPECT_FALSE(queue->Post([] {}));
}

TEST(Runtime, TimeScaleZeroStopsScaledTimeWhileUnscaledRuns) {
    auto clock = std::make_shared<ManualClock>();
    Runtime rt(ManualOptions(clock));
    auto& t = rt.time();
    rt.Tick(0.25f);
    EXPECT_EQ(t.frameCount(), 1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.25f);
    // From here two frames pass at scale 0: scaled time stays at 0.25 while unscaled time reaches
    // 0.75. The frame at scale 2 then adds 0.5, so scaled time is 0.75 too.
    t.SetTimeScale(0);
    rt.Tick(0.25f);
    rt.Tick(0.25f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0);
    EXPECT_FLOAT_EQ(t.time(), 0.25f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(t.unscaledTime(), 0.75f);
    EXPECT_FLOAT_EQ(t.realtimeSinceStartup(), 0.75f) << "the manual clock moved with each frame";
    EXPECT_DOUBLE_EQ(clock->Monotonic(), 0.75);
    t.SetTimeScale(2);
    rt.Tick(0.25f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(t.time(), 0.75f);
    // A long hitch is clamped for scaled time only.
    t.SetTimeScale(1);
    rt.Tick(5.0f);
    EXPECT_FLOAT_EQ(t.deltaTime(), t.maximumDeltaTime());
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 5.0f);
    EXPECT_EQ(t.frameCount(), 5);
}

// A NaN scale would make time NaN for good; a negative one would run time backwards.
TEST(Runtime, TimeScaleRefusesNaNAndInfinityAndTakesNegativeAsZero) {
    struct Case {
        const char* name;
        float scale;
        float expected;  // after starting from 2
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"NaN keeps the previous", std::numeric_limits<float>::quiet_NaN(), 2},
        {"infinity keeps the previous", inf, 2},
        {"negative is zero", -1, 0},
        {"minus infinity is zero", -inf, 0},
        {"a plain scale is taken", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt(ManualOptions());
        auto& t = rt.time();
        // Starts from 2 and not from the default 1, so keeping the previous scale can be told from
        // falling back to the default.
        t.SetTimeScale(2);
        t.SetTimeScale(c.scale);
        EXPECT_EQ(t.timeScale(), c.expected);
        rt.Tick(0.25f);
        EXPECT_TRUE(std::isfinite(t.timeAsDouble()));
        // One frame of 0.25 s shows the scale in use: 0.5 s where 2 was kept, 0 where a negative
        // was taken as zero.
        EXPECT_FLOAT_EQ(t.time(), 0.25f * c.expected);
    }
}

// A negative cap would run scaled time backwards on a long frame; a NaN one would stick.
TEST(Runtime, MaximumDeltaTimeRefusesWhatIsNotPositive) {
    struct Case {
        const char* name;
        float cap;
        float expected;  // after starting from 0.5
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"negative", -1, 0.5f},
        {"zero", 0, 0.5f},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.5f},
        {"minus infinity", -inf, 0.5f},
        {"a plain cap is taken", 0.25f, 0.25f},
        {"infinity is no cap", inf, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case, so a message from an earlier refusal cannot satisfy this one.
        eng::log::TestSink sink;
        Runtime rt(ManualOptions());
        auto& t = rt.time();
        t.SetMaximumDeltaTime(0.5f);
        t.SetMaximumDeltaTime(c.cap);
        EXPECT_EQ(t.maximumDeltaTime(), c.expected);
        // A message is expected exactly when the cap was refused. NaN compares unequal to
        // everything, so its case expects one as well.
        EXPECT_EQ(sink.Contains("maximum delta time"), c.expected != c.cap);
        rt.Tick(2.0f);
        // The 2 s frame is longer than the finite caps, so the delta equals the cap; with an
        // infinite cap the whole 2 s goes through.
        EXPECT_FLOAT_EQ(t.deltaTime(), std::min(2.0f, c.expected));
        EXPECT_GE(t.time(), 0.25f);
    }
    // The run's options go through the same door.
    RuntimeOptions o = ManualOptions();
    o.maximumDeltaTime = -1;
    Runtime rt(o);
    EXPECT_GT(rt.time().maximumDeltaTime(), 0);
}

TEST(Runtime, DelayedDestroyFollowsScaledTime) {
    Runtime rt(ManualOptions());
    Ref<GameObject> go(GameObject::Create("timed"));
    // Due after 1 s of scaled time. Two frames bring 0.5 s, the ten paused ones nothing, the next
    // makes 0.75 s and the last reaches 1 s. The Ref turns false once the object is destroyed.
    Object::Destroy(go.get(), 1.0f);
    rt.Tick(0.25f);
    rt.Tick(0.25f);
    rt.time().SetTimeScale(0);
    for (int i = 0; i < 10; ++i) rt.Tick(0.25f);
    EXPECT_TRUE(go) << "paused time holds the destruction back";
    rt.time().SetTimeScale(1);
    rt.Tick(0.25f);
    EXPECT_TRUE(go);
    rt.Tick(0.25f);
    EXPECT_FALSE(go);
}

// Must be set before a service below is made and stay set until its runtime is gone, as their
// destructors write here too.
Journal* gServiceJournal = nullptr;  // test-only hand-over of the journal to services
struct Low {
    Low() { gServiceJournal->push_back("Low"); }
    ~Low() { gServiceJournal->push_back("~Low"); }
};
struct High {
    // Asking for Low here finishes Low before High exists. Services go in reverse order of
    // completion, so the reference stays valid through High's destructor.
    explicit High(Runtime& rt) : low(rt.Service<Low>()) { gServiceJournal->push_back("High"); }
    ~High() { gServiceJournal->push_back("~High"); }
    Low& low;
};

TEST(Runtime, ServicesAreMadeOnceAndDestroyedInReverseOrderAfterTheObjects) {
    Journal j;
    gServiceJournal = &j;
    {
        Runtime rt(ManualOptions());
        EXPECT_EQ(rt.FindService<High>(), nullptr);
        // Only High is asked for; Low comes into being through High's constructor. FindService, by
        // contrast, makes nothing and gives null.
        High& h = rt.Service<High>();
        EXPECT_EQ(&rt.Service<High>(), &h);
        EXPECT_EQ(&rt.Service<Low>(), &h.low);
        GameObject::Create("r")->AddComponent<Recorder>(&j);
    }
    gServiceJournal = nullptr;
    // The objects get Quit and OnDestroy while the services still exist, so a behaviour can use a
    // service in its OnDestroy.
    EXPECT_EQ(j, (Journal{"Low", "High", "Quit", "OnDestroy", "~High", "~Low"}));
}

// Made first, so destroyed last: it looks for the services destroyed before it.
struct Lookout {
    explicit Lookout(Runtime& rt) : runtime(rt) {}
    // Runs while the runtime is being destroyed, so FindService must still work then, and must
    // give null for services already gone and for the one now being destroyed.
    ~Lookout() {
        gServiceJournal->push_back(runtime.FindService<High>() ? "High still found" : "no High");
        gServiceJournal->push_back(runtime.FindService<Low>() ? "Low still found" : "no Low");
        gServiceJournal->push_back(runtime.FindService<Lookout>() ? "self found" : "no self");
    }
    Runtime& runtime;
};

TEST(Runtime, AServiceDestroyedIsNoLongerFoundNorInTheNextRuntime) {
    Journal j;
    gServiceJournal = &j;
    {
        Runtime rt(ManualOptions());
        // Made before High and Low, so its destructor runs after theirs and can look for both.
        rt.Service<Lookout>();
        rt.Service<High>();
        EXPECT_NE(rt.FindService<Low>(), nullptr);
        EXPECT_EQ(rt.FindService<std::vector<int>>(), nullptr) << "never asked for";
    }
    EXPECT_EQ(j, (Journal{"Low", "High", "~High", "~Low", "no High", "no Low", "no self"}));
    {
        Runtime next(ManualOptions());
        EXPECT_EQ(next.FindService<High>(), nullptr);
        EXPECT_EQ(next.FindService<Low>(), nullptr);
        EXPECT_EQ(next.FindService<Lookout>(), nullptr);
        // Making Low alone must not bring High back: each type is looked up on its own in this
        // runtime.
        next.Service<Low>();
        EXPECT_NE(next.FindService<Low>(), nullptr);
        EXPECT_EQ(next.FindService<High>(), nullptr);
    }
    gServiceJournal = nullptr;
}

TEST(Runtime, NothingLeaksBetweenTwoRuntimesMadeOneAfterTheOther) {
    int firstId = 0;
    {
        Runtime first(ManualOptions());
        EXPECT_EQ(Runtime::Current(), &first);
        // The constructor throws while the first runtime lives, and must do so before it replaces
        // the current one.
        EXPECT_THROW(Runtime second(ManualOptions()), std::logic_error);
        EXPECT_EQ(Runtime::Current(), &first) << "the refused one changed nothing";
        // From here each line leaves some state behind: a service's content, an instance id, a
        // time scale, a frame count and a quit request. The second runtime must show none of it.
        first.Service<std::vector<int>>().push_back(7);
        firstId = GameObject::Create("a")->GetInstanceID();
        first.time().SetTimeScale(0.5f);
        first.Tick(1);
        first.application().Quit(3);
    }
    EXPECT_EQ(Runtime::Current(), nullptr);
    EXPECT_EQ(eng::World::Current(), nullptr);
    EXPECT_THROW(GameObject::Create("orphan"), std::logic_error);

    Runtime second(ManualOptions());
    EXPECT_EQ(Runtime::Current(), &second);
    EXPECT_TRUE(second.Service<std::vector<int>>().empty());
    // The same id as in the first runtime shows that numbering starts over with each one. This is
    // also the single root counted below.
    EXPECT_EQ(GameObject::Create("a")->GetInstanceID(), firstId);
    EXPECT_EQ(second.time().frameCount(), 0);
    EXPECT_EQ(second.time().timeScale(), 1);
    EXPECT_FALSE(second.application().isQuitting());
    EXPECT_EQ(second.world().activeScene().rootCount(), 1);
}

TEST(Runtime, PauseAndFocusReachBehavioursAndSubscribersOnChange) {
    Journal j;
    Runtime rt(ManualOptions());
    GameObject::Create("r")->AddComponent<Recorder>(&j);
    auto* off = GameObject::Create("off")->AddComponent<Recorder>(&j);
    // A disabled behaviour gets no pause or focus events; otherwise each entry would appear twice
    // in the journal.
    off->SetEnabled(false);
    std::vector<bool> heard;
    // The subscription lasts as long as this object, so it has to be kept in a variable to hear
    // anything.
    auto sub = rt.application().pauseChanged().Subscribe([&](bool p) { heard.push_back(p); });
    {
        // Its lifetime ends with the block. Were it still subscribed, the two focus changes would
        // add two more entries to the heard list.
        auto gone =
            rt.application().focusChanged().Subscribe([&](bool) { heard.push_back(false); });
    }  // unsubscribed here
    auto& app = rt.application();
    app.SetFocus(false);
    app.SetPaused(true);
    app.SetPaused(true);  // no change, no event
    app.SetPaused(false);
    app.SetFocus(true);
    EXPECT_EQ(j, (Journal{"Blur", "Pause", "Resume", "Focus"}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(app.isPlaying());
}

TEST(Runtime, OptionsGiveTheApplicationItsFolders) {
    // The process id keeps test runs going on at the same time out of each other's folder; a
    // leftover one is removed first.
    auto dir = std::filesystem::path(::testing::TempDir()) /
               ("brevik-runtime-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        RuntimeOptions o = ManualOptions();
        o.persistentDataPath = dir / "data";
        o.streamingAssetsPath = "/opt/assets";
        o.version = "1.2.3";
        Runtime rt(o);
        auto& app = rt.application();
        EXPECT_EQ(app.persistentDataPath(), dir / "data");
        // No cache path was given: it is derived from the data path, and the folder is created
        // with the runtime.
        EXPECT_EQ(app.temporaryCachePath(), dir / "data" / "cache");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "cache"));
        EXPECT_EQ(app.streamingAssetsPath(), "/opt/assets");
        EXPECT_EQ(app.version(), "1.2.3");
        app.Quit(2);
        EXPECT_TRUE(app.isQuitting());
        EXPECT_EQ(app.exitCode(), 2);
    }
    // A data folder that cannot be made is a clear error.
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "file") << "x"; }
    RuntimeOptions bad = ManualOptions();
    // A regular file stands where a parent folder is needed, so the folder cannot be created. The
    // earlier runtime has ended by now; otherwise the constructor would throw a logic_error, which
    // the catch below does not take.
    bad.persistentDataPath = dir / "file" / "data";
    try {
        Runtime rt(bad);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("file/data"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(Runtime, ManualClockMovesWallTimeWithFramesAndCanBeSet) {
    auto clock = std::make_shared<ManualClock>();
    auto start = clock->UtcNow();
    Runtime rt(ManualOptions(clock));
    rt.Tick(1.5f);
    // 1.5 is exact in binary, so the wall clock can be compared without a tolerance.
    EXPECT_EQ(clock->UtcNow() - start, std::chrono::milliseconds(1500));
    clock->SetUtc(start - std::chrono::hours(1));
    EXPECT_EQ(start - clock->UtcNow(), std::chrono::hours(1));
    EXPECT_DOUBLE_EQ(clock->Monotonic(), 1.5) << "monotonic time does not jump with the wall clock";
}

TEST(Runtime, FailingHookIsLoggedAndTheFrameGoesOn) {
    eng::log::TestSink sink;
    Runtime rt(ManualOptions());
    int after = 0;
    // Both hooks share a phase and this one runs first, so the second one's count shows that the
    // exception ended neither the phase nor the frame. Posted work is guarded in the same way.
    rt.AddFrameHook(FramePhase::Input, [] { throw std::runtime_error("input broke"); });
    rt.AddFrameHook(FramePhase::Input, [&] { ++after; });
    rt.Post([] { throw std::runtime_error("work broke"); });
    rt.Tick(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(sink.Contains("input broke"));
    EXPECT_TRUE(sink.Contains("work broke"));
}

}  // namespace
