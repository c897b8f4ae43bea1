/*
 * Checks the per-class singleton component on a live runtime driven by a manual clock: created on
 * first access, taken from the scene when one is already placed, and let go once destroyed. The
 * fixture builds a new runtime for each test, so an instance made in one test is not met by the
 * next. Destruction takes effect during a tick, so tests that expect an object to be gone run one
 * frame before they look.
 */
#include "app/mono_singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace {

class GoAppWatcher : public Brevik::Util::MonoSingleton<GoAppWatcher> {
  public:
    void Awake() override {
        // The base call has to come first, because it settles which component is the instance and
        // isInstance() is asked right after. A rejected duplicate therefore leaves setUps at 0.
        MonoSingleton::Awake();
        if (isInstance()) ++setUps;
    }
    int setUps = 0;
};

class BattleMain : public Brevik::Util::MonoSingleton<BattleMain> {};

struct MonoSingletonTest : ::testing::Test {
    // Declared before the runtime, whose initializer reads it: members are initialized in
    // declaration order.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::unique_ptr<eng::Runtime> runtime =
        std::make_unique<eng::Runtime>(eng::RuntimeOptions{.clock = clock});

    int ObjectsNamed(const std::string& name) const {
        int count = 0;
        for (auto* watcher : eng::Object::FindObjectsOfType<eng::Transform>(true)) {
            if (watcher->gameObject()->name() == name) ++count;
        }
        return count;
    }
};

TEST_F(MonoSingletonTest, FirstAccessCreatesOneObjectNamedAfterTheClass) {
    EXPECT_FALSE(GoAppWatcher::Exist());
    GoAppWatcher* first = GoAppWatcher::inst();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GoAppWatcher::Exist());
    EXPECT_EQ(first->gameObject()->name(), "GoAppWatcher");
    EXPECT_EQ(GoAppWatcher::inst(), first);
    EXPECT_EQ(ObjectsNamed("GoAppWatcher"), 1);
    EXPECT_EQ(first->setUps, 1);
    // Each class has its own instance.
    EXPECT_FALSE(BattleMain::Exist());
    // The two classes are unrelated, so their pointers compare only as void pointers.
    EXPECT_NE(static_cast<void*>(BattleMain::inst()), static_cast<void*>(first));
}

TEST_F(MonoSingletonTest, AnExistingComponentInTheSceneIsFoundNotDuplicated) {
    auto* go = eng::GameObject::Create("main_behaviour");
    auto* placed = go->AddComponent<BattleMain>();
    EXPECT_EQ(BattleMain::inst(), placed);
    EXPECT_EQ(ObjectsNamed("BattleMain"), 0);
}

TEST_F(MonoSingletonTest, ASecondInstanceIsReportedAndRemoved) {
    eng::log::TestSink sink;
    GoAppWatcher* first = GoAppWatcher::inst();
    auto* go = eng::GameObject::Create("another");
    auto* second = go->AddComponent<GoAppWatcher>();
    // Taken while the component still exists. After the tick the raw pointer dangles, and only
    // this reference can be asked.
    eng::Ref<GoAppWatcher> secondRef(second);

    EXPECT_TRUE(sink.Contains("Multiple GoAppWatcher in scene. please fix it."));
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(second->setUps, 0);
    EXPECT_EQ(GoAppWatcher::inst(), first);
    runtime->Tick(0.02f);
    EXPECT_FALSE(secondRef);  // destroyed at the end of the frame
    EXPECT_EQ(GoAppWatcher::inst(), first);
}

TEST_F(MonoSingletonTest, DestroyingTheInstanceReleasesIt) {
    BattleMain* first = BattleMain::inst();
    eng::Object::Destroy(first->gameObject());
    runtime->Tick(0.02f);
    EXPECT_FALSE(BattleMain::Exist());
    // The next battle scene's driver is found anew.
    auto* go = eng::GameObject::Create("main_behaviour");
    auto* next = go->AddComponent<BattleMain>();
    EXPECT_TRUE(BattleMain::Exist());
    EXPECT_EQ(BattleMain::inst(), next);
}

TEST_F(MonoSingletonTest, AnInactiveComponentIsNotFound) {
    auto* go = eng::GameObject::Create("hidden");
    go->SetActive(false);
    // Added to an object that is already inactive, so the component is never active in the scene.
    auto* hidden = go->AddComponent<BattleMain>();
    BattleMain* instance = BattleMain::inst();
    EXPECT_NE(instance, hidden);
    EXPECT_EQ(instance->gameObject()->name(), "BattleMain");
}

TEST_F(MonoSingletonTest, ANewRunStartsWithoutInstances) {
    GoAppWatcher::inst();
    // Ends the old run first; a plain assignment would build the new runtime while the old one was
    // still alive.
    runtime.reset();
    runtime = std::make_unique<eng::Runtime>(eng::RuntimeOptions{.clock = clock});
    EXPECT_FALSE(GoAppWatcher::Exist());
}

}  // namespace
