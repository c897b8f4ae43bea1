/*
 * Pins down the order and number of life-cycle calls by having components write each one into a
 * journal that the tests compare as a whole. The fixture owns journal and world, a helper creates
 * an object with its journaling component, and another runs the frame phases in their fixed order.
 * Tests change activity, enabling, parents or destruction between frames or inside an update, then
 * check the entries and whether Refs still read as alive. Many clear the journal first, so that
 * creation calls stay out of the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/log/log.h"

namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::Object;
using eng::Ref;
using eng::World;

using Journal = std::vector<std::string>;

// Writes every call-back it gets into a journal, as "<name>.<callback>".
class Probe : public Behaviour {
  public:
    Probe() = default;
    Probe(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the action runs, so an update that throws or destroys something still
        // leaves its entry.
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(id + "." + what);
    }

    Journal* journal = nullptr;
    std::string id;
    std::function<void(Probe&)> onUpdate;
};

// One frame of the object model, in the Runtime's order.
void LifecycleFrame(World& world, double time = 0) {
    // Time is set first because the destroy queue at the end of the frame measures delayed
    // destructions against it.
    world.SetTime(time);
    world.RunStart();
    world.RunUpdate();
    world.RunLateUpdate();
    world.RunDestroyQueue();
}

size_t LifecycleCountOf(const Journal& j, const std::string& entry) {
    return std::count(j.begin(), j.end(), entry);
}

class Lifecycle : public ::testing::Test {
  protected:
    Journal journal;  // outlives the world, whose teardown still writes to it
    World world;
    // Makes an object and its Probe under the same id. On an active object the journal already
    // holds Awake and OnEnable when this returns; a null parent makes a root.
    Probe* Make(const std::string& id, eng::Transform* parent = nullptr) {
        return GameObject::Create(id, parent)->AddComponent<Probe>(&journal, id);
    }
};

TEST_F(Lifecycle, RefReadsNullOnceItsObjectIsDestroyed) {
    Probe* probe = Make("a");
    Ref<GameObject> go(probe->gameObject());
    Ref<Probe> component(probe);
    // A Ref to a derived type converts to one of its base, and both must go null together.
    Ref<Behaviour> asBase = component;
    EXPECT_TRUE(go && component && asBase);
    EXPECT_EQ(component.get(), probe);

    Object::Destroy(probe->gameObject());
    EXPECT_TRUE(go) << "Destroy takes effect at the end of the frame";
    LifecycleFrame(world);
    EXPECT_FALSE(go);
    EXPECT_FALSE(component);
    EXPECT_FALSE(asBase);
    // Tells a reference whose object has gone from one that was never set; both compare equal to
    // null, but the empty Ref further down answers false.
    EXPECT_TRUE(component.destroyed());
    EXPECT_EQ(component, nullptr);
    // Going through a dead Ref throws instead of touching freed memory.
    EXPECT_THROW((void)component->enabled(), eng::MissingReferenceError);
    EXPECT_FALSE(Ref<Probe>().destroyed());
}

TEST_F(Lifecycle, RefToARemovedComponentReadsNullWhileItsObjectLives) {
    Probe* probe = Make("a");
    Ref<Probe> ref(probe);
    Ref<GameObject> go(probe->gameObject());
    // Handing over the component removes that alone; its GameObject lives on, which is why the two
    // Refs part ways below.
    Object::DestroyImmediate(probe);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, AwakeAndOnEnableAtCreationStartOnceBeforeTheFirstUpdate) {
    Make("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    LifecycleFrame(world);
    LifecycleFrame(world);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Probe* spawner = Make("spawner");
    bool spawned = false;
    // The flag limits this to one child; without it each later frame would spawn another and spoil
    // the counts.
    spawner->onUpdate = [&](Probe&) {
        if (!spawned) {
            spawned = true;
            Make("child");
        }
    };
    LifecycleFrame(world);  // spawner starts and spawns
    EXPECT_EQ(LifecycleCountOf(journal, "child.Start"), 0u);
    EXPECT_EQ(LifecycleCountOf(journal, "child.Update"), 0u);
    EXPECT_EQ(LifecycleCountOf(journal, "child.LateUpdate"), 0u) << "no LateUpdate before Start";
    // Clears the spawning frame's entries, so the two frames that follow should give the child one
    // Start and two Updates.
    journal.clear();
    LifecycleFrame(world);
    LifecycleFrame(world);
    EXPECT_EQ(LifecycleCountOf(journal, "child.Start"), 1u);
    auto start = std::find(journal.begin(), journal.end(), "child.Start");
    auto update = std::find(journal.begin(), journal.end(), "child.Update");
    EXPECT_LT(start, update);
    EXPECT_EQ(LifecycleCountOf(journal, "child.Update"), 2u);
}

TEST_F(Lifecycle, DisabledBehaviourAwakesButStartsOnlyWhenEnabled) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* probe = go->AddComponent<Probe>(&journal, "a");
    EXPECT_TRUE(journal.empty()) << "no Awake while inactive";
    // Disabled before the object is first activated, so activation gives it Awake but neither
    // OnEnable nor Start. Start stays pending until it is enabled and a frame runs.
    probe->SetEnabled(false);
    go->SetActive(true);
    LifecycleFrame(world);
    EXPECT_EQ(journal, (Journal{"a.Awake"}));
    probe->SetEnabled(true);
    LifecycleFrame(world);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingSelfAndOthersInsideUpdateIsSafe) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 6; ++i) probes.push_back(Make("p" + std::to_string(i)));
    // The raw pointers in probes go stale as soon as objects are destroyed, so the actions and
    // checks go through these Refs.
    std::vector<Ref<Probe>> refs(probes.begin(), probes.end());
    Ref<GameObject> p5Object(probes[5]->gameObject());
    LifecycleFrame(world);
    journal.clear();
    // p1 destroys itself, p2 destroys p4 at once and p5 at frame end, p3 destroys p0
    // (already updated) and p3 itself at once.
    probes[1]->onUpdate = [](Probe& self) { Object::Destroy(self.gameObject()); };
    probes[2]->onUpdate = [&](Probe&) {
        // p4 sits behind p2 in the update order, so it goes before its turn and the walk must skip
        // it.
        Object::DestroyImmediate(refs[4]->gameObject());
        // Passes the component, not the object: p5 loses its Probe at the end of the frame but
        // keeps its GameObject, and still gets its update in this frame.
        Object::Destroy(refs[5].get());
    };
    probes[3]->onUpdate = [&](Probe& self) {
        // p0 sits before the walk's current place, where a removal could shift the rest and make
        // it skip or repeat someone.
        Object::DestroyImmediate(refs[0]->gameObject());
        // Only queued, so self is still valid for the repeated call on the next line.
        Object::Destroy(self.gameObject());
        Object::Destroy(self.gameObject());  // twice is harmless
    };
    LifecycleFrame(world);
    EXPECT_EQ(LifecycleCountOf(journal, "p4.Update"), 0u) << "destroyed before its turn";
    EXPECT_EQ(LifecycleCountOf(journal, "p5.Update"), 1u);
    EXPECT_EQ(LifecycleCountOf(journal, "p1.LateUpdate"), 1u)
        << "Destroy waits for the end of the frame";
    EXPECT_EQ(LifecycleCountOf(journal, "p4.OnDestroy"), 1u);
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(refs[i]) << i;
    EXPECT_TRUE(refs[2]);
    EXPECT_FALSE(refs[5]) << "its component was destroyed";
    ASSERT_TRUE(p5Object) << "but not its object";
    EXPECT_EQ(p5Object->GetComponent<Probe>(), nullptr);
    journal.clear();
    // The action goes through refs[4], which is null by now, and would throw in the next frame.
    refs[2]->onUpdate = nullptr;
    LifecycleFrame(world);
    EXPECT_EQ(journal, (Journal{"p2.Update", "p2.LateUpdate"}));
    // The destroyed probes are off the update list altogether, not merely skipped during the walk.
    EXPECT_EQ(world.updateCount(), 1u);
}

TEST_F(Lifecycle, DestroyCallsOnDisableThenOnDestroyForTheWholeTree) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", parent->transform());
    Probe* inactive = Make("inactive", parent->transform());
    inactive->gameObject()->SetActive(false);
    child->SetEnabled(false);
    // Drops the OnDisable calls of child and inactive made by the set-up. Neither is enabled and
    // active any more, so destruction owes them OnDestroy alone, parent before children.
    journal.clear();
    Object::DestroyImmediate(parent->gameObject());
    EXPECT_EQ(journal, (Journal{"parent.OnDisable", "parent.OnDestroy", "child.OnDestroy",
                                "inactive.OnDestroy"}));
}

TEST_F(Lifecycle, OnDestroyNeverRunsForObjectsThatNeverAwoke) {
    auto* go = GameObject::Create("sleeper");
    // Inactive before the Probe is added, so its Awake never runs, and with no Awake there is
    // nothing for OnDestroy to match.
    go->SetActive(false);
    go->AddComponent<Probe>(&journal, "sleeper");
    Object::DestroyImmediate(go);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, OnEnableAndOnDisableFollowActiveInHierarchy) {
    Probe* root = Make("root");
    Probe* mid = Make("mid", root->transform());
    Probe* leaf = Make("leaf", mid->transform());
    journal.clear();

    struct Step {
        std::function<void()> act;
        Journal expected;
    };
    // Each step starts from the state the one before left, so their order matters. For example,
    // mid is switched off while root is off and gets no call, and switching root on again then
    // reaches root alone.
    std::vector<Step> steps = {
        {[&] { root->gameObject()->SetActive(false); },
         {"root.OnDisable", "mid.OnDisable", "leaf.OnDisable"}},
        {[&] { mid->gameObject()->SetActive(false); }, {}},  // already inactive in hierarchy
        {[&] { root->gameObject()->SetActive(true); }, {"root.OnEnable"}},
        {[&] { mid->gameObject()->SetActive(true); }, {"mid.OnEnable", "leaf.OnEnable"}},
        {[&] { leaf->SetEnabled(false); }, {"leaf.OnDisable"}},
        {[&] { root->gameObject()->SetActive(false); }, {"root.OnDisable", "mid.OnDisable"}},
        {[&] { leaf->SetEnabled(true); }, {}},  // enabled but not active
        {[&] { root->gameObject()->SetActive(true); },
         {"root.OnEnable", "mid.OnEnable", "leaf.OnEnable"}},
        // Re-parenting under an inactive object deactivates in the hierarchy.
        {[&] {
             // The new parent carries no Probe, so the leaf's OnDisable is the one entry this step
             // can leave.
             auto* off = GameObject::Create("off");
             off->SetActive(false);
             leaf->transform()->SetParent(off->transform());
         },
         {"leaf.OnDisable"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        journal.clear();
        steps[i].act();
        EXPECT_EQ(journal, steps[i].expected) << "step " << i;
    }
    // The leaf's own flag was not touched by the move; the inactive parent alone keeps it from
    // being active in the hierarchy.
    EXPECT_FALSE(leaf->gameObject()->activeInHierarchy());
    EXPECT_TRUE(leaf->gameObject()->activeSelf());
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdateAndResumesWithoutASecondStart) {
    Probe* a = Make("a");
    LifecycleFrame(world);
    // Disabled after its Start has run, so enabling it again must bring OnEnable and updates but
    // no second Start.
    a->SetEnabled(false);
    journal.clear();
    LifecycleFrame(world);
    EXPECT_TRUE(journal.empty());
    a->SetEnabled(true);
    LifecycleFrame(world);
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyWithDelayWaitsForScaledTime) {
    Probe* a = Make("a");
    Ref<Probe> ref(a);
    LifecycleFrame(world, 0.0);
    // Requested at time 0, so it falls due at 1.0. The frames at 0.5 and 0.99 are too early, and
    // the frame at exactly 1.0 already counts as due.
    Object::Destroy(a->gameObject(), 1.0f);
    LifecycleFrame(world, 0.5);
    EXPECT_TRUE(ref);
    LifecycleFrame(world, 0.99);
    EXPECT_TRUE(ref);
    LifecycleFrame(world, 1.0);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndTheOthersStillRun) {
    eng::log::TestSink sink;
    // a is made before b and so updates first; b's entry then shows that the walk went on after
    // the throw.
    Probe* a = Make("a");
    Make("b");
    a->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    LifecycleFrame(world);
    EXPECT_EQ(LifecycleCountOf(journal, "b.Update"), 1u);
    EXPECT_TRUE(sink.Contains("boom"));
}

// Behaviours without Update/LateUpdate stay off the per-frame lists.
class Quiet : public Behaviour {};

TEST_F(Lifecycle, TypesWithoutUpdateCostNothingPerFrame) {
    GameObject::Create("q")->AddComponent<Quiet>();
    Make("a");
    LifecycleFrame(world);
    // One entry, for the Probe; the Quiet on an active object beside it adds none.
    EXPECT_EQ(world.updateCount(), 1u);
}

TEST_F(Lifecycle, FindObjectsOfTypeSeesLoadedAndPersistentScenes) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    // Moves b into the persistent scene, which the searches below have to cover along with the
    // loaded ones.
    Object::DontDestroyOnLoad(b->gameObject());
    // c drops out of the plain search and returns when inactive objects are asked for, hence 2 and
    // 3.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Object::FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(Object::FindObjectOfType<Probe>(), a);
    Object::DestroyImmediate(a->gameObject());
    // With a gone, the search goes on to the persistent scene; c is still passed over because it
    // is inactive.
    EXPECT_EQ(Object::FindObjectOfType<Probe>(), b);
    EXPECT_EQ(b->gameObject()->scene(), world.persistentScene());
}

TEST_F(Lifecycle, DestroyCallbacksRunOnceWhenTheObjectGoes) {
    Probe* a = Make("a");
    int calls = 0;
    a->AddDestroyCallback([&] { ++calls; });
    // Adds 100 so that a failed removal would read as 101 and not be mistaken for the first
    // call-back running twice.
    int removed = a->AddDestroyCallback([&] { calls += 100; });
    a->RemoveDestroyCallback(removed);
    Object::DestroyImmediate(a->gameObject());
    EXPECT_EQ(calls, 1);
}

TEST_F(Lifecycle, WorldTearDownDestroysEverythingWithCallbacks) {
    Journal j;
    {
        // A second world becomes the current one, so Create puts x there; when it ends, the
        // fixture's world has to be current again.
        World inner;
        GameObject::Create("x")->AddComponent<Probe>(&j, "x");
        EXPECT_EQ(World::Current(), &inner);
    }
    EXPECT_EQ(World::Current(), &world);
    // No destroy was asked for: the last two entries come from the inner world's destructor, which
    // is why the journal is declared outside the block.
    EXPECT_EQ(j, (Journal{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"}));
}

}  // namespace
