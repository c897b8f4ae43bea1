// Life-cycle call-backs that pull the ground from under the walk calling them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::Object;
using eng::Ref;
using eng::World;

using Journal = std::vector<std::string>;

// Journals its call-backs as "<id>.<callback>" and runs an optional action in each.
class Hooked : public Behaviour {
  public:
    using Action = std::function<void(Hooked&)>;
    Hooked() = default;
    // The journal is borrowed, not owned: it has to outlive the component, whose OnDisable and
    // OnDestroy still write to it.
    Hooked(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Update() override { Run("Update", onUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    Journal* journal = nullptr;
    std::string id;
    // Actions are empty by default and may be set after AddComponent, except onAwake and onEnable,
    // which come too late if the object was already active when the component was added.
    Action onAwake, onEnable, onUpdate, onDisable, onDestroy;

  private:
    // Writes the entry before running the action, so the call is on record even if the action
    // throws or destroys this very component. Nothing of the object is touched after the action
    // returns.
    void Run(const char* what, const Action& action) {
        if (journal) journal->push_back(id + "." + what);
        if (action) action(*this);
    }
};

size_t CountOf(const Journal& j, const std::string& entry) {
    return static_cast<size_t>(std::count(j.begin(), j.end(), entry));
}

// Runs the phases of one frame in order. The destroy queue comes last, so an object queued during
// an update lives through the rest of its frame.
void Frame(World& world) {
    world.RunStart();
    world.RunUpdate();
    world.RunLateUpdate();
    world.RunDestroyQueue();
}

class LifecycleHazards : public ::testing::Test {
  protected:
    // Declared before the world and therefore destroyed after it, because tearing the world down
    // still journals call-backs.
    Journal journal;
    World world;
    Hooked* Add(GameObject* go, const std::string& id) {
        return go->AddComponent<Hooked>(&journal, id);
    }
};

// A singleton guard: a second instance destroys itself (or its object) in Awake.
class Singleton : public Behaviour {
  public:
    // Counts every Awake, including those of instances that died at once. Being static, it has to
    // be reset for each round of the test.
    static inline int instances = 0;
    static inline bool destroyObject = true;
    void Awake() override {
        // The first instance stays; a later one destroys itself while its maker is still inside
        // Instantiate or AddComponent.
        if (++instances == 1) return;
        if (destroyObject)
            Object::DestroyImmediate(gameObject());
        else
            Object::DestroyImmediate(this);
    }
};

// Whoever made the second instance must get null, never the freed object.
TEST_F(LifecycleHazards, MakersReturnNullWhenTheNewObjectDiedInItsAwake) {
    for (bool destroyObject : {true, false}) {
        SCOPED_TRACE(destroyObject ? "destroys its object" : "destroys itself");
        Singleton::instances = 0;
        Singleton::destroyObject = destroyObject;
        GameObject* original = GameObject::Create("singleton");
        Singleton* first = original->AddComponent<Singleton>();
        ASSERT_NE(first, nullptr);

        // The clone's Awake runs inside Instantiate. When it takes the object along, the result is
        // null; when it removes the component alone, the object comes back without its Singleton.
        GameObject* cloned = Object::Instantiate(original);
        if (destroyObject)
            EXPECT_EQ(cloned, nullptr);
        else
            EXPECT_EQ(cloned->GetComponent<Singleton>(), nullptr);
        EXPECT_EQ(Object::Instantiate(first), nullptr);
        EXPECT_EQ(Object::Instantiate(first, eng::Vector3{1, 2, 3}, eng::Quaternion::identity()),
                  nullptr);
        EXPECT_EQ(GameObject::Create("host")->AddComponent<Singleton>(), nullptr);
        EXPECT_EQ(GameObject::Create("host")->AddComponent(std::make_unique<Singleton>()), nullptr);
        // One original, three Instantiate calls and two AddComponent calls: each really made an
        // instance and ran its Awake, so the nulls above do not come from skipped work.
        EXPECT_EQ(Singleton::instances, 6);
        // Removes the surviving original and hosts, so the next round starts with an empty world.
        world.Clear();
    }
}

TEST_F(LifecycleHazards, UnloadingASceneFromAnOnDestroyWaitsForThatDestruction) {
    // A second scene beside the one the world starts with, since the last loaded scene would
    // refuse to unload.
    eng::Scene level = world.CreateScene("level");
    world.SetActiveScene(level);
    GameObject* host = GameObject::Create("host");
    Hooked* h = Add(host, "host");
    Add(GameObject::Create("other"), "other");
    std::string seenName;
    // Asks for the unload while host, an object of that scene, is in the middle of its own
    // destruction. The request is accepted but carried out after the call-back, so self must still
    // be readable here.
    h->onDestroy = [&](Hooked& self) {
        EXPECT_TRUE(world.UnloadScene(self.gameObject()->scene()));
        // Still ours until this destruction is over.
        seenName = self.gameObject()->name();
        EXPECT_TRUE(level.isLoaded());
    };
    Object::DestroyImmediate(host);
    EXPECT_EQ(seenName, "host");
    EXPECT_FALSE(level.isLoaded());
    // The unload must not destroy host a second time, yet it has to take the untouched "other"
    // along.
    EXPECT_EQ(CountOf(journal, "host.OnDestroy"), 1u);
    EXPECT_EQ(CountOf(journal, "other.OnDestroy"), 1u);
    // The active scene was the one that went, so the world must have moved on to one that is still
    // loaded.
    EXPECT_TRUE(world.activeScene().isLoaded());
}

// Each element present when a walk starts and still alive gets its call exactly once,
// whatever the ones before it do to themselves.
TEST_F(LifecycleHazards, ActivationWalksSurviveElementsRemovingThemselves) {
    auto removeSelf = [](Hooked& h) { Object::DestroyImmediate(&h); };
    auto removeObject = [](Hooked& h) { Object::DestroyImmediate(h.gameObject()); };
    struct Case {
        const char* name;
        bool children;                 // siblings are child objects, else components
        // A pointer to member, so one table can choose which of the actions the first element
        // gets.
        Hooked::Action Hooked::*hook;  // where the first one removes itself
        bool deactivate;               // the walk under test
        const char* expected;          // call the second one must get
    };
    const Case cases[] = {
        {"component in Awake", false, &Hooked::onAwake, false, "b.OnEnable"},
        {"component in OnEnable", false, &Hooked::onEnable, false, "b.OnEnable"},
        {"component in OnDisable", false, &Hooked::onDisable, true, "b.OnDisable"},
        {"child in Awake", true, &Hooked::onAwake, false, "b.OnEnable"},
        {"child in OnEnable", true, &Hooked::onEnable, false, "b.OnEnable"},
        {"child in OnDisable", true, &Hooked::onDisable, true, "b.OnDisable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject* root = GameObject::Create("root");
        // Inactive while the tree is built: no Awake or OnEnable runs yet, which leaves time to
        // set the hooks and puts all the calls into the one SetActive(true) walk.
        root->SetActive(false);
        GameObject* first = c.children ? GameObject::Create("a", root->transform()) : root;
        GameObject* second = c.children ? GameObject::Create("b", root->transform()) : root;
        Hooked* a = Add(first, "a");
        Hooked* b = Add(second, "b");
        // A third element behind b. If a removal shifted the list under the walk, b might be
        // skipped or c called twice.
        Add(second, "c");
        if (!c.deactivate) (a->*c.hook) = c.children ? removeObject : removeSelf;
        root->SetActive(true);
        Frame(world);  // started and updating
        if (c.deactivate) {
            (a->*c.hook) = c.children ? removeObject : removeSelf;
            root->SetActive(false);
        }
        EXPECT_EQ(CountOf(journal, c.expected), 1u);
        // Turns "b.OnEnable" into "c.OnEnable" by swapping the first character, so the third
        // element is held to the same single call.
        EXPECT_EQ(CountOf(journal, std::string(c.expected).replace(0, 1, "c")), 1u);
        if (c.deactivate) {
            // Deactivation must also take b off the update list; a walk that lost it would leave
            // it updating in the next frame.
            journal.clear();
            Frame(world);
            EXPECT_EQ(CountOf(journal, "b.Update"), 0u) << "still updating while inactive";
        } else {
            EXPECT_TRUE(b->isActiveAndEnabled());
        }
        world.Clear();
    }
}

TEST_F(LifecycleHazards, AnyThrownValueFromADestroyCallBackIsContained) {
    struct Case {
        const char* name;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"int", [] { throw 42; }},
        {"std", [] { throw std::runtime_error("boom"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("thrower");
        go->AddDestroyCallback(c.raise);
        // Throws from OnDestroy as well as from the registered call-back, so both ways out of user
        // code are covered in one destruction.
        Add(go, "thrower")->onDestroy = [raise = c.raise](Hooked&) { raise(); };
        Object::Destroy(go);
        EXPECT_NO_THROW(Frame(world));
        // The destroy depth came back down: the next destruction happens at once.
        Ref<GameObject> next(GameObject::Create("next"));
        Object::DestroyImmediate(next.get());
        EXPECT_FALSE(next);
    }
}

TEST_F(LifecycleHazards, TheOnlyLoadedSceneCannotBeUnloaded) {
    eng::Scene first = world.activeScene();
    eng::Scene second = world.CreateScene("second");
    // Allowed because "second" is loaded too; the active scene then passes to it, and from here on
    // it is the last one and stays.
    EXPECT_TRUE(world.UnloadScene(first));
    EXPECT_EQ(world.activeScene(), second);
    EXPECT_FALSE(world.UnloadScene(second));
    EXPECT_TRUE(second.isLoaded());
    GameObject* late = GameObject::Create("late");
    EXPECT_EQ(late->scene(), second) << "new objects must never land in the persistent scene";
    EXPECT_FALSE(world.UnloadScene(world.persistentScene()));
}

TEST_F(LifecycleHazards, AnObjectBeingDestroyedCannotBeActivated) {
    GameObject* go = GameObject::Create("a");
    // Runs while the object is being destroyed. Were the SetActive(true) honoured, OnEnable would
    // run on a dying object without a matching OnDisable, which the equal counts below rule out.
    Add(go, "a")->onDisable = [](Hooked& h) {
        h.gameObject()->SetActive(false);
        h.gameObject()->SetActive(true);
    };
    Object::DestroyImmediate(go);
    EXPECT_EQ(CountOf(journal, "a.OnEnable"), CountOf(journal, "a.OnDisable"));
    EXPECT_EQ(CountOf(journal, "a.OnDestroy"), 1u);
}

// Destroyed roots leave holes in their scene's list: counts, order and sibling indexes
// must not see them, and the survivors stay destroyable.
TEST_F(LifecycleHazards, DestroyingManyRootsKeepsTheRootListStraight) {
    std::vector<GameObject*> roots;
    for (int i = 0; i < 40; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
    // Queues the indexes not divisible by 3 and spares 0, 3, 6 up to 39. Removing r0 at once below
    // mixes both ways of destroying, and 13 roots from r3 to r39 remain.
    for (int i = 0; i < 40; ++i)
        if (i % 3 != 0) Object::Destroy(roots[i]);
    Object::DestroyImmediate(roots[0]);
    Frame(world);
    std::vector<std::string> names;
    for (GameObject* r : world.activeScene().GetRootGameObjects()) names.push_back(r->name());
    std::vector<std::string> expected;
    for (int i = 3; i < 40; i += 3) expected.push_back("r" + std::to_string(i));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(world.activeScene().rootCount(), static_cast<int>(expected.size()));
    roots[39]->transform()->SetAsFirstSibling();
    EXPECT_EQ(roots[39]->transform()->GetSiblingIndex(), 0);
    // With r39 moved to the front the order is r39, r3, r6, so r6 reads 2 although many holes lay
    // between the three.
    EXPECT_EQ(roots[6]->transform()->GetSiblingIndex(), 2);
    Ref<GameObject> moved(roots[39]);
    Object::DestroyImmediate(roots[39]);
    EXPECT_FALSE(moved);
    EXPECT_EQ(world.activeScene().rootCount(), static_cast<int>(expected.size()) - 1);
}

// Every walk over a hierarchy is bounded by the depth limit instead of the stack.
TEST_F(LifecycleHazards, HierarchiesDeeperThanTheLimitAreRefused) {
    GameObject* root = GameObject::Create("root");
    Add(root, "root");
    GameObject* leaf = root;
    // The root counts as level 1, so depth ends up equal to kMaxDepth itself.
    int depth = 1;
    bool refused = false;
    // The 30000 is just a stop for the loop: without a limit it would end with refused still
    // false. On the throw, leaf keeps the deepest object made, because the assignment does not
    // happen.
    for (int i = 1; i < 30000 && !refused; ++i) {
        try {
            leaf = GameObject::Create("n", leaf->transform());
            ++depth;
        } catch (const std::length_error& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos);
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(depth, GameObject::kMaxDepth);
    // The copy would hang a full-depth tree below the deepest leaf. Instantiate throws here,
    // whereas SetParent below leaves the parent unchanged.
    EXPECT_THROW(Object::Instantiate(root, leaf->transform()), std::length_error);

    GameObject* other = GameObject::Create("other");
    GameObject* otherLeaf = GameObject::Create("x", other->transform());
    otherLeaf->transform()->SetParent(leaf->transform());
    EXPECT_EQ(otherLeaf->parentObject(), other) << "parenting past the limit is refused";
    // One level higher there is room for "other" itself, but its child x would land one past the
    // limit. The check has to count the height of the moved tree, not just its top.
    other->transform()->SetParent(leaf->parentObject()->transform());
    EXPECT_EQ(other->parentObject(), nullptr);

    // The limit keeps every walk off the stack's end, sanitizers included.
    root->SetActive(false);
    root->SetActive(true);
    GameObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // One Awake from the original and one from the copy, which took over the journal pointer and
    // id. Switching the root off and on again adds none.
    EXPECT_EQ(CountOf(journal, "root.Awake"), 2u);
    Object::DestroyImmediate(copy);
    Object::Destroy(root);
    Frame(world);
    EXPECT_EQ(CountOf(journal, "root.OnDestroy"), 2u);
}

}  // namespace
