/*
 * Drives a GameResourceManager through its whole life (Init, spawning, delayed and early despawns,
 * pool rebuild, preload, Release) against a scratch resource folder. The fixture writes two effect
 * templates and a texture there, and tests remove or add files to tell a cached answer from a
 * fresh read. Frames pass when a test ticks the runtime on its manual clock, so delays,
 * destructions and preload steps show their effect after a known number of ticks. Most checks read
 * the result back through the manager, its pool and the transform parents. Parameterized suites
 * run the same steps for scaled and real time.
 */
#include "foundation/resources/game_resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset_cache.h"
#include "app/routine_host.h"
#include "foundation/resources/pool_registry.h"
#include "foundation/resources/spawn_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_types.h"
#include "resource_test_world.h"

namespace Brevik::Core {
namespace {

using testing::EffectTemplate;
using testing::OptionsFor;
using testing::ScratchFolder;

// Seconds passed to each Tick. A delay of 0.5 s at time scale 1 therefore takes about five frames,
// and the frame counts in the tests leave a frame or more of slack over that.
constexpr float kFrame = 0.1f;

// Holds one manager that is not initialized yet: each test calls Init itself, so the state before
// Init can be tested with the same fixture.
class GameResourceManagerTest : public ::testing::Test {
  protected:
    // Runs after the members are built, so the folder and the runtime exist already; the files
    // only have to be in place before the first load. Both templates place their root at (1, 2,
    // 0), which the pose checks rely on.
    GameResourceManagerTest() {
        eng::ui::RegisterTypes();
        root.Write("Effect/fx_spawn.prefab.json", EffectTemplate("fx_spawn"));
        root.Write("Effect/fx_heal.prefab.json", EffectTemplate("fx_heal"));
        root.Write("Texture/bg.texture.json",
                   R"({"name": "bg", "width": 4, "height": 4, "color": "#102030FF"})");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(kFrame);
    }
    // Asks the manager each time instead of keeping the pointer, because RecreatePool replaces the
    // pool and Release removes it. Gives null when there is no pool.
    eng::Transform* PoolTransform() const {
        SpawnPool* pool = manager.GetPool();
        return pool ? pool->transform() : nullptr;
    }
    // Judges by the scene of the topmost ancestor, so an object nested below a persistent host
    // counts as persistent too.
    bool IsPersistent(const eng::GameObject* go) {
        return go->transform()->root()->gameObject()->scene() == runtime.world().persistentScene();
    }

    // The order of these members matters. The runtime is built from the folder's path and the
    // clock, so both come before it. Destruction runs backwards: the manager and the cache go
    // while the runtime still exists, and the folder is deleted last.
    ScratchFolder root;
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime{OptionsFor(root.path(), clock)};
    AssetCache cache;
    GameResourceManager manager;
};

TEST_F(GameResourceManagerTest, InitBuildsAKeptHostWithThePoolUnderItOnce) {
    manager.Init(&cache, nullptr);
    Util::RoutineHost* host = manager.GetHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name(), "plain_mono_ingame_resource");
    EXPECT_TRUE(IsPersistent(host->gameObject()));
    ASSERT_NE(manager.GetPool(), nullptr);
    EXPECT_EQ(PoolTransform()->parent(), host->transform());

