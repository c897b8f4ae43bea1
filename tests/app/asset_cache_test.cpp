/*
 * Pins down how AssetCache answers synchronous and asynchronous loads. An entry belongs to a path
 * whatever its type, and a synchronous miss is remembered while an asynchronous one is not.
 * Asynchronous loads of one path share a pending mark, which has to go away on success, failure
 * and interruption alike. The fixture writes small assets into a scratch folder and runs the loads
 * as coroutines on a host object, moved on by Frames.
 */
#include "app/asset_cache.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/routine_host.h"
#include "foundation/resources/resource_test_world.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"
#include "platform/routine/routines.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace Brevik::Core {
namespace {

using eng::TextAsset;
using eng::ui::Sprite;
using testing::OptionsFor;
using testing::ScratchFolder;

class AssetCacheTest : public ::testing::Test {
  protected:
    AssetCacheTest() {
        eng::ui::RegisterTypes();
        root.Write("Text/hello.txt", "hello");
        root.Write("Sprites/icon.sprite.json",
                   R"({"name": "icon", "width": 8, "height": 8, "color": "#FF0000FF"})");
        host = eng::GameObject::Create("host")->AddComponent<Util::RoutineHost>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(0.1f);
    }

    // Starts an async load whose answers land in `got` (in order).
    template <class T>
    void StartLoad(const std::string& path, std::vector<std::shared_ptr<T>>& got) {
        // The callback keeps a reference to the caller's vector, so the vector must live as long
        // as the load can still answer.
        host->StartCoroutine(
            cache.LoadAsync<T>(path, [&got](std::shared_ptr<T> asset) { got.push_back(asset); }));
    }

    ScratchFolder root;
    // Declared after the folder it reads from, so the folder exists before the runtime starts and
    // is removed only after the runtime has ended.
    eng::Runtime runtime{OptionsFor(root.path(), std::make_shared<eng::ManualClock>())};
    AssetCache cache;
    Util::RoutineHost* host = nullptr;
};

TEST_F(AssetCacheTest, LoadCachesEachPathOnce) {
    auto first = cache.Load<TextAsset>("Text/hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "hello");
    // The file changes and the engine's cache is dropped, so only this cache can still hand out
    // the old object. After Clear the new text shows that the file is read again.
    root.Write("Text/hello.txt", "changed");
    eng::Resources::Current().SetRoot(root.path());  // drops the engine's own cache
    EXPECT_EQ(cache.Load<TextAsset>("Text/hello"), first) << "answered from the cache";
    cache.Clear();
    EXPECT_EQ(cache.Load<TextAsset>("Text/hello")->text(), "changed");
}

TEST_F(AssetCacheTest, AMissingPathIsCachedAsNoneUntilTheNextClear) {
    EXPECT_EQ(cache.Load<TextAsset>("Text/late"), nullptr);
    // A remembered miss counts as cached although its asset is null, so a null result alone does
    // not tell a known miss from a path that was not tried.
    EXPECT_TRUE(cache.IsCached("Text/late"));
    root.Write("Text/late.txt", "here now");
    EXPECT_EQ(cache.Load<TextAsset>("Text/late"), nullptr) << "still none: nothing is read";
    // Through the interface's names, as the scenes clear it at their start.
    static_assert(std::is_same_v<Core::ResourceLoader, Core::AssetCache>);
    Core::AssetLoader& loader = cache;
    loader.ClearCache();
    ASSERT_NE(cache.Load<TextAsset>("Text/late"), nullptr);
}

TEST_F(AssetCacheTest, APathCachedAsAnotherTypeGivesNoneWithoutReloading) {
    ASSERT_NE(cache.Load<Sprite>("Sprites/icon"), nullptr);
    // The lookup goes by path and then checks the type. A mismatch neither replaces the sprite nor
    // adds a second entry, so the count stays at 1.
    EXPECT_EQ(cache.Load<TextAsset>("Sprites/icon"), nullptr);
    EXPECT_NE(cache.Load<Sprite>("Sprites/icon"), nullptr) << "the sprite is still the entry";
    EXPECT_EQ(cache.cachedCount(), 1u);
}

TEST_F(AssetCacheTest, AnAsyncLoadOfACachedPathAnswersOnTheNextFrame) {
    auto sprite = cache.Load<Sprite>("Sprites/icon");
    std::vector<std::shared_ptr<Sprite>> got;
    StartLoad<Sprite>("Sprites/icon", got);
    // The callback must not run inside StartCoroutine, even on a cache hit, so a caller can finish
    // its own set-up before the answer comes.
    EXPECT_TRUE(got.empty()) << "never at once";
    Frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], sprite);

