// The bundle loaders over bundle files in a data folder and a "__LATEST" manifest written
// per case: dependencies, the cache, pending loads, cycles in both forms, hostile names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "net/asset_bundle_loader.h"
#include "platform/resources/asset_bundle.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "platform/resources/text_asset.h"

namespace Brevik::Network {
namespace {

using Deps = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Fixture for the loader tests. Set writes a small world of bundles and its manifest into the data
// folder, the test then builds a loader over data(), and the asynchronous forms run as coroutines
// on host_ that move only while Pump ticks.
class BundleLoaderTest : public testing::DownloadFixture {
  protected:
    // The bundle's single asset takes the last segment of the name: "bundle/a" holds asset "a". A
    // name without a slash is kept whole, because rfind gives npos and npos + 1 wraps to 0.
    void Bundle(const std::filesystem::path& path, const std::string& name) {
        const std::string asset = name.substr(name.rfind('/') + 1);
        Write(path, nlohmann::json{{"name", name},
                                   {"assets", {{{"name", asset}, {"ext", ".txt"}, {"text", "text of " + name}}}}}
                        .dump());
    }
    // Every named bundle as a file, and the manifest listing them with their dependencies.
    void Set(const Deps& deps) {
        nlohmann::json bundles = nlohmann::json::array();
        for (const auto& [name, d] : deps) {
            bundles.push_back({{"name", name}, {"dependencies", d}});
            // A name with ".." goes into the manifest but gets no file, so the helper itself does
            // not write outside the data folder.
            if (name.find("..") == std::string::npos) Bundle(data(name), name);
        }
        // The manifest has the shape of a bundle too: one asset, "__LATEST", whose json carries
        // the bundle list.
        Write(data("__LATEST"),
              nlohmann::json{{"name", "__LATEST"},
                             {"assets", {{{"name", "__LATEST"}, {"ext", ".manifest.json"}, {"json", {{"bundles", bundles}}}}}}}
                  .dump());
    }
    // Starts the asynchronous load and ticks until it ended (false after the budget).
    bool LoadAsync(AssetBundleLoader& loader, const std::string& name, int frames = 120) {
        // The result tells only that the coroutine ended, not that the bundle was loaded. A
        // refused name also gives true, so callers look at the cache afterwards.
        eng::Coroutine run = host_->StartCoroutine(loader.LoadBundleAsync(name));
        return Pump([&] { return !run.isRunning(); }, frames);
    }
};

TEST_F(BundleLoaderTest, DependenciesLoadOnceAndTheCacheServesTheRest) {
    Set({{"bundle/a", {"bundle/b", "bundle/c"}}, {"bundle/b", {}}, {"bundle/c", {}}});
    // The files are shared by both passes, but each pass builds a new loader, so the cache and
    // fileLoads start afresh.
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        AssetBundleLoader loader(data());
        // Loading b first makes it a cached dependency by the time a is asked for: one file for b,
        // then two more for c and a, gives the 3 below. Reading the manifest is not part of that
        // count.
        ASSERT_TRUE(loader.LoadBundle("bundle/b"));
        EXPECT_EQ(loader.fileLoads(), 1);
        if (async)
            ASSERT_TRUE(LoadAsync(loader, "bundle/a"));
        else
            ASSERT_TRUE(loader.LoadBundle("bundle/a"));
        EXPECT_EQ(loader.fileLoads(), 3) << "c and a only";
        for (const char* n : {"bundle/a", "bundle/b", "bundle/c"}) EXPECT_TRUE(loader.cache().Contains(n)) << n;
        // An unknown name must leave the cache as it is. Dropping a must not take its dependencies
        // along, which is why two bundles remain.
        loader.Unload("bundle/zzz", true);
        loader.Unload("bundle/a", false);
        EXPECT_FALSE(loader.cache().Contains("bundle/a"));
        EXPECT_EQ(loader.cache().size(), 2u);
        loader.ClearCache();
        EXPECT_EQ(loader.cache().size(), 0u);
        EXPECT_TRUE(loader.GetManifest()) << "the manifest stays";
    }
}

TEST_F(BundleLoaderTest, TwoAsynchronousLoadsOfOneBundleOpenItOnce) {
    Set({{"bundle/a", {}}});
    AssetBundleLoader loader(data());
    eng::Coroutine first = host_->StartCoroutine(loader.LoadBundleAsync("bundle/a"));
    // Started before any Pump, so the second request arrives while the first is still pending and
    // has to join it instead of opening the file again.
    eng::Coroutine second = host_->StartCoroutine(loader.LoadBundleAsync("bundle/a"));
    ASSERT_TRUE(Pump([&] { return !first.isRunning() && !second.isRunning(); }, 120));
    EXPECT_EQ(loader.fileLoads(), 1);
    EXPECT_TRUE(loader.cache().Contains("bundle/a"));
}

TEST_F(BundleLoaderTest, CyclesEndWithinFramesInBothForms) {
    struct Case {
        const char* what;
        Deps deps;
        std::vector<std::string> loads;  // started together
    };
    // The first three cases meet the cycle through dependencies alone. In the last, both ends are
    // already pending when each asks for the other, so two loads waiting on one another would
    // never end.
    const Case cases[] = {
        {"A needs A", {{"bundle/a", {"bundle/a"}}}, {"bundle/a"}},
        {"A needs B needs A", {{"bundle/a", {"bundle/b"}}, {"bundle/b", {"bundle/a"}}}, {"bundle/a"}},
        {"A needs B needs C needs A", {{"bundle/a", {"bundle/b"}}, {"bundle/b", {"bundle/c"}}, {"bundle/c", {"bundle/a"}}}, {"bundle/a"}},
        {"A and B loaded together, each needing the other", {{"bundle/a", {"bundle/b"}}, {"bundle/b", {"bundle/a"}}}, {"bundle/a", "bundle/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data());
        Set(c.deps);
        {
            AssetBundleLoader loader(data());
            for (const auto& name : c.loads) EXPECT_TRUE(loader.LoadBundle(name));
            for (const auto& [name, d] : c.deps) EXPECT_TRUE(loader.cache().Contains(name)) << name;
        }
        AssetBundleLoader loader(data());
        std::vector<eng::Coroutine> runs;
        for (const auto& name : c.loads) runs.push_back(host_->StartCoroutine(loader.LoadBundleAsync(name)));
        // The frame budget turns a deadlock into a failed assertion instead of a test that hangs.
        ASSERT_TRUE(Pump([&] {
            for (const auto& r : runs)
                if (r.isRunning()) return false;
            return true;
        }, 60)) << "still loading after a second";
        for (const auto& [name, d] : c.deps) EXPECT_TRUE(loader.cache().Contains(name)) << name;
    }
}

TEST_F(BundleLoaderTest, NamesLeavingTheFolderAreRefused) {
    Bundle(root() / "x", "x");  // a valid bundle outside the data folder
    // "../x" is listed as a bundle of its own, while "../../x" appears only as a dependency, so
    // both ways of reaching a path are tried.
    Set({{"bundle/a", {"../../x"}}, {"../x", {}}});
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        AssetBundleLoader loader(data());
        if (async) {
            // True here means that the coroutine ended despite the refusal; the cache checks below
            // show that nothing was loaded.
            ASSERT_TRUE(LoadAsync(loader, "../x"));
            ASSERT_TRUE(LoadAsync(loader, "bundle/a"));
        } else {
            EXPECT_FALSE(loader.LoadBundle("../x"));
            EXPECT_TRUE(loader.LoadBundle("bundle/a"));
        }
        EXPECT_FALSE(loader.cache().Contains("../x"));
        EXPECT_FALSE(loader.cache().Contains("../../x"));
        EXPECT_TRUE(loader.cache().Contains("bundle/a")) << "a bundle whose dependency is refused still loads";
        // The one file opened is bundle/a; refused names do not count as loads.
        EXPECT_EQ(loader.fileLoads(), 1);
    }
}

TEST_F(BundleLoaderTest, TheAssetLoadersAnswerByAssetName) {
    Set({{"bundle/title", {"bundle/common"}}, {"bundle/common", {}}});
    BundleAssetLoader loader(data());
    // This loader is asked by the name without its "bundle/" folder, and the full bundle name is
    // not accepted in its place.
    EXPECT_TRUE(loader.HasBundle("title"));
    EXPECT_FALSE(loader.HasBundle("bundle/title"));
    const auto text = loader.Load<eng::TextAsset>("title");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "text of bundle/title");
    EXPECT_FALSE(loader.Load<eng::TextAsset>("missing"));
    // Clearing between the two forms lets the check for bundle/common at the end speak for the
    // asynchronous load rather than for the earlier one.
    loader.Clear();
    std::shared_ptr<eng::TextAsset> loaded;
    eng::Coroutine run = host_->StartCoroutine(loader.LoadAsync<eng::TextAsset>(
        "title", [&](std::shared_ptr<eng::TextAsset> t) { loaded = t; }));
    ASSERT_TRUE(Pump([&] { return !run.isRunning(); }, 120));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loader.cache().Contains("bundle/common"));

    // The mapped loader gives null for "title" although the same folder holds that bundle.
    MappedAssetBundleLoader mapped(data());
    EXPECT_FALSE(mapped.Load<eng::TextAsset>("title"));
    bool called = false;
    // Starts non-null, so that a null at the end can only have come from the call-back. The
    // asynchronous form must still call back when it has nothing to give, or a waiting caller
    // would never hear.
    std::shared_ptr<eng::TextAsset> none = std::make_shared<eng::TextAsset>();
    eng::Coroutine m = host_->StartCoroutine(mapped.LoadAsync<eng::TextAsset>(
        "title", [&](std::shared_ptr<eng::TextAsset> t) { called = true; none = t; }));
    ASSERT_TRUE(Pump([&] { return !m.isRunning(); }, 5));
    EXPECT_TRUE(called);
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace Brevik::Network