    // The second Init gets different loaders on purpose. The spawn that follows leaves its path in
    // whichever cache was asked, which shows that the first one is still in use.
    AssetCache other;
    manager.Init(&other, &other);
    EXPECT_EQ(manager.GetHost(), host) << "a second Init keeps the first host";
    manager.Spawn("Effect/fx_spawn");
    EXPECT_TRUE(cache.IsCached("Effect/fx_spawn")) << "and the first loaders";
    EXPECT_FALSE(other.IsCached("Effect/fx_spawn"));
}

TEST_F(GameResourceManagerTest, ADespawnedInstanceIsReusedWithItsTemplatePose) {
    manager.Init(&cache, nullptr);
    eng::GameObject* a = manager.Spawn("Effect/fx_spawn");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(manager.IsSpawned(a));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(IsPersistent(a)) << "an effect without a parent belongs to the scene";
    // Moves the instance far from its template pose, so a reuse that merely switched it on again
    // would show 9 instead of 1 and 2 below.
    a->transform()->SetLocalPosition({9, 9, 9});

    manager.Despawn(a);
    EXPECT_FALSE(manager.IsSpawned(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), PoolTransform());

    // The reuse goes under a parent, hence the check of the local position: the template pose is
    // applied relative to the new parent.
    eng::GameObject* parent = eng::GameObject::Create("board");
    eng::GameObject* b = manager.Spawn("Effect/fx_spawn", parent->transform());
    EXPECT_EQ(b, a) << "the despawned instance comes back";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(manager.IsSpawned(b));
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 2.0f);

    eng::GameObject* c = manager.Spawn("Effect/fx_spawn");
    EXPECT_NE(c, b) << "nothing parked: a new instance";
    // The total covers parked and spawned instances alike: a and b are one object and c is the
    // second, which makes 2 after three spawns.
    EXPECT_EQ(manager.GetPool()->GetTemplatePool("Effect/fx_spawn")->totalCount(), 2u);
}

// Two caches are at work. The manager keeps templates that loaded, while the AssetCache also keeps
// the answer "none" for a missing path. A failed path is therefore not in the manager's cache, yet
// writing the file later does not help, because the AssetCache repeats its stored answer.
TEST_F(GameResourceManagerTest, TheTemplateIsLoadedOncePerPathAndAMissingPathGivesNone) {
    manager.Init(&cache, nullptr);
    ASSERT_NE(manager.Spawn("Effect/fx_heal"), nullptr);
    // With the file gone a second read would fail, so the next spawn can succeed only from memory.
    root.Remove("Effect/fx_heal.prefab.json");
    EXPECT_NE(manager.Spawn("Effect/fx_heal"), nullptr) << "from the template cache";

    EXPECT_EQ(manager.Spawn("Effect/fx_absent"), nullptr);
    EXPECT_FALSE(manager.HasCachedTemplate("Effect/fx_absent"));
    EXPECT_TRUE(cache.IsCached("Effect/fx_absent")) << "the loader keeps the none";
    root.Write("Effect/fx_absent.prefab.json", EffectTemplate("fx_absent"));
    EXPECT_EQ(manager.Spawn("Effect/fx_absent"), nullptr)
        << "asked again, the loader answers from its cache without reading the files";

    EXPECT_EQ(manager.Spawn(""), nullptr);
}

// Calls made before Init must be harmless: lookups give null or false, Despawn leaves the object
// as it was, and RecreatePool does not create a pool on its own.
TEST_F(GameResourceManagerTest, NothingWorksBeforeInit) {
    EXPECT_EQ(manager.Spawn("Effect/fx_spawn"), nullptr);
    EXPECT_EQ(manager.GetHost(), nullptr);
    EXPECT_FALSE(manager.HasTemplatePool("Effect/fx_spawn"));
    EXPECT_EQ(manager.GetTexture("Texture/bg"), nullptr);
    eng::GameObject* loose = eng::GameObject::Create("loose");
    manager.Despawn(loose, true);
    EXPECT_FALSE(manager.IsSpawned(loose));
    EXPECT_TRUE(loose->activeSelf()) << "without a pool the instance is left alone";
    manager.RecreatePool();
    EXPECT_EQ(manager.GetPool(), nullptr);
}

// One delay with a window around its end, in real seconds. At half speed 1 scaled second lasts 2
// real ones, so the instance must still be out at 1.7 s and back by 2.2 s; at double speed it
// lasts 0.5 s, between 0.3 and 0.7.
struct DelayCase {
    const char* name;
    bool realtime;
    float timeScale;
    float seconds;
    float stillThereAt;  // real seconds after the request
    float goneBy;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayedDespawn : public GameResourceManagerTest,
                       public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDespawn, FollowsScaledOrRealTimeAsAsked) {
    const DelayCase& c = GetParam();
    manager.Init(&cache, nullptr);
    runtime.time().SetTimeScale(c.timeScale);
    // Runs a frame at the new time scale before the request, so the time step in force when the
    // delay starts already has the scale under test.
    Frames(1);
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn");
    ASSERT_NE(fx, nullptr);
    if (c.realtime)
        manager.DespawnAfterUnscaled(fx, c.seconds);
    else
        manager.DespawnAfter(fx, c.seconds);

    // Adding 0.5 rounds to the nearest frame. A plain cast would cut a quotient such as 7.9999
    // down to 7. For the half speed case this gives 17 frames, then 22 - 17 = 5 more.
    const int still = static_cast<int>(c.stillThereAt / kFrame + 0.5f);
    const int gone = static_cast<int>(c.goneBy / kFrame + 0.5f);
    Frames(still);
    EXPECT_TRUE(manager.IsSpawned(fx)) << c.name << ": still out at " << c.stillThereAt << " s";
    Frames(gone - still);
    EXPECT_FALSE(manager.IsSpawned(fx)) << c.name << ": back by " << c.goneBy << " s";
    EXPECT_EQ(fx->transform()->parent(), PoolTransform());
    EXPECT_FALSE(fx->activeSelf());
}

// The paused case exists for real time alone in this table, since a scaled delay at time scale 0
// has no end to wait for; a separate test covers that.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedDespawn,
    ::testing::Values(DelayCase{"scaled, normal speed", false, 1.0f, 1.0f, 0.8f, 1.2f},
                      DelayCase{"scaled, half speed", false, 0.5f, 1.0f, 1.7f, 2.2f},
                      DelayCase{"scaled, double speed", false, 2.0f, 1.0f, 0.3f, 0.7f},
                      DelayCase{"real time, normal speed", true, 1.0f, 1.0f, 0.8f, 1.2f},
                      DelayCase{"real time, half speed", true, 0.5f, 1.0f, 0.8f, 1.2f},
                      DelayCase{"real time, paused", true, 0.0f, 1.0f, 0.8f, 1.2f}),
    [](const auto& info) {
        // The readable case names contain spaces and commas, which GoogleTest does not accept in
        // test names, so the name is built from the kind and the index, such as Scaled0 or Real3.
        return std::string(info.param.realtime ? "Real" : "Scaled") + std::to_string(info.index);
    });

