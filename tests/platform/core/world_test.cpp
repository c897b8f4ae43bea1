// The World's bookkeeping under load: activation walks without allocations, many
// children of one parent destroyed in one frame, and scene unloads asked for while a
// destruction runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "support/allocation_count.h"


namespace {

using eng::Behaviour;
using eng::GameObject;
using eng::Object;
using eng::World;

void WorldFrame(World& world) {
    world.RunStart();
    world.RunUpdate();
    world.RunLateUpdate();
    world.RunDestroyQueue();
}

class Ticking : public Behaviour {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Runs `onDestroy` from its OnDestroy.
class Watcher : public Behaviour {
  public:
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
    std::function<void(Watcher&)> onDestroy;
};


// A pooled object (a missile) switched off and on again, with behaviours on it and on its
// children: the walks and the frame lists reuse their storage, whether a frame runs
// between the switches or many switches fall between two frames (many spawns in one
// frame, or a battle stepped outside the frame loop).
TEST(WorldSteadyState, SwitchingAPooledObjectOffAndOnAllocatesNothing) {
    if (!testing::AllocationCount::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    struct Case {
        const char* name;
        bool startedFirst, frameBetween;
        int warmCycles, countedCycles;
    };
    const Case cases[] = {
        {"a frame between the switches", true, true, 4, 20},
        {"switches between two frames", true, false, 200, 2000},
        {"switches before the first frame", false, false, 200, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* missile = GameObject::Create("missile");
        for (int i = 0; i < 3; ++i) missile->AddComponent<Ticking>();
        for (int i = 0; i < 4; ++i) {
            GameObject* part = GameObject::Create("part", missile->transform());
            part->AddComponent<Ticking>();
            GameObject::Create("spark", part->transform())->AddComponent<Ticking>();
        }
        if (c.startedFirst) WorldFrame(world);
        auto cycle = [&] {
            missile->SetActive(false);
            if (c.frameBetween) WorldFrame(world);
            missile->SetActive(true);
            if (c.frameBetween) WorldFrame(world);
        };
        for (int i = 0; i < c.warmCycles; ++i) cycle();  // lists reach their steady size
        EXPECT_EQ(testing::AllocationCount::During([&] {
                      for (int i = 0; i < c.countedCycles; ++i) cycle();
                  }),
                  0);
        WorldFrame(world);
        const int activeFrames =
            1 + c.startedFirst + (c.frameBetween ? c.warmCycles + c.countedCycles : 0);
        EXPECT_EQ(missile->GetComponent<Ticking>()->updates, activeFrames)
            << "each live behaviour updates once a frame, never twice";
    }
}

// A pooled object handed between its pool's host and the scene (every spawn and despawn)
// checks the depth limit without allocating.
TEST(WorldSteadyState, ReparentingAPooledTreeAllocatesNothing) {
    if (!testing::AllocationCount::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    World world;
    GameObject* host = GameObject::Create("pool host");
    GameObject* scene = GameObject::Create("scene");
    GameObject* text = GameObject::Create("text");
    for (int i = 0; i < 3; ++i)
        GameObject::Create("glyph", GameObject::Create("line", text->transform())->transform());
    auto cycle = [&] {
        text->transform()->SetParent(scene->transform());
        text->transform()->SetParent(host->transform());
    };
    cycle();
    EXPECT_EQ(testing::AllocationCount::During([&] {
                  for (int i = 0; i < 500; ++i) cycle();
              }),
              0);
    EXPECT_EQ(text->transform()->parent(), host->transform());
}

// Children destroyed in bulk, in any order, leave a list that reads as if each went
// alone: counts, indexes and order, also as seen from the OnDestroy of the next one.
TEST(WorldChildren, ManyChildrenDestroyedInOneFrameLeaveAConsistentList) {
    constexpr int kChildren = 2000;
    struct Case {
        const char* name;
        std::function<bool(int)> destroyed;  // by index
        bool backwards;                      // queued last first
    };
    const Case cases[] = {
        {"all, first to last", [](int) { return true; }, false},
        {"all, last to first", [](int) { return true; }, true},
        {"every other", [](int i) { return i % 2 == 0; }, false},
        {"all but the last", [](int i) { return i != kChildren - 1; }, false},
        {"the first quarter", [](int i) { return i < kChildren / 4; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* parent = GameObject::Create("parent");
        std::vector<GameObject*> children;
        for (int i = 0; i < kChildren; ++i)
            children.push_back(GameObject::Create(std::to_string(i), parent->transform()));
        std::vector<std::string> expected;
        int checks = 0;
        for (int i = 0; i < kChildren; ++i) {
            if (!c.destroyed(i)) {
                expected.push_back(std::to_string(i));
                continue;
            }
            // Every 97th one checks what its OnDestroy sees of its siblings.
            if (i % 97 == 0) {
                children[static_cast<size_t>(i)]->AddComponent<Watcher>()->onDestroy =
                    [&checks, parent](Watcher& w) {
                        ++checks;
                        GameObject* self = w.gameObject();
                        const int index = self->transform()->GetSiblingIndex();
                        ASSERT_GE(index, 0);
                        ASSERT_LT(index, parent->childCount());
                        EXPECT_EQ(parent->GetChildObject(index), self);
                        for (int k = 0; k < parent->childCount(); ++k)
                            ASSERT_NE(parent->GetChildObject(k), nullptr);
                    };
            }
        }
        for (int n = 0; n < kChildren; ++n) {
            const int i = c.backwards ? kChildren - 1 - n : n;
            if (c.destroyed(i)) Object::Destroy(children[static_cast<size_t>(i)]);
        }
        WorldFrame(world);
        EXPECT_GT(checks, 0);
        ASSERT_EQ(parent->childCount(), static_cast<int>(expected.size()));
        for (int k = 0; k < parent->childCount(); ++k) {
            GameObject* child = parent->GetChildObject(k);
            EXPECT_EQ(child->name(), expected[static_cast<size_t>(k)]);
            EXPECT_EQ(child->transform()->GetSiblingIndex(), k);
        }
        // The survivors still move and go like any child.
        if (!expected.empty()) {
            GameObject* last = parent->GetChildObject(parent->childCount() - 1);
            last->transform()->SetSiblingIndex(0);
            EXPECT_EQ(parent->GetChildObject(0), last);
            Object::DestroyImmediate(last);
            EXPECT_EQ(parent->childCount(), static_cast<int>(expected.size()) - 1);
        }
        GameObject* added = GameObject::Create("added", parent->transform());
        EXPECT_EQ(parent->GetChildObject(parent->childCount() - 1), added);
        GameObject* copy = Object::Instantiate(parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->childCount(), parent->childCount());
    }
}

// Asked during a destruction, an unload answers what will happen when it ends: a scene
// promised away no longer counts as the one that stays.
TEST(WorldScenes, AnUnloadAskedDuringADestructionAnswersTheTruth) {
    World world;
    eng::Scene first = world.activeScene();
    eng::Scene second = world.CreateScene("second");
    eng::Scene third = world.CreateScene("third");
    std::vector<bool> answers;
    GameObject* host = GameObject::Create("host");
    host->AddComponent<Watcher>()->onDestroy = [&](Watcher&) {
        answers.push_back(world.UnloadScene(first));
        answers.push_back(world.UnloadScene(first));  // asked again: still true
        answers.push_back(world.UnloadScene(second));
        answers.push_back(world.UnloadScene(third));  // would leave no loaded scene
    };
    Object::DestroyImmediate(host);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(first.isLoaded());
    EXPECT_FALSE(second.isLoaded());
    EXPECT_TRUE(third.isLoaded());
    EXPECT_EQ(world.activeScene(), third);
}

}  // namespace
