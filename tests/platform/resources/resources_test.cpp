/*
 * Loads assets by path relative to a root and checks the cache, the asynchronous requests and the
 * paths that are refused. SetUp registers a loader for Counter, and its call count shows whether a
 * load ran the loader or was answered from the cache. Failed loads come back as null, and a
 * TestSink shows which of them are logged and which stay quiet. Requests made with LoadAsync
 * finish on a later Tick, so the tests drive the frames by hand.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "template_types.h"

namespace {

using eng::GameObjectTemplate;
using eng::Resources;
using eng::TextAsset;
using eng::log::Level;
using eng::log::TestSink;

// A custom asset type, registered by extension like a later kit would.
struct Counter {
    int value = 0;
};
// Shared by the whole process and raised by the loader below, so a test that counts loads sets it
// to zero first.
int gCounterLoads = 0;

eng::RuntimeOptions Options() {
    eng::RuntimeOptions o;
    o.clock = std::make_shared<eng::ManualClock>();
    o.resourcesPath = tpltest::FixtureRoot();
    return o;
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tpltest::RegisterTypes();
        Resources::RegisterLoader<Counter>({".counter"}, [](const eng::AssetSource& s) {
            ++gCounterLoads;
            // std::stoi stops at the first character after the number, so the file text "3\n"
            // gives 3. Text with no number makes it throw, which is how Custom/bad fails.
            return std::make_shared<Counter>(Counter{std::stoi(std::string(s.text()))});
        });
    }
    eng::Runtime runtime{Options()};
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension) {
    auto hello = Resources::Load<TextAsset>("Text/hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->text(), "hello, world\n");
    EXPECT_EQ(hello->name(), "hello");
    EXPECT_EQ(hello->bytes().size(), hello->text().size());
    ASSERT_NE(Resources::Load<TextAsset>("Text/data"), nullptr);  // .json
    EXPECT_EQ(Resources::Load<TextAsset>("Text/data")->text(), "{\"a\": 1}\n");
    ASSERT_NE(Resources::Load<TextAsset>("Text/raw"), nullptr);  // any file
    EXPECT_EQ(Resources::Load<TextAsset>("Text/raw")->text(), "raw bytes\n");
    EXPECT_EQ(Resources::root(), tpltest::FixtureRoot());
}

TEST_F(ResourcesTest, CachesPerPathAndTypeUntilUnused) {
    gCounterLoads = 0;
    auto first = Resources::Load<Counter>("Custom/three");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 3);
    EXPECT_EQ(Resources::Load<Counter>("Custom/three"), first);
    EXPECT_EQ(gCounterLoads, 1);
    // Another type at the same path is another asset.
    auto text = Resources::Load<TextAsset>("Custom/three");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "3\n");

    // Held assets survive UnloadUnusedAssets; dropped ones go.
    std::weak_ptr<TextAsset> weakText = text;
    text.reset();
    // The assets go during this call; only the returned operation waits for a tick before it
    // reports done.
    auto op = Resources::UnloadUnusedAssets();
    EXPECT_TRUE(weakText.expired());
    EXPECT_FALSE(Resources::Current().IsCached<TextAsset>("Custom/three"));
    EXPECT_TRUE(Resources::Current().IsCached<Counter>("Custom/three"));
    EXPECT_EQ(Resources::Load<Counter>("Custom/three"), first);
    EXPECT_FALSE(op->isDone());
    runtime.Tick(0.02f);
    EXPECT_TRUE(op->isDone());

    // This was the last holder outside the cache, so the next unload drops the counter and the
    // load after it runs the loader a second time.
    first.reset();
    Resources::UnloadUnusedAssets();
    Resources::Load<Counter>("Custom/three");
    EXPECT_EQ(gCounterLoads, 2);  // loaded anew
}

TEST_F(ResourcesTest, UnloadingUnusedFollowsWhatAssetsHold) {
    auto dialog = Resources::Load<GameObjectTemplate>("Dialog/sample");
    ASSERT_NE(dialog, nullptr);
    // The nested template and the text the fields name were loaded with it.
    EXPECT_TRUE(Resources::Current().IsCached<GameObjectTemplate>("Common/Button"));
    EXPECT_TRUE(Resources::Current().IsCached<TextAsset>("Text/hello"));
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(
        Resources::Current().IsCached<GameObjectTemplate>("Common/Button"));  // held by the dialog
    // Dropping the dialog frees what it alone held, so one unload call has to follow the chain and
    // clear the button and the text as well.
    dialog.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Current().cachedCount(), 0u);
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnALaterFrame) {
    auto request = Resources::LoadAsync<TextAsset>("Text/hello");
    bool called = false;
    request->OnCompleted([&] { called = true; });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset<TextAsset>(), nullptr);
    runtime.Tick(0.02f);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(request->asset<TextAsset>(), Resources::Load<TextAsset>("Text/hello"));
    EXPECT_EQ(request->asset<Counter>(), nullptr);  // not the type asked for

    // Asked for during a frame: done in the next one, not the same.
    struct Asker : eng::Behaviour {
        std::shared_ptr<eng::ResourceRequest> request;
        void Update() override {
            // The check keeps Update from asking again in later frames, which would replace the
            // request under test.
            if (!request) request = Resources::LoadAsync<Counter>("Custom/three");
        }
    };
    auto* asker = eng::GameObject::Create("asker")->AddComponent<Asker>();
    runtime.Tick(0.02f);  // Start and the first Update
    ASSERT_NE(asker->request, nullptr);
    EXPECT_FALSE(asker->request->isDone());
    runtime.Tick(0.02f);
    EXPECT_TRUE(asker->request->isDone());
    EXPECT_EQ(asker->request->asset<Counter>()->value, 3);

    // Asked for earlier in a frame than the resource phase: still the next frame.
    std::shared_ptr<eng::ResourceRequest> early;
    // The hook refers to a local variable and runs on each tick, so it is removed below while that
    // variable still exists.
    int hook = runtime.AddFrameHook(eng::FramePhase::Input, [&] {
        if (!early) early = Resources::LoadAsync<TextAsset>("Text/hello");
    });
    runtime.Tick(0.02f);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->isDone());
    runtime.Tick(0.02f);
    EXPECT_TRUE(early->isDone());
    runtime.RemoveFrameHook(hook);

    // A missing path completes too, with nothing.
    auto missing = Resources::LoadAsync<TextAsset>("Text/none");
    runtime.Tick(0.02f);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset<TextAsset>(), nullptr);
}

TEST_F(ResourcesTest, AMissingPathGivesNullQuietly) {
    TestSink sink;
    EXPECT_EQ(Resources::Load<TextAsset>("Text/none"), nullptr);
    // Text/hello exists as a text but not as a template, so for this type it counts as missing
    // like the others.
    EXPECT_EQ(Resources::Load<GameObjectTemplate>("Text/hello"), nullptr);  // no such template
    EXPECT_EQ(Resources::Load<TextAsset>("Nowhere/at/all"), nullptr);
    EXPECT_EQ(sink.Count(Level::Warn), 0u);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    // The check works on the path as written: Text/../Text/hello would end up inside the root and
    // is refused all the same, as are backslashes, doubled or trailing slashes and a drive prefix.
    const std::vector<std::string> refused = {"../fixtures/Text/hello",
                                              "Text/../Text/hello",
                                              "/etc/passwd",
                                              "Text//hello",
                                              "./Text/hello",
                                              "Text\\hello",
                                              "",
                                              "C:/Windows",
                                              "Text/hello/"};
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        TestSink sink;
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_EQ(sink.Count(Level::Error), 1u);
        EXPECT_TRUE(sink.Contains("is refused"));
    }
    // An empty optional means the path is accepted.
    EXPECT_EQ(eng::CheckResourcePath("Dialog/UGUI/dlg_shop"), std::nullopt);
    EXPECT_EQ(eng::CheckResourcePath("a..b/c"), std::nullopt);  // dots inside a name are fine
}

TEST_F(ResourcesTest, ABrokenFileGivesNullAndAnErrorNamingIt) {
    TestSink sink;
    EXPECT_EQ(Resources::Load<Counter>("Custom/bad"), nullptr);
    ASSERT_EQ(sink.Count(Level::Error), 1u);
    EXPECT_TRUE(sink.Contains("'Custom/bad'"));
    // The word comes from the exception std::stoi throws inside the loader, so the log carries the
    // cause along with the path.
    EXPECT_TRUE(sink.Contains("stoi"));
    // Not cached: a fixed file would load next time.
    EXPECT_FALSE(Resources::Current().IsCached<Counter>("Custom/bad"));
}

TEST_F(ResourcesTest, ATypeWithoutLoaderIsAnError) {
    struct Unknown {};
    TestSink sink;
    EXPECT_EQ(Resources::Load<Unknown>("Text/hello"), nullptr);
    EXPECT_TRUE(sink.Contains("no loader is registered"));
}

TEST_F(ResourcesTest, SetRootChangesWhereAssetsComeFrom) {
    ASSERT_NE(Resources::Load<TextAsset>("Text/hello"), nullptr);
    Resources::SetRoot(tpltest::FixtureRoot() + "/Text");
    // This path was loaded a moment ago, yet the new root has no such file: an entry cached under
    // the old root must not answer.
    EXPECT_EQ(Resources::Load<TextAsset>("Text/hello"), nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("hello"), nullptr);
    // An extension has to be given with its leading dot, as in ".counter" above.
    EXPECT_THROW(eng::AssetLoaderTable::Instance().Register(typeid(Counter), {"counter"},
                                                            [](auto&) { return nullptr; }),
                 std::invalid_argument);
}

// Uses no fixture, so no Runtime exists. Calling Resources then is a mistake of the caller and
// throws, unlike a missing file, which gives null.
TEST(ResourcesWithoutRuntimeTest, SaySo) {
    EXPECT_THROW(Resources::Load<TextAsset>("Text/hello"), std::logic_error);
}

}  // namespace
