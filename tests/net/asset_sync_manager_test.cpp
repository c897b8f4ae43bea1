// AssetSyncManager against the test HTTP server: a server folder of files and its
// manifest, a device folder with (or without) its last manifest; per case what was
// fetched, what is on disk, the manifest kept, "ASSET_VER" and the call-backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/prefs_store.h"
#include "download_fixture.h"
#include "net/asset_sync_manager.h"
#include "platform/crypto/hash.h"

namespace Brevik::Network {
namespace {

namespace fs = std::filesystem;
using eng::testing::HttpReply;

std::string Md5(const std::string& s) {
    return eng::crypto::Md5Hex(std::string_view(s));
}

using Files = std::vector<std::pair<std::string, std::string>>;

// A manifest of those files, in order; `md5`/`size` override an entry's digest or size.
std::string ManifestOf(const Files& files, const std::string& build,
                       std::map<std::string, std::string> md5 = {},
                       std::map<std::string, std::string> size = {}) {
    // The ordered form keeps the entries in the order of `files`; plain nlohmann::json would sort
    // them by key.
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    // byteSize is written as a decimal string, so "alpha" gives "5". The overrides let a manifest
    // disagree with the bytes that the server really sends.
    for (const auto& [name, bytes] : files)
        info[name] = {{"md5", md5.count(name) ? md5[name] : Md5(bytes)},
                      {"crypted_md5", ""},
                      {"byteSize", size.count(name) ? size[name] : std::to_string(bytes.size())}};
    return nlohmann::ordered_json{{"build_number", build}, {"info", info},
                                  {"resourcename_bundlepath_dic", nlohmann::json::object()}}
        .dump();
}

// Fixture for the sync tests. Host sets up the server side, Have the device side, and Sync runs
// one manager to its end and gathers what its call-backs reported. Fetches and AssetVersion then
// read the traces left on the server and in the preferences.
class AssetSyncTest : public testing::DownloadFixture {
  protected:
    // The server's copy of each file and its manifest.
    void Host(const Files& files, const std::string& manifest) {
        for (const auto& [name, bytes] : files) server_.Route("GET", "/assets/" + name, HttpReply::Text(bytes));
        // A test that needs a bad or slow reply routes the same path again after Host, and that
        // later reply is the one served.
        server_.Route("GET", "/assets/manifest.txt", HttpReply::Text(manifest));
    }
    // The device's files and last manifest.
    void Have(const Files& files, const std::string& manifest) {
        for (const auto& [name, bytes] : files) Write(data(name), bytes);
        Write(data("manifest.txt"), manifest);
    }

    // With complete and errored both false, the sync ended without a call-back, which is how a
    // refused manifest looks; isSyncFailed on the manager is then the only sign.
    struct Outcome {
        bool complete = false;
        std::vector<std::shared_ptr<DownloadTask>> failed;
        bool errored = false;
        std::vector<std::pair<int, int>> progress;
    };

