/*
 * Opens asset bundles from fixture files and from text in memory and checks what comes out: named
 * assets, nested templates, the manifest's dependency lists and the errors for input that can't be
 * read. A bundle is asked for assets by name and type, and the results are compared with the
 * fixture content. A TestSink catches log output and has to exist before the call it watches.
 * Asynchronous loads finish when the test ticks the runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/resources/resources.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "template_types.h"

namespace {

using eng::AssetBundle;
using eng::AssetBundleManifest;
using eng::GameObjectTemplate;
using eng::TextAsset;
using eng::log::Level;
using eng::log::TestSink;

std::string Bundle(const std::string& name) {
    return tpltest::FixtureRoot() + "/bundles/" + name;
}

class AssetBundleTest : public ::testing::Test {
  protected:
    void SetUp() override { tpltest::RegisterTypes(); }
    // The options are built in a lambda that is called on the spot, because a member initializer
    // takes a single expression.
    eng::Runtime runtime{[] {
        eng::RuntimeOptions o;
        o.clock = std::make_shared<eng::ManualClock>();
        o.resourcesPath = tpltest::FixtureRoot();
        return o;
    }()};
};

// The name list includes Lost, which can't be built (see the next test), so opening the bundle and
// listing its names does not build the assets.
TEST_F(AssetBundleTest, LoadsNamedAssetsOnDemand) {
    auto bundle = AssetBundle::LoadFromFile(Bundle("sample.bundle"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "bundle/sample");
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"readme", "Widget", "Holder", "Lost", "manifest"}));
    auto readme = bundle->LoadAsset<TextAsset>("readme");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->text(), "bundle text");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("readme"), readme);
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("absent"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<GameObjectTemplate>("readme"), nullptr);  // a .txt is no template

    // A template nesting another asset of the same bundle.
    auto holder = bundle->LoadAsset<GameObjectTemplate>("Holder");
    ASSERT_NE(holder, nullptr);
    eng::GameObject* made = eng::Instantiate(holder);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->childCount(), 1);
    EXPECT_EQ(made->GetChildObject(0)->GetComponent<tpltest::TplLabel>()->text, "from bundle");

    auto manifest = bundle->LoadAsset<AssetBundleManifest>("manifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"bundle/sample", "bundle/common", "bundle/base"}));
    EXPECT_EQ(manifest->GetDirectDependencies("bundle/sample"),
              std::vector<std::string>{"bundle/common"});
    // Direct dependencies stop at common; the full list goes on from there to base, nearest first.
    EXPECT_EQ(manifest->GetAllDependencies("bundle/sample"),
              (std::vector<std::string>{"bundle/common", "bundle/base"}));
    EXPECT_TRUE(manifest->GetAllDependencies("bundle/unknown").empty());
}

// The resource root does hold Common/Button, but the nested name is looked up in the bundle alone,
// so the whole template fails.
TEST_F(AssetBundleTest, NestedNamesStayInsideTheBundle) {
    auto bundle = AssetBundle::LoadFromFile(Bundle("sample.bundle"));
    TestSink sink;
    EXPECT_EQ(bundle->LoadAsset<GameObjectTemplate>("Lost"),
              nullptr);  // Common/Button is a resource, not in it
    EXPECT_TRUE(sink.Contains("has no asset 'Common/Button'"));
}

TEST_F(AssetBundleTest, UnloadForgetsTheContentsButNotHeldAssets) {
    auto bundle = AssetBundle::LoadFromFile(Bundle("sample.bundle"));
    auto readme = bundle->LoadAsset<TextAsset>("readme");
    bundle->Unload(false);
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("readme"), nullptr);
    // The shared pointer taken before Unload keeps the text alive after the bundle has dropped its
    // contents.
    EXPECT_EQ(readme->text(), "bundle text");
}

TEST_F(AssetBundleTest, MissingOrBrokenFilesGiveNullAndAnError) {
    for (const char* name : {"none.bundle", "broken.bundle"}) {
        SCOPED_TRACE(name);
        TestSink sink;
        EXPECT_EQ(AssetBundle::LoadFromFile(Bundle(name)), nullptr);
        ASSERT_EQ(sink.Count(Level::Error), 1u);
        EXPECT_TRUE(sink.Contains(name));
    }
    // Reading from text throws where loading from a file logs and returns null; the reason here is
    // the name a, given twice.
    EXPECT_THROW(
        AssetBundle::FromText(
            R"({"assets": [{"name": "a", "text": "x"}, {"name": "a", "text": "y"}]})", "t"),
        eng::AssetError);
}

TEST_F(AssetBundleTest, BrokenTextIsRefusedWithoutQuotingItOrNestingPastTheLimit) {
    // A quote in a comment once hid the nesting from the depth check; the entry's JSON was
    // then written out by recursion.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Each text is broken in its own way and carries the marker hunter2: a stray word, then 200000
    // nested arrays after a line comment and after a block comment that each hold a single
    // unmatched quote.
    const std::string cases[] = {
        R"({"assets": [{"name": "hunter2" oops}]})",
        "// \"hunter2\n" R"({"assets": [{"name": "a", "json": )" + deep + "}]}",
        "{\"assets\": [{\"name\": \"a\", /* \"hunter2 */ \"json\": " + deep + "}]}",
    };
    for (const auto& text : cases) {
        // The trace is cut to 60 characters because two of the texts are over 400000 long.
        SCOPED_TRACE(text.substr(0, 60));
        try {
            (void)AssetBundle::FromText(text, "downloaded");
            ADD_FAILURE() << "read";
        } catch (const eng::AssetError& e) {
            EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("(at line "), std::string::npos) << e.what();
        }
    }
}

TEST_F(AssetBundleTest, AsynchronousLoadsCompleteOnALaterFrame) {
    auto create = AssetBundle::LoadFromFileAsync(Bundle("sample.bundle"));
    EXPECT_FALSE(create->isDone());
    runtime.Tick(0.02f);
    ASSERT_TRUE(create->isDone());
    ASSERT_NE(create->assetBundle(), nullptr);
    // The two loads need a tick each: the bundle has to be there before an asset can be asked of
    // it.
    auto request = create->assetBundle()->LoadAssetAsync<TextAsset>("readme");
    EXPECT_FALSE(request->isDone());
    runtime.Tick(0.02f);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->asset<TextAsset>()->text(), "bundle text");
}

}  // namespace