// An instance given back early and spawned again is its new user's: the delay its earlier
// use set must not take it back.
class EarlyDespawn : public GameResourceManagerTest, public ::testing::WithParamInterface<bool> {};

// Two instances get the same delay and one is given back early. The other is the control: if it
// came back no sooner than the reused one, the test would pass even with delays that never run.
TEST_P(EarlyDespawn, CancelsThePendingDelayOfThatInstance) {
    const bool realtime = GetParam();
    manager.Init(&cache, nullptr);
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn");
    eng::GameObject* other = manager.Spawn("Effect/fx_spawn");
    Frames(1);
    if (realtime) {
        manager.DespawnAfterUnscaled(fx, 0.5f);
        manager.DespawnAfterUnscaled(other, 0.5f);
    } else {
        manager.DespawnAfter(fx, 0.5f);
        manager.DespawnAfter(other, 0.5f);
    }
    Frames(1);
    manager.Despawn(fx);
    // At this point 0.2 s of the 0.5 s have passed, so the old delay would still be pending if
    // Despawn had not cancelled it. The other instance is still out, which leaves fx as the one
    // parked instance to reuse.
    Frames(1);
    eng::GameObject* again = manager.Spawn("Effect/fx_spawn");
    ASSERT_EQ(again, fx) << "the parked instance is reused";
    Frames(10);  // past the old delay
    EXPECT_TRUE(manager.IsSpawned(again)) << "the old delay took back the reused instance";
    EXPECT_TRUE(again->activeSelf());
    EXPECT_FALSE(manager.IsSpawned(other)) << "the delay of an untouched instance still runs";
}