    Outcome Sync(AssetSyncManager& sync, std::optional<std::vector<std::string>> names = {},
                 float frame = kFrame) {
        Outcome out;
        sync.OnSyncComplete.push_back([&] { out.complete = true; });
        sync.OnSyncError.push_back([&](auto failed) {
            out.errored = true;
            out.failed = failed;
        });
        sync.OnSyncProgress.push_back([&](int d, int t) { out.progress.emplace_back(d, t); });
        // Without names this is the full sync; with names, even an empty list, it is the listed
        // form.
        eng::Routine routine = names ? sync.SyncListed(server_.Url("/assets"), "manifest.txt", *names)
                                     : sync.Sync(server_.Url("/assets"), "manifest.txt");
        host_->StartCoroutine(std::move(routine));
        // isSyncFailed has to be among the ends waited for, because a refused manifest or folder
        // calls nothing back and the loop would otherwise use up all 6000 frames.
        EXPECT_TRUE(Pump([&] { return out.complete || out.errored || sync.isSyncFailed; }, 6000, frame));
        // The call-backs hold references to the local `out`, so they must be gone before this
        // function returns and the manager lives on.
        sync.OnSyncComplete.clear();
        sync.OnSyncError.clear();
        sync.OnSyncProgress.clear();
        return out;
    }
    // Counts since the server started, not since the current case, so table tests subtract a count
    // taken beforehand.
    std::size_t Fetches(const std::string& name) const { return server_.RequestsTo("/assets/" + name).size(); }
    // "(none)" stands for a key that was not written, which sets a sync that stored no version
    // apart from one that did.
    std::string AssetVersion() const { return PrefsStore().GetString("ASSET_VER", "(none)"); }
};

TEST_F(AssetSyncTest, AFirstSyncFetchesEveryFileAndKeepsTheManifest) {
    const Files files{{"bundle/a", "alpha"}, {"bundle/b", "bravo"}, {"__LATEST", "manifest"}};
    Write(data("bundle/a"), "alpha");  // on disk already: still fetched without a manifest
    const std::string manifest = ManifestOf(files, "b7");
    // Blank space around the manifest shows that the kept copy is trimmed while its inner text is
    // not reformatted.
    Host(files, "  \n" + manifest + "\n");
    AssetSyncManager sync(data());
    const auto out = Sync(sync);
    ASSERT_TRUE(out.complete);
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(Read(data(name)), bytes) << name;
        EXPECT_EQ(Fetches(name), 1u) << name;
    }
    EXPECT_EQ(Read(data("manifest.txt")), manifest) << "the text as received, trimmed";
    EXPECT_EQ(AssetVersion(), "b7");
    ASSERT_FALSE(out.progress.empty());
    // Three files in the manifest, so the last report must be 3 of 3.
    EXPECT_EQ(out.progress.back(), std::make_pair(3, 3));
    EXPECT_FALSE(std::filesystem::exists(data(AssetSyncManager::kStagingFolder)));
}

TEST_F(AssetSyncTest, AnUnchangedManifestTransfersNothingAndRewritesNothing) {
    const Files files{{"bundle/a", "alpha"}};
    // The build number differs from the kept one (b8 against b1) while the entries agree, so a
    // comparison of whole texts would see a change where the diff must see none.
    Host(files, ManifestOf(files, "b8"));
    const std::string kept = ManifestOf(files, "b1") + "\n";  // other text, same entries
    Have(files, kept);
    AssetSyncManager sync(data());
    const auto out = Sync(sync);
    ASSERT_TRUE(out.complete);
    // Even with nothing to transfer, progress is reported once, as 1 of 1, so a listener still
    // sees the end.
    EXPECT_EQ(out.progress, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Fetches("bundle/a"), 0u);
    // The trailing newline survives only if the file is not written again, and the new build
    // number is not stored either: the device stays at its old manifest and version.
    EXPECT_EQ(Read(data("manifest.txt")), kept);
    EXPECT_EQ(AssetVersion(), "(none)");
    EXPECT_TRUE(sync.isManifestLoaded);
}

// One table over a device that has a, b, c and its manifest: the server changes some.
TEST_F(AssetSyncTest, TheDiffDecidesWhatIsFetchedAndWhatIsDropped) {
    struct Case {
        const char* what;
        Files server;
        std::map<std::string, std::string> serverMd5;  // overrides in the server's manifest
        std::optional<std::vector<std::string>> listed;
        bool removeFromDisk;  // "b" missing on disk
        std::vector<std::string> fetched;
        std::vector<std::string> gone;
    };
    const Files device{{"a", "alpha"}, {"b", "bravo"}, {"c", "charlie"}};
    // In the second case the diff compares digest text exactly, so another letter case means a
    // fetch, yet the bytes received must still pass against that spelling. In the third the
    // manifests agree, so only a look at the disk can find b missing. In the last, b has changed
    // but is not listed and stays unfetched, "nope" is in no manifest and is ignored, and __LATEST
    // is fetched without being asked for.
    const Case cases[] = {
        {"a changed file", {{"a", "alpha2"}, {"b", "bravo"}, {"c", "charlie"}}, {}, {}, false, {"a"}, {}},
        {"a digest differing in letter case only", device, {{"b", [] { std::string s = Md5("bravo"); for (char& ch : s) ch = static_cast<char>(std::tolower(ch)); return s; }()}}, {}, false, {"b"}, {}},
        {"a file missing on disk", device, {}, {}, true, {"b"}, {}},
        {"a dropped file", {{"a", "alpha"}, {"b", "bravo"}}, {}, {}, false, {}, {"c"}},
        {"a listed sync still drops and checks __LATEST", {{"a", "alpha2"}, {"b", "bravo2"}, {"__LATEST", "m"}}, {}, std::vector<std::string>{"a", "nope"}, false, {"a", "__LATEST"}, {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from the same three files, so what an earlier row fetched or dropped
        // cannot hide a mistake.
        std::filesystem::remove_all(data());
        Have(device, ManifestOf(device, "old"));
        if (c.removeFromDisk) std::filesystem::remove(data("b"));
        server_.Route("GET", "/assets/__LATEST", HttpReply::Text("m"));
        Host(c.server, ManifestOf(c.server, "new", c.serverMd5));
        // The server's request log runs on across rows; only entries from this index onward belong
        // to this one.
        const auto before = server_.Requests().size();
        AssetSyncManager sync(data());
        const auto out = Sync(sync, c.listed);
        ASSERT_TRUE(out.complete);
        std::vector<std::string> fetched;
        const auto requests = server_.Requests();
        // "/assets/" is 8 characters long, so "/assets/a" gives "a". A file fetched twice would
        // appear twice and fail the comparison.
        for (std::size_t i = before; i < requests.size(); ++i)
            if (requests[i].path != "/assets/manifest.txt") fetched.push_back(requests[i].path.substr(8));
        // Sorted on both sides, because the order of the downloads is not part of what is tested.
        std::sort(fetched.begin(), fetched.end());
        auto expected = c.fetched;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(fetched, expected);
        for (const auto& name : c.gone) EXPECT_FALSE(std::filesystem::exists(data(name))) << name;
        for (const auto& [name, bytes] : c.server) {
            // In a listed sync, a changed file that was not listed keeps its old bytes, so only
            // listed names and __LATEST are compared with the server.
            if (!c.listed || std::count(c.listed->begin(), c.listed->end(), name) || name == "__LATEST") {
                EXPECT_EQ(Read(data(name)), bytes) << name;
            }
        }
    }
}

// A file that never arrives whole (corrupted on the host, the wrong size, a stalled
// transfer) fails its three tries; the old set and the manifest stay whole.
TEST_F(AssetSyncTest, AFileThatNeverArrivesWholeLeavesTheOldSetWhole) {
    struct Case {
        const char* what;
        HttpReply reply;
        std::map<std::string, std::string> size;
        float frame;
    };
    HttpReply stalled = HttpReply::Text("alpha2");
    stalled.stallAfter = 2;
    // Each row breaks one thing. "alphaX" has the 6 bytes promised and fails on its digest alone;
    // "alpha2" with byteSize 7 has the right digest and fails on its size alone. The stalled reply
    // never completes, so it needs the job timeout set below.
    const Case cases[] = {
        {"corrupted on the host", HttpReply::Text("alphaX"), {}, kFrame},
        {"a wrong byteSize", HttpReply::Text("alpha2"), {{"a", "7"}}, kFrame},
        {"an error page", HttpReply::Text("gone", 500), {}, kFrame},
        {"a stalled transfer", stalled, {}, 0.25f},
    };
    const Files device{{"a", "alpha"}, {"b", "bravo"}, {"c", "charlie"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data());
        const std::string kept = ManifestOf(device, "old");
        Have(device, kept);
        // b downloads without trouble and c is due to be dropped, yet neither may happen on the
        // device while a fails: the new set is taken whole or not at all.
        const Files server{{"a", "alpha2"}, {"b", "bravo2"}};  // c dropped
        Host(server, ManifestOf(server, "new", {}, c.size));
        // Must come after Host, which has just routed the good copy of a.
        server_.Route("GET", "/assets/a", c.reply);
        const auto before = Fetches("a");
        AssetSyncManager sync(data());
        sync.SetJobTimeoutMs(1000);
        const auto out = Sync(sync, {}, c.frame);
        ASSERT_TRUE(out.errored);
        EXPECT_FALSE(out.complete);
        // Only a is reported; b arrived whole and is no failure, even though it is not put in
        // place.
        ASSERT_EQ(out.failed.size(), 1u);
        EXPECT_EQ(out.failed[0]->GetName(), "a");
        EXPECT_EQ(out.failed[0]->GetTryCount(), 3);
        EXPECT_EQ(Fetches("a") - before, 3u);
        // All three old files are compared, so a b moved into place early or a c deleted early
        // would show here.
        for (const auto& [name, bytes] : device) EXPECT_EQ(Read(data(name)), bytes) << name;
        EXPECT_EQ(Read(data("manifest.txt")), kept);
        EXPECT_EQ(AssetVersion(), "(none)");
        // The staged copy of b must go too; a failed sync leaves no partial work behind.
        EXPECT_FALSE(std::filesystem::exists(data(AssetSyncManager::kStagingFolder)));
    }
}

TEST_F(AssetSyncTest, AManifestWithAHostileNameIsRefusedWhole) {
    const fs::path sentinel = root() / "sentinel.txt";
    Write(sentinel, "untouched");
    // The forms differ on purpose: parent steps at the start and in the middle, an absolute path,
    // backslashes, empty segments, segments led by a dot, percent escapes, a space, and a path
    // nine segments deep. A check for ".." alone would let many of them through.
    const char* hostile[] = {"../sentinel.txt", "bundle/../../sentinel.txt", "/etc/passwd",
                             "bundle\\..\\x", "./a", "a//b", ".hidden", "bundle/.x", "a/",
                             "%2e%2e/sentinel.txt", "a b", "a/b/c/d/e/f/g/h/i"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data());
        const Files device{{"a", "alpha"}};
        Have(device, ManifestOf(device, "old"));
        // The harmless entry a has changed and would be fetched on its own; that it stays "alpha"
        // shows one bad name refuses the whole manifest.
        const Files server{{"a", "alpha2"}, {name, "evil"}};
        Host(server, ManifestOf(server, "new"));
        const auto before = server_.Requests().size();
        AssetSyncManager sync(data());
        const auto out = Sync(sync);
        EXPECT_TRUE(sync.isSyncFailed);
        EXPECT_FALSE(out.complete || out.errored) << "no call-back";
        // Names are checked before any download starts, so the single new request is the manifest
        // itself.
        EXPECT_EQ(server_.Requests().size(), before + 1) << "the manifest only";
        EXPECT_EQ(Read(sentinel), "untouched");
        EXPECT_EQ(Read(data("a")), "alpha");
    }
}

TEST_F(AssetSyncTest, AnUnusableManifestFailsBeforeAnyDownload) {
    struct Case {
        const char* what;
        HttpReply reply;
    };
    // Each body fails at a different stage: the status, the parse, the missing table, then single
    // fields. The 20-digit byteSize is larger than an unsigned 64-bit number can hold, so a parser
    // that wraps around would accept it. In the last row info is valid but empty, which leaves the
    // nesting under the unrelated key "x" as the only reason to refuse.
    const Case cases[] = {
        {"404", HttpReply::Text("no", 404)},
        {"not JSON", HttpReply::Text("{\"info\": ")},
        {"no info", HttpReply::Text("{\"build_number\": \"1\"}")},
        {"md5 not hex", HttpReply::Text(R"({"info": {"a": {"md5": "zz", "byteSize": "1"}}})")},
        {"byteSize not decimal", HttpReply::Text(R"({"info": {"a": {"md5": "D41D8CD98F00B204E9800998ECF8427E", "byteSize": "-1"}}})")},
        {"byteSize past the cap", HttpReply::Text(R"({"info": {"a": {"md5": "D41D8CD98F00B204E9800998ECF8427E", "byteSize": "99999999999999999999"}}})")},
        {"too deep", HttpReply::Text(R"({"info": {}, "x": [[[[[[[[[[1]]]]]]]]]]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.Route("GET", "/assets/manifest.txt", c.reply);
        AssetSyncManager sync(data());
        const auto out = Sync(sync);
        EXPECT_TRUE(sync.isSyncFailed);
        EXPECT_FALSE(out.complete || out.errored);
        // A refused manifest must not be kept, or the next sync would compare against it. This
        // also leaves the folder without a manifest for the next row.
        EXPECT_FALSE(std::filesystem::exists(data("manifest.txt")));
    }
}

TEST_F(AssetSyncTest, ASecondSyncOfTheFolderWhileOneRunsIsRefused) {
    const Files files{{"a", "alpha"}};
    Host(files, ManifestOf(files, "b2"));
    HttpReply slow = HttpReply::Text("alpha");
    // The delay keeps the first sync in the middle of its download while the second one is
    // started.
    slow.delay = std::chrono::milliseconds(300);
    server_.Route("GET", "/assets/a", slow);
    AssetSyncManager first(data());
    // Two managers over one folder: the refusal has to go by the folder, since a flag inside each
    // manager would not see the other.
    AssetSyncManager second(data());
    bool firstDone = false;
    first.OnSyncComplete.push_back([&] { firstDone = true; });
    host_->StartCoroutine(first.Sync(server_.Url("/assets"), "manifest.txt"));
    // Waits until the server has the request, so the first sync is surely running and past its
    // manifest.
    ASSERT_TRUE(Pump([&] { return Fetches("a") == 1; }));
    host_->StartCoroutine(second.Sync(server_.Url("/assets"), "manifest.txt"));
    // No Pump lies between the start and this check, so the refusal must come before the coroutine
    // first waits.
    EXPECT_TRUE(second.isSyncFailed) << "refused at once";
    ASSERT_TRUE(Pump([&] { return firstDone; }));
    // One fetch in all: the second manager downloaded nothing, and its refusal did not disturb or
    // restart the first.
    EXPECT_EQ(Fetches("a"), 1u);
    EXPECT_EQ(Read(data("a")), "alpha");
}

}  // namespace
}  // namespace Brevik::Network
