/*
 * Checks a SpawnPool directly, without the resource manager: which instance a spawn returns, what
 * a despawn accepts, and how the counts follow instances that are destroyed elsewhere. Each test
 * gets a new runtime and a pool made through the current registry, with a small template parsed
 * from memory. Destruction and preloading spread over frames, so those tests tick the runtime
 * before they look at the result.
 */
#include "foundation/resources/spawn_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "foundation/resources/pool_registry.h"
#include "foundation/resources/pooled_instance.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/game_object_template.h"
#include "resource_test_world.h"

namespace Brevik::Core {
namespace {

using testing::OptionsFor;
using testing::ScratchFolder;

class SpawnPoolTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(0.1f);
    }

    // Initialized from top to bottom: the runtime needs the folder's path, and it is up before the
    // template is built and the registry is asked for a pool.
    ScratchFolder root;
    eng::Runtime runtime{OptionsFor(root.path(), std::make_shared<eng::ManualClock>())};
    std::shared_ptr<const eng::GameObjectTemplate> coin = eng::GameObjectTemplate::FromJson(
        nlohmann::json::parse(R"({"name": "coin", "children": [{"name": "shine"}]})"), "coin");
    SpawnPool* pool = PoolRegistry::Current().Create("test_pool");
};

// The despawn order b, a, c matches neither the order of creation nor its reverse, so only last
// in, first out gives c, a, b.
TEST_F(SpawnPoolTest, TheLastDespawnedInstanceComesBackFirst) {
    eng::GameObject* a = pool->Spawn(coin);
    eng::GameObject* b = pool->Spawn(coin);
    eng::GameObject* c = pool->Spawn(coin);
    pool->Despawn(b);
    pool->Despawn(a);
    pool->Despawn(c);
    EXPECT_EQ(pool->Spawn(coin), c);
    EXPECT_EQ(pool->Spawn(coin), a);
    EXPECT_EQ(pool->Spawn(coin), b);
    EXPECT_EQ(pool->GetTemplatePool("coin")->totalCount(), 3u);
    EXPECT_EQ(pool->templatePoolCount(), 1);
}

TEST_F(SpawnPoolTest, DespawnOnlyTakesBackWhatThisPoolSpawned) {
    SpawnPool* other = PoolRegistry::Current().Create("other_pool");
    eng::GameObject* mine = pool->Spawn(coin);
    // Made from the same template as mine, so the refusal below has to rest on which pool spawned
    // the instance and not on its template.
    eng::GameObject* theirs = other->Spawn(coin);
    eng::GameObject* loose = eng::GameObject::Create("loose");

    pool->Despawn(theirs);
    pool->Despawn(loose);
    EXPECT_TRUE(other->IsSpawned(theirs));
    EXPECT_TRUE(loose->activeSelf());

    pool->Despawn(mine);
    // Parking it twice would let two later spawns hand the same object to two users.
    pool->Despawn(mine);  // twice: the second does nothing
    EXPECT_EQ(pool->GetTemplatePool("coin")->parkedCount(), 1u);
    EXPECT_FALSE(pool->IsSpawned(mine));
    EXPECT_FALSE(pool->IsSpawned(nullptr));
}

// Whatever marks the original as pooled must not carry over to its copy, or Despawn would park an
// object the pool never made.
TEST_F(SpawnPoolTest, ACopyOfAPooledInstanceBelongsToNoPool) {
    eng::GameObject* a = pool->Spawn(coin);
    eng::GameObject* copy = eng::Object::Instantiate(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(pool->IsSpawned(copy));
    pool->Despawn(copy);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_TRUE(pool->IsSpawned(a));
}

TEST_F(SpawnPoolTest, InstancesDestroyedElsewhereAreSkippedAndForgotten) {
    eng::GameObject* a = pool->Spawn(coin);
    eng::GameObject* b = pool->Spawn(coin);
    pool->Despawn(a);
    pool->Despawn(b);
    // b was parked last and lies on top, so the dead a is met by the second spawn, which must pass
    // over it and make a new instance. The total is then 2: b and the new one.
    eng::Object::Destroy(a);  // parked, destroyed by someone else
    Frames(1);
    EXPECT_EQ(pool->GetTemplatePool("coin")->parkedCount(), 1u);
    EXPECT_EQ(pool->Spawn(coin), b);
    eng::GameObject* fresh = pool->Spawn(coin);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(pool->GetTemplatePool("coin")->totalCount(), 2u);

    eng::Object::Destroy(b);  // spawned, destroyed by someone else
    Frames(1);
    EXPECT_EQ(pool->GetTemplatePool("coin")->spawnedCount(), 1u);
}

// The registry drops the name immediately, but the objects are gone only after a frame, so the
// references are checked after the tick.
TEST_F(SpawnPoolTest, DestroyingThePoolsDestroysEveryInstanceItMade) {
    eng::Ref<eng::GameObject> out(pool->Spawn(coin));
    eng::Ref<eng::GameObject> parked(pool->Spawn(coin));
    pool->Despawn(parked.get());
    PoolRegistry::Current().DestroyAll();
    EXPECT_EQ(PoolRegistry::Current().Get("test_pool"), nullptr) << "forgotten at once";
    Frames(1);
    EXPECT_FALSE(out);
    EXPECT_FALSE(parked);
    EXPECT_NE(PoolRegistry::Current().Create("test_pool"), nullptr) << "the name is free again";
}

// Six instances over three frames make two per frame: 0 right after the call, 2 after one tick, 6
// after three, and no more after that.
TEST_F(SpawnPoolTest, ATemplatePoolPreloadsOverFrames) {
    pool->CreateTemplatePool(coin, 6, 3);
    TemplatePool* tp = pool->GetTemplatePool("coin");
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->parkedCount(), 0u);
    Frames(1);
    EXPECT_EQ(tp->parkedCount(), 2u);
    Frames(2);
    EXPECT_EQ(tp->parkedCount(), 6u);
    Frames(2);
    EXPECT_EQ(tp->parkedCount(), 6u);

    // Asks for 4 at once on a name that already has 6; the count neither shrinks to 4 nor grows to
    // 10.
    pool->CreateTemplatePool(coin, 4, 0);  // already registered: kept as it is
    EXPECT_EQ(tp->parkedCount(), 6u);
    EXPECT_EQ(pool->Spawn("coin", eng::Vector3{5, 0, 0}, eng::Quaternion::identity())
                  ->transform()
                  ->position()
                  .x,
              5.0f);
    EXPECT_EQ(pool->Spawn("nothing", nullptr), nullptr);
}

// The pool is registered under the object's name and clones it. The original itself is never
// handed out, and its inactive state does not pass to the instances.
TEST_F(SpawnPoolTest, ALiveObjectCanBeTheOriginal) {
    eng::GameObject* original = eng::GameObject::Create("marker");
    original->SetActive(false);
    pool->CreateTemplatePool(original, 0, 0);
    eng::GameObject* a = pool->Spawn("marker", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, original);
    EXPECT_TRUE(a->activeSelf()) << "instances start active whatever the original";
    pool->Despawn(a);
    EXPECT_EQ(pool->Spawn("marker", nullptr), a);
}

}  // namespace
}  // namespace Brevik::Core