INSTANTIATE_TEST_SUITE_P(ScaledAndRealTime, EarlyDespawn, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Realtime" : "Scaled"; });

TEST_F(GameResourceManagerTest, AScaledDelayStandsStillWhileTheGameIsPaused) {
    manager.Init(&cache, nullptr);
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn");
    runtime.time().SetTimeScale(0.0f);
    // The pause takes hold in a frame before the request, so no part of a running frame's step can
    // count towards the delay.
    Frames(1);
    manager.DespawnAfter(fx, 0.5f);
    Frames(100);
    EXPECT_TRUE(manager.IsSpawned(fx)) << "ten seconds at time scale 0";
    runtime.time().SetTimeScale(1.0f);
    // Seven frames add 0.7 s of scaled time to a sum that stood at 0, enough for the 0.5 s delay
    // plus the frame in which it is noticed.
    Frames(7);
    EXPECT_FALSE(manager.IsSpawned(fx));
}

// The delay outlives its object here. When it runs out there must be no access to the dead
// instance and nothing parked, or a later spawn could hand it out.
TEST_F(GameResourceManagerTest, ADelayedDespawnOfADestroyedInstanceDoesNothing) {
    manager.Init(&cache, nullptr);
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn");
    eng::Ref<eng::GameObject> ref(fx);
    manager.DespawnAfter(fx, 0.3f);
    eng::Object::Destroy(fx);
    // Destroy takes effect during the frame, so the reference is checked after a tick.
    Frames(1);
    EXPECT_FALSE(ref);
    Frames(5);
    EXPECT_EQ(manager.GetPool()->GetTemplatePool("Effect/fx_spawn")->parkedCount(), 0u);
    EXPECT_NE(manager.Spawn("Effect/fx_spawn"), nullptr);
}

// Covers the three states an instance can be in when the pool is replaced: out, parked, and out
// with a delay pending. The references turn false once their objects are destroyed, which makes
// them usable after the pool that owned the instances is gone.
TEST_F(GameResourceManagerTest, RecreatePoolDropsInstancesAndPendingDelaysButKeepsTemplates) {
    manager.Init(&cache, nullptr);
    eng::Ref<eng::GameObject> out(manager.Spawn("Effect/fx_spawn"));
    eng::Ref<eng::GameObject> parked(manager.Spawn("Effect/fx_spawn"));
    manager.Despawn(parked.get());
    eng::Ref<eng::GameObject> delayed(manager.Spawn("Effect/fx_heal"));
    manager.DespawnAfter(delayed.get(), 0.2f);
    SpawnPool* before = manager.GetPool();

    manager.RecreatePool();
    EXPECT_NE(manager.GetPool(), before);
    EXPECT_FALSE(manager.IsSpawned(out.get()));
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_FALSE(parked);
    EXPECT_FALSE(delayed);
    // A count of 1 means the old pool has left the registry and was not merely joined by the new
    // one.
    EXPECT_EQ(PoolRegistry::Current().count(), 1u);
    EXPECT_EQ(PoolTransform()->parent(), manager.GetHost()->transform());

    // Removing the file and clearing the AssetCache leaves the manager's own template cache as the
    // last source for this spawn.
    root.Remove("Effect/fx_spawn.prefab.json");
    cache.Clear();
    EXPECT_NE(manager.Spawn("Effect/fx_spawn"), nullptr) << "the template stayed cached";
}

TEST_F(GameResourceManagerTest, ReleaseTearsDownAndInitStartsAfresh) {
    manager.Init(&cache, nullptr);
    manager.Spawn("Effect/fx_spawn");
    // Held as a reference because the manager forgets its host at once, while the object itself
    // lives on until the frame has run.
    eng::Ref<Util::RoutineHost> oldHost(manager.GetHost());

    manager.Release();
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.GetHost(), nullptr);
    EXPECT_EQ(manager.Spawn("Effect/fx_spawn"), nullptr);
    EXPECT_FALSE(manager.HasCachedTemplate("Effect/fx_spawn"));
    manager.Release();  // a second release does nothing
    manager.RecreatePool();
    EXPECT_EQ(manager.GetPool(), nullptr) << "no pool between Release and Init";
    Frames(1);
    EXPECT_FALSE(oldHost) << "the old host goes at the end of the frame";

    manager.Init(&cache, nullptr);
    ASSERT_NE(manager.GetHost(), nullptr);
    EXPECT_NE(manager.Spawn("Effect/fx_spawn"), nullptr);
}