    std::vector<std::shared_ptr<TextAsset>> wrong;
    StartLoad<TextAsset>("Sprites/icon", wrong);
    Frames(2);
    ASSERT_EQ(wrong.size(), 1u) << "a cached entry of another type answers none";
    EXPECT_EQ(wrong[0], nullptr);
}

// A caller awaiting the load goes on in the frame of the answer, cached or loaded.
class AsyncLoadEnd : public AssetCacheTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Takes pointers because a coroutine outlives the call that starts it; the test keeps what
    // they point to alive while it runs frames.
    static eng::Routine AwaitLoad(AssetCache* cache, eng::Runtime* runtime, int* answeredAt,
                                  int* endedAt) {
        std::function<void(std::shared_ptr<Sprite>)> done = [runtime, answeredAt](auto) {
            *answeredAt = runtime->time().frameCount();
        };
        eng::Routine load = cache->LoadAsync<Sprite>("Sprites/icon", std::move(done));
        co_await std::move(load);
        *endedAt = runtime->time().frameCount();
    }
};

TEST_P(AsyncLoadEnd, EndsRightAfterItsCallBack) {
    if (GetParam()) {
        ASSERT_NE(cache.Load<Sprite>("Sprites/icon"), nullptr);
    }
    // -1 stands for "not yet". The check on answeredAt below is needed because two values still at
    // -1 would otherwise compare equal and pass.
    int answeredAt = -1, endedAt = -1;
    host->StartCoroutine(AwaitLoad(&cache, &runtime, &answeredAt, &endedAt));
    for (int i = 0; i < 10 && endedAt < 0; ++i) Frames(1);
    ASSERT_GE(answeredAt, 0);
    EXPECT_EQ(endedAt, answeredAt) << "not a frame later";
}

INSTANTIATE_TEST_SUITE_P(CachedAndLoaded, AsyncLoadEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cached" : "Loaded"; });

TEST_F(AssetCacheTest, TwoAsyncLoadsOfOnePathShareOneLoad) {
    std::vector<std::shared_ptr<Sprite>> a, b;
    StartLoad<Sprite>("Sprites/icon", a);
    StartLoad<Sprite>("Sprites/icon", b);
    Frames(1);
    // After one frame the first load is still under way, so the second caller finds the path
    // pending and waits for it.
    EXPECT_TRUE(cache.IsPending("Sprites/icon"));
    // Stops as soon as the second caller has its answer, with six frames as the bound.
    for (int i = 0; i < 6 && b.empty(); ++i) Frames(1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_NE(a[0], nullptr);
    EXPECT_EQ(a[0], b[0]) << "the second answered from the first one's result";
    EXPECT_FALSE(cache.IsPending("Sprites/icon"));
}

TEST_F(AssetCacheTest, AnAsyncLoadThatFindsNothingLogsAndNeverCallsBack) {
    // The sink is in place before the load starts, so the message about the missing asset is
    // caught.
    eng::log::TestSink sink;
    std::vector<std::shared_ptr<Sprite>> got;
    StartLoad<Sprite>("Sprites/none", got);
    Frames(6);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(cache.IsCached("Sprites/none")) << "an async miss is not cached";
    EXPECT_TRUE(sink.Contains("asset is null :  : Sprites/none"));
    // The failed load must also release its mark, or later loads of this path would wait for one
    // that has already ended.
    EXPECT_FALSE(cache.IsPending("Sprites/none"));
}

TEST_F(AssetCacheTest, ClearDuringAnAsyncLoadStillStoresItsResult) {
    std::vector<std::shared_ptr<Sprite>> got;
    StartLoad<Sprite>("Sprites/icon", got);
    Frames(1);
    ASSERT_TRUE(cache.IsPending("Sprites/icon"));
    // Clear drops stored entries but does not cancel running loads, so an entry can appear after
    // it.
    cache.Clear();
    for (int i = 0; i < 6 && got.empty(); ++i) Frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(cache.IsCached("Sprites/icon"));
}

TEST_F(AssetCacheTest, AStoppedAsyncLoadFreesItsPath) {
    std::vector<std::shared_ptr<Sprite>> got;
    StartLoad<Sprite>("Sprites/icon", got);
    Frames(1);
    ASSERT_TRUE(cache.IsPending("Sprites/icon"));
    // Destroying the host stops the coroutine in mid-load, so the mark cannot be released by code
    // that follows the load; it has to go when the coroutine itself is torn down.
    eng::Object::Destroy(host->gameObject());
    Frames(1);
    EXPECT_FALSE(cache.IsPending("Sprites/icon")) << "else every later load would wait forever";

    std::vector<std::shared_ptr<Sprite>> later;
    // The host is gone by now, so this load is started on the engine's own routines.
    eng::Routines::Start(cache.LoadAsync<Sprite>(
        "Sprites/icon", [&](std::shared_ptr<Sprite> s) { later.push_back(s); }));
    for (int i = 0; i < 6 && later.empty(); ++i) Frames(1);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0], nullptr);
}

}  // namespace
}  // namespace Brevik::Core