// No frame runs between Release and Init, so the old host is still waiting for its removal when
// the new one is made. The two must not be confused when that removal happens.
TEST_F(GameResourceManagerTest, InitRightAfterReleaseKeepsItsNewHost) {
    manager.Init(&cache, nullptr);
    manager.Release();
    manager.Init(&cache, nullptr);
    eng::Ref<Util::RoutineHost> fresh(manager.GetHost());
    Frames(2);
    EXPECT_TRUE(fresh) << "the old host's removal must not take the new one";
    EXPECT_EQ(manager.GetHost(), fresh.get());
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn");
    ASSERT_NE(fx, nullptr);
    // A spawn that works proves the pool alone; the delay also needs the new host's per-frame work
    // to be running.
    manager.DespawnAfter(fx, 0.1f);
    Frames(3);
    EXPECT_FALSE(manager.IsSpawned(fx));
}

TEST_F(GameResourceManagerTest, ParkingUnderTheHostBeforeDespawning) {
    manager.Init(&cache, nullptr);
    eng::GameObject* board = eng::GameObject::Create("board");
    eng::GameObject* fx = manager.Spawn("Effect/fx_spawn", board->transform());
    // The second argument asks for the move under the host first. The instance still ends up under
    // the pool, out of the board's hierarchy, so destroying the board in the next step does not
    // take it along.
    manager.Despawn(fx, true);
    EXPECT_EQ(fx->transform()->parent(), PoolTransform());
    eng::Object::Destroy(board);
    Frames(1);
    EXPECT_EQ(manager.Spawn("Effect/fx_spawn"), fx) << "safe from its old parent's end";
}

// Loading a template does not register a pool for it; CreateTemplatePool does, under the
// template's path. SpawnPooled then finds it by that name and gives null for a name that was not
// registered.
TEST_F(GameResourceManagerTest, TemplatePoolsAreSpawnedByName) {
    manager.Init(&cache, nullptr);
    auto tmpl = cache.Load<eng::GameObjectTemplate>("Effect/fx_heal");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(manager.HasTemplatePool("Effect/fx_heal"));
    manager.CreateTemplatePool(tmpl, 2);
    EXPECT_TRUE(manager.HasTemplatePool("Effect/fx_heal"));
    Frames(1);
    TemplatePool* tp = manager.GetPool()->GetTemplatePool("Effect/fx_heal");
    EXPECT_EQ(tp->parkedCount(), 2u) << "pre-created over one frame";

    eng::GameObject* at = manager.SpawnPooled("Effect/fx_heal", eng::Vector3{3, 4, 0});
    ASSERT_NE(at, nullptr);
    EXPECT_FLOAT_EQ(at->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(at->transform()->position().y, 4.0f);
    // Without a position the instance lands at the origin, not at the template's own x of 1:
    // spawning by name sets the position instead of keeping the template's.
    eng::GameObject* origin = manager.SpawnPooled("Effect/fx_heal");
    EXPECT_FLOAT_EQ(origin->transform()->position().x, 0.0f);
    EXPECT_EQ(tp->totalCount(), 2u) << "both came from the pre-created ones";
    EXPECT_EQ(manager.SpawnPooled("Effect/fx_nothing"), nullptr);

    // Accepting a spawned instance as an original would register a second pool, so the pool count
    // must stay at 1.
    manager.CreateTemplatePool(at, 3);  // an instance the pool spawned: ignored
    EXPECT_EQ(manager.GetPool()->templatePoolCount(), 1);
}

// The first set contains a name without a file, which must be passed over without stopping the run
// or holding back the callback. Each template that loads also gets a pool with one parked
// instance.
TEST_F(GameResourceManagerTest, PreloadFinishesWhatItStartedOnALiveHost) {
    manager.Init(&cache, nullptr);
    StringListSet first;
    first.templates = {"Effect/fx_spawn", "Effect/fx_missing"};
    StringListSet second;
    second.textures = {"Texture/bg"};
    manager.SetPreloadSets(first, second);
    Util::RoutineHost* host = manager.GetHost();

    int doneCalls = 0;
    manager.PreloadStageObjects([&] { ++doneCalls; });
    EXPECT_FALSE(manager.IsPreloadDone());
    // Stops at the callback, with 20 frames as the limit, so a preload that never finishes fails
    // the check below instead of hanging.
    for (int i = 0; i < 20 && doneCalls == 0; ++i) Frames(1);

    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(manager.IsPreloadDone());
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetHost(), host) << "the host survives its own preload";
    EXPECT_TRUE(manager.HasCachedTemplate("Effect/fx_spawn"));
    EXPECT_FALSE(manager.HasCachedTemplate("Effect/fx_missing")) << "skipped";
    ASSERT_NE(manager.GetTexture("Texture/bg"), nullptr);
    EXPECT_EQ(manager.GetTexture("Texture/bg")->width, 4);
    ASSERT_TRUE(manager.HasTemplatePool("Effect/fx_spawn"));
    EXPECT_EQ(manager.GetPool()->GetTemplatePool("Effect/fx_spawn")->parkedCount(), 1u);
    EXPECT_EQ(manager.firstPreloadSet().templates.size(), 2u) << "the sets are kept";

    // A few more frames show that the callback is not called again.
    Frames(3);
    EXPECT_EQ(doneCalls, 1);
}

// The first set is empty and costs no frame: the second set's template is there after one tick and
// its texture after two. Passing no callback is allowed.
TEST_F(GameResourceManagerTest, APreloadPassTakesOneFramePerName) {
    manager.Init(&cache, nullptr);
    StringListSet second;
    second.templates = {"Effect/fx_heal"};
    second.textures = {"Texture/bg"};
    manager.SetPreloadSets(StringListSet(), second);
    manager.PreloadStageObjects(nullptr);
    Frames(1);  // the step's first frame
    EXPECT_TRUE(manager.HasCachedTemplate("Effect/fx_heal")) << "the template first";
    EXPECT_EQ(manager.GetTexture("Texture/bg"), nullptr);
    Frames(1);
    EXPECT_NE(manager.GetTexture("Texture/bg"), nullptr) << "then the texture";
}

// One frame is enough for the preload to be under way but not finished, as the two sets hold four
// names. The ten frames after Release would let it finish if it were still running.
TEST_F(GameResourceManagerTest, ReleaseCancelsARunningPreload) {
    manager.Init(&cache, nullptr);
    StringListSet set;
    set.templates = {"Effect/fx_spawn", "Effect/fx_heal"};
    manager.SetPreloadSets(set, set);
    bool done = false;
    manager.PreloadStageObjects([&] { done = true; });
    Frames(1);
    manager.Release();
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_FALSE(manager.IsPreloadDone());
    EXPECT_FALSE(manager.HasCachedTemplate("Effect/fx_heal"));
    EXPECT_TRUE(manager.firstPreloadSet().templates.empty()) << "Release empties the sets";
}

// Without a host there is nothing to run the preload on, so the request is dropped and its
// callback is never called, not even as an immediate "done".
TEST_F(GameResourceManagerTest, PreloadBeforeInitDoesNothing) {
    bool done = false;
    manager.PreloadStageObjects([&] { done = true; });
    Frames(5);
    EXPECT_FALSE(done);
    EXPECT_EQ(manager.GetHost(), nullptr);
}

// What an elapsed delay does on the way back, whatever the road inside: an instance that
// sat under an inactive parent is switched on for a moment (its OnEnable, then its
// OnDisable as it is parked), one the pool did not make is left at the stop (a root for
// real time, the host for scaled time), and a plain one is parked without a sound.
struct Switches : eng::Behaviour {
    // Running totals over the component's life; the test compares them with a snapshot.
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The expected counts cover what happens after the delay was requested, not the switches made
// while setting the scene.
struct ElapsedCase {
    const char* name;
    bool realtime;
    bool underInactiveParent;
    bool fromThePool;
    int enables, disables;  // after the delay
};

void PrintTo(const ElapsedCase& c, std::ostream* os) {
    *os << c.name;
}

class ElapsedDelay : public GameResourceManagerTest,
                     public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(ElapsedDelay, GoesBackAsItAlwaysDid) {
    const ElapsedCase& c = GetParam();
    manager.Init(&cache, nullptr);
    eng::GameObject* fx = c.fromThePool ? manager.Spawn("Effect/fx_spawn")
                                        : eng::GameObject::Create("loose");
    ASSERT_NE(fx, nullptr);
    eng::GameObject* board = eng::GameObject::Create("board");
    fx->transform()->SetParent(board->transform());
    auto* sw = fx->AddComponent<Switches>();
    // Switched off after the component is added, so the instance itself stays active and is
    // inactive only through its parent. Moving it out from under the board is then what switches
    // it on.
    if (c.underInactiveParent) board->SetActive(false);
    // Adding the component and switching off the board can already call the hooks, so their counts
    // are taken here and subtracted later.
    const int enables = sw->enables, disables = sw->disables;
    if (c.realtime)
        manager.DespawnAfterUnscaled(fx, 0.2f);
    else
        manager.DespawnAfter(fx, 0.2f);
    // 0.5 s, well past the 0.2 s delay in both kinds of time, as the time scale is left at its
    // default.
    Frames(5);
    EXPECT_EQ(sw->enables - enables, c.enables) << c.name;
    EXPECT_EQ(sw->disables - disables, c.disables) << c.name;
    EXPECT_FALSE(manager.IsSpawned(fx)) << c.name;
    const eng::Transform* at = fx->transform()->parent();
    if (c.fromThePool)
        EXPECT_EQ(at, PoolTransform()) << c.name;
    else if (c.realtime)
        EXPECT_EQ(at, nullptr) << c.name;
    else
        EXPECT_EQ(at, manager.GetHost()->transform()) << c.name;
}

// A pooled instance below an inactive parent gives 1 and 1: enabled when it leaves the parent,
// disabled when parked. The last case gives 1 and 0, because the object leaves the parent but, not
// being the pool's, is never parked and stays on. A plain loose object sees no switch at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElapsedDelay,
    ::testing::Values(ElapsedCase{"scaled, plain", false, false, true, 0, 1},
                      ElapsedCase{"real time, plain", true, false, true, 0, 1},
                      ElapsedCase{"scaled, under an inactive parent", false, true, true, 1, 1},
                      ElapsedCase{"real time, under an inactive parent", true, true, true, 1, 1},
                      ElapsedCase{"scaled, not the pool's", false, false, false, 0, 0},
                      ElapsedCase{"real time, not the pool's", true, false, false, 0, 0},
                      ElapsedCase{"real time, not the pool's, under an inactive parent", true,
                                  true, false, 1, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace Brevik::Core
