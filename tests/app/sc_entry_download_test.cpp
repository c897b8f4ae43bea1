// The boot scene's download half against the test HTTP server: per case the files in
// place, the "core" stamps, the kept checksum record, the requests, and the overlay hidden
// at the end. The start goes on whatever the downloads did.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/entry/sc_entry.h"
#include "app/go_app_watcher.h"
#include "app/network_loading_indicator.h"
#include "app/save_dictionary.h"
#include "app/scene_table.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/util/date_time.h"
#include "foundation/util/game_clock.h"
#include "net/master_data_versions.h"
#include "platform/codec/nrbf.h"
#include "platform/crypto/hash.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/settings/settings.h"
#include "platform/web/web_client.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "support/http_test_server.h"
#include "tools/server/file_hosts.h"

namespace Brevik::Scene {
namespace {

namespace fs = std::filesystem;
using eng::testing::HttpReply;
using eng::testing::HttpTestServer;
using testing::ReadBytes;
using testing::WriteBytes;

// The same packaged files are installed by the start and offered by the test server, so unless a
// test changes one side the digests agree.
const fs::path kPackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
const std::string kMasterRemote = MasterDataVersions().GetMasterDbFileName("no such version");
const std::string kTextsRemote = MasterDataVersions().GetLocalizeDbFileName("no such version");

// Builds the body of a checksum reply: one serialized class record with a single string member.
// The digest goes in unchecked, so a test can pass an empty or malformed one and still get a
// well-formed record.
std::string Checksum(const std::string& digest) {
    eng::codec::nrbf::ClassRecord record;
    record.libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    record.className = ScEntry::kMasterInfoClass;
    record.members = {{"checksum", digest}};
    const auto bytes = eng::codec::nrbf::Write(record);
    return std::string(bytes.begin(), bytes.end());
}

std::string Md5(const std::string& bytes) {
    return eng::crypto::Md5Hex(std::string_view(bytes));
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A data-file server: each file and its checksum record.
struct Server {
    // Starts with both files and matching checksum records in place. The failure cases register a
    // path a second time and count on the later reply being served.
    Server() {
        Serve(kMasterRemote, ReadBytes(kPackage / "masterdb.db"));
        Serve(kTextsRemote, ReadBytes(kPackage / "localize.db"));
    }
    void Serve(const std::string& remote, const std::string& bytes) {
        http.Route("GET", "/vastrel/" + remote, HttpReply::Text(bytes));
        http.Route("GET", "/vastrel/" + remote + ".checksum",
                   HttpReply::Text(Checksum(Md5(bytes))));
    }
    // Counts one exact path, so a file and its ".checksum" are counted apart. The count runs over
    // the server's whole life, across all the starts made against it.
    std::size_t To(const std::string& remote) const {
        return http.RequestsTo("/vastrel/" + remote).size();
    }
    std::string base() const { return http.Url("/vastrel/"); }
    HttpTestServer http;
};

class Folder : public testing::PersistentFolder {
  public:
    Folder() : PersistentFolder("brevik-fetch") {}
};

// Takes the shipped settings and replaces only the data-file address; an empty base stands for no
// address at all.
nlohmann::json Settings(const std::string& base) {
    nlohmann::json settings =
        nlohmann::json::parse(ReadBytes(fs::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json"));
    settings["downloads"]["dataFilesUrl"] = base;
    return settings;
}

// One start, frames of 1/60 s (sockets given a moment each) until the start-up ended.
struct Boot {
    // The constructor runs the whole start, so a test can read the outcome as soon as the object
    // exists.
    Boot(const fs::path& persistent, const std::string& base, bool offline = false,
         std::function<void()> before = {}) {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent;
        options.streamingAssetsPath = kPackage;
        options.resourcesPath = kResources;
        clock = std::make_shared<eng::ManualClock>();
        options.clock = clock;
        runtime = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(Settings(base)));
        if (offline)
            runtime->application().SetInternetReachability(eng::NetworkReachability::NotReachable);
        // The hook runs at the one point where it can still matter: the runtime exists, so stores
        // and the game clock work, and the settings are in and may be replaced, but the boot scene
        // has not been loaded.
        if (before) before();
        RegisterScenes();
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        auto& web = runtime->Service<eng::web::WebClient>();
        // At most 1200 frames, which is 20 s of game time and about 6 s of waiting at 5 ms each.
        // The limit keeps a stuck start from hanging the test; the status check then fails
        // instead.
        for (int frame = 0; frame < 1200 && !Ended(); ++frame) {
            web.WaitForActivity(std::chrono::milliseconds(5));
            runtime->Tick(1.0f / 60);
        }
    }
    // There may be no report in the first frames. Failed ends the loop as well, so a failed start
    // shows at once rather than after the last frame.
    bool Ended() const {
        const auto r = ScEntry::CurrentReport();
        return r &&
               (r->status == ScEntry::Status::Succeeded || r->status == ScEntry::Status::Failed);
    }
    // Dereferences without a check, so it needs a start that got far enough to have a report.
    const ScEntry::Report& report() const { return *ScEntry::CurrentReport(); }
    // Loads the store anew on each call, so it sees what the start saved and not a value held in
    // memory. An absent key gives nullopt.
    std::optional<std::int64_t> Stamp(const char* key) const {
        SaveDictionary core(ScEntry::kCoreStoreName);
        core.Load();
        return core.GetOrNull<std::int64_t>(key);
    }

    std::shared_ptr<eng::ManualClock> clock;
    // A Boot in an inner block ends its run at the closing brace, and the next Boot on that folder
    // starts from the saved files alone.
    std::unique_ptr<eng::Runtime> runtime;
};

// Filled by position. {true, true, true, 1, 0} reads: both stamps written, a checksum kept, one
// request for the master checksum and none for the master file.
struct Expect {
    bool masterStamp, textsStamp, record;
    std::size_t masterChecksumRequests, masterBodyRequests;
};

void Check(const Boot& boot, const Server& server, const Expect& e) {
    // ASSERT leaves only this helper, not the calling test, which goes on with its own checks.
    ASSERT_EQ(boot.report().status, ScEntry::Status::Succeeded) << boot.report().failure;
    EXPECT_EQ(boot.Stamp("master_data_update_stamp").has_value(), e.masterStamp);
    EXPECT_EQ(boot.Stamp("localize_data_update_stamp").has_value(), e.textsStamp);
    EXPECT_EQ(!boot.report().masterChecksum.empty(), e.record) << boot.report().masterChecksum;
    EXPECT_EQ(server.To(kMasterRemote + ".checksum"), e.masterChecksumRequests);
    EXPECT_EQ(server.To(kMasterRemote), e.masterBodyRequests);
    EXPECT_FALSE(GameContext::NetworkLoading().IsShowing()) << "the overlay hidden at the end";
    EXPECT_TRUE(GameContext::MasterDatabase().IsLoaded());
}

TEST(ScEntryDownload, AFirstStartFetchesBothChecksumsAndStampsBoth) {
    Server server;
    Folder folder;
    Boot boot(folder.root(), server.base());
    // The installed file already has the served digest, so asking for the checksum is enough and
    // the file itself is not transferred.
    Check(boot, server, {true, true, true, 1, 0});
    EXPECT_EQ(boot.report().masterChecksum, Md5(ReadBytes(kPackage / "masterdb.db")));
    EXPECT_EQ(server.To(kTextsRemote + ".checksum"), 1u);
    for (const auto& request : server.http.Requests()) {
        EXPECT_EQ(request.Header("Cache-Control"),
                  std::optional<std::string>("max-age=0, no-cache, no-store"));
        EXPECT_EQ(request.Header("Pragma"), std::optional<std::string>("no-cache"));
    }
    const auto stamp = *boot.Stamp("master_data_update_stamp");
    EXPECT_NE(stamp & (std::int64_t{1} << 62), 0) << "marked UTC";
    // Bit 62 is only a flag and has to be cleared before subtracting, or the age would be off by
    // 2^62 ticks. The start runs at most 20 s of frames, so the 60 s limit leaves room.
    const std::int64_t age =
        Util::ToTicks(Util::GameClock::UtcNow()) - (stamp & ~(std::int64_t{1} << 62));
    EXPECT_GE(age, 0);
    EXPECT_LT(age, 60 * Util::kTicksPerSecond) << "the time of this start";
}

TEST(ScEntryDownload, OfflineOrWithoutAnAddressNothingIsAsked) {
    Server server;
    {
        Folder folder;
        Boot boot(folder.root(), server.base(), /*offline=*/true);
        Check(boot, server, {false, false, false, 0, 0});
    }
    {
        Folder folder;
        Boot boot(folder.root(), "");
        Check(boot, server, {false, false, false, 0, 0});
    }
    // The server is shared by both blocks, so this one total covers the offline start and the one
    // without an address.
    EXPECT_EQ(server.http.requestCount(), 0u);
}

// A damaged file in place (kept by sqlite_ver "1") is fetched again and checked, so the
// start opens it with no recovery.
TEST(ScEntryDownload, AFileWithAnotherDigestIsFetchedAndReplaced) {
    Server server;
    Folder folder;
    { Boot first(folder.root(), ""); }
    // The first start had no address, so it installed the packaged file without adding to the
    // server's counts. These 4096 bytes give that file a digest that differs from the served one.
    WriteBytes(folder.data("masterdb.db"), std::string(4096, 'x'));
    Boot boot(folder.root(), server.base());
    Check(boot, server, {true, true, true, 1, 1});
    EXPECT_EQ(ReadBytes(folder.data("masterdb.db")), ReadBytes(kPackage / "masterdb.db"));
    EXPECT_TRUE(boot.report().keptAside.empty());
}

// Failed attempts: two each, no stamp, no record, the file in place used as it was.
TEST(ScEntryDownload, AFailedAttemptWritesNoStampAndKeepsNoRecord) {
    // bodyRequests is the total over both attempts. Without a usable digest there is nothing to
    // compare, so the file is never asked for: 0. With a good record naming another digest, each
    // attempt asks once: 2.
    struct Case {
        const char* name;
        std::function<void(Server&)> spoil;
        std::size_t bodyRequests;
    };
    const std::string garbage(5000, 'g');
    const Case cases[] = {
        {"ChecksumMissing",
         [](Server& s) {
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum", HttpReply::Status(404));
         },
         0},
        {"ChecksumNotARecord",
         [](Server& s) {
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                          HttpReply::Text("<html>oops</html>"));
         },
         0},
        {"ChecksumEmpty",
         [](Server& s) {
             // A well-formed record whose digest is empty, unlike the case above where the reply
             // is no record at all.
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                          HttpReply::Text(Checksum("")));
         },
         0},
        {"ChecksumNotHex",
         [](Server& s) {
             // The right length for an MD5 in hex, but Z is not a hex digit.
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                          HttpReply::Text(Checksum(std::string(32, 'Z'))));
         },
         0},
        {"FileUnreachable",
         [](Server& s) {
             // The digest of other content, so the file in place looks outdated and the start goes
             // on to ask for the file, which is answered with 404.
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                          HttpReply::Text(Checksum(Md5("a newer file"))));
             s.http.Route("GET", "/vastrel/" + kMasterRemote, HttpReply::Status(404));
         },
         2},
        {"BodyFailsItsDigest",
         [garbage](Server& s) {
             s.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                          HttpReply::Text(Checksum(Md5("a newer file"))));
             // Here the transfer itself works, but the 5000 bytes received do not have the digest
             // the record names.
             s.http.Route("GET", "/vastrel/" + kMasterRemote, HttpReply::Text(garbage));
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        // Applied after the constructor has set the good routes, and to the master file alone.
        c.spoil(server);
        Folder folder;
        Boot boot(folder.root(), server.base());
        // The texts are still stamped: a failure of the master file does not stop the other
        // download.
        Check(boot, server, {false, true, false, 2, c.bodyRequests});
        EXPECT_EQ(ReadBytes(folder.data("masterdb.db")), ReadBytes(kPackage / "masterdb.db"))
            << "the old file kept";
        // A failed transfer must not leave a partial or temporary file beside the databases.
        for (const auto& entry : fs::directory_iterator(folder.root() / "FennData"))
            EXPECT_EQ(entry.path().extension(), ".db") << entry.path() << " left behind";
    }
}

TEST(ScEntryDownload, ALowerCaseChecksumOfTheFileInPlaceNeedsNoTransfer) {
    Server server;
    // The digest is the right one in lower case. A comparison that minded case would take the file
    // for outdated and the body count would be 1, not 0.
    server.http.Route("GET", "/vastrel/" + kMasterRemote + ".checksum",
                      HttpReply::Text(Checksum(Lower(Md5(ReadBytes(kPackage / "masterdb.db"))))));
    Folder folder;
    Boot boot(folder.root(), server.base());
    Check(boot, server, {true, true, true, 1, 0});
}

// The texts are fetched when due: no stamp, or the stored interval (7200 s without one)
// since the stamp.
TEST(ScEntryDownload, TheTextsAreFetchedWhenDue) {
    struct Case {
        const char* name;
        int hoursAgo;
        std::optional<int> interval;  // nullopt: the key removed
        bool fetched;
    };
    // With no interval stored, two hours are 7200 s and just reach the default, while one hour is
    // 3600 s and falls short. An interval of 0 is due at once, and a stored 7200 holds back a
    // stamp one hour old.
    const Case cases[] = {
        {"TwoHoursNoInterval", 2, std::nullopt, true},
        {"OneHourNoInterval", 1, std::nullopt, false},
        {"IntervalZero", 0, 0, true},
        {"WithinTheInterval", 1, 7200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        Folder folder;
        { Boot first(folder.root(), server.base()); }
        // The start above found no stamp and already fetched the texts, so the second start is
        // measured against this count.
        const std::size_t before = server.To(kTextsRemote + ".checksum");
        Boot boot(folder.root(), server.base(), false, [&] {
            SaveDictionary core(ScEntry::kCoreStoreName);
            core.Load();
            const std::int64_t now = Util::ToTicks(Util::GameClock::UtcNow());
            // Written in the form the start itself stores: ticks with bit 62 set for UTC. The
            // hours are widened to 64 bits before the multiplication.
            core.Set("localize_data_update_stamp",
                     (now - std::int64_t{c.hoursAgo} * 3600 * Util::kTicksPerSecond) |
                         (std::int64_t{1} << 62));
            // The store carries over from the first start, so the case without an interval removes
            // the key instead of relying on its absence.
            if (c.interval)
                core.Set("localize_update_interval_sec", *c.interval);
            else
                core.Remove("localize_update_interval_sec");
            core.Save();
        });
        ASSERT_EQ(boot.report().status, ScEntry::Status::Succeeded);
        EXPECT_EQ(server.To(kTextsRemote + ".checksum") - before, c.fetched ? 1u : 0u);
    }
}

// The rest check after a boot: a recorded pause pays for the time away and is consumed.
// The boot's asset sync: the sample set with its made manifest, served by the test server;
// a first start fetches every file, the next one only the manifest; a missing manifest is
// logged and the start goes on.
TEST(ScEntryDownload, TheAssetSyncRunsAfterTheDataFilesAndTheStartGoesOnWhateverItDid) {
    Server server;
    Folder hostFolder;
    const fs::path assets = hostFolder.root() / "assets";
    // Works on a copy, so that making the manifest leaves the source tree unchanged.
    fs::copy(fs::path(BREVIK_SOURCE_DIR) / "content/server/assets", assets, fs::copy_options::recursive);
    ASSERT_EQ(Brevik::Server::MakeManifest(assets, "sample-1"), 4u);
    std::vector<std::string> names;
    // The walk comes after the manifest is made, so manifest.txt gets a route like the other
    // files.
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file()) {
            // generic_string gives forward slashes on every platform, as the URL needs.
            const std::string name = fs::relative(e.path(), assets).generic_string();
            names.push_back(name);
            server.http.Route("GET", "/assets/" + name, HttpReply::Text(ReadBytes(e.path())));
        }
    const std::string url = server.http.Url("/assets");
    // Makes a hook for Boot that replaces the settings Boot has just applied. The address is
    // copied because the hook outlives this call; the server is held by reference and outlives
    // every start here.
    auto withAssets = [&](const std::string& address) {
        return [&server, address] {
            nlohmann::json s = Settings(server.base());
            s["downloads"]["assetsUrl"] = address;
            GameSettings::Current().Use(eng::Settings(s));
        };
    };
    // Adds up over all starts so far and leaves the manifest out, so an unchanged 4 after the
    // second start means that no file was transferred again.
    auto fetched = [&] {
        std::size_t n = 0;
        for (const auto& name : names)
            if (name != "manifest.txt") n += server.http.RequestsTo("/assets/" + name).size();
        return n;
    };
    // One folder for all four starts, so each finds what the one before it left.
    Folder folder;
    {
        Boot boot(folder.root(), server.base(), false, withAssets(url));
        ASSERT_EQ(boot.report().status, ScEntry::Status::Succeeded) << boot.report().failure;
        EXPECT_EQ(boot.report().assetSync, "complete");
        EXPECT_EQ(boot.report().bundleCount, 3);
        EXPECT_EQ(fetched(), 4u);
        EXPECT_EQ(ReadBytes(folder.data("bundle/common")), ReadBytes(assets / "bundle/common"));
    }
    {
        Boot boot(folder.root(), server.base(), false, withAssets(url));
        EXPECT_EQ(boot.report().assetSync, "complete");
        EXPECT_EQ(fetched(), 4u) << "already current: the manifest only";
        EXPECT_EQ(server.http.RequestsTo("/assets/manifest.txt").size(), 2u);
    }
    {
        // Nothing is routed under this path, so the manifest cannot be had. The sync reports
        // failure while the start still succeeds.
        Boot boot(folder.root(), server.base(), false, withAssets(server.http.Url("/elsewhere")));
        ASSERT_EQ(boot.report().status, ScEntry::Status::Succeeded) << boot.report().failure;
        EXPECT_EQ(boot.report().assetSync, "failed");
        EXPECT_EQ(boot.report().bundleCount, 3) << "the old set stays";
    }
    {
        // Without the hook the assets address of the shipped settings applies, and the sync
        // reports that as no address.
        Boot boot(folder.root(), server.base());
        EXPECT_EQ(boot.report().assetSync, "no address");
    }
}

TEST(GoAppWatcherRestCheck, ARecordedPausePaysOnceAndIsConsumed) {
    struct Case {
        const char* name;
        std::int64_t secondsAway;
        bool ready;
        bool checked;
        bool paid;
    };
    // The limit lies at 300 s: 299 pays nothing and 300 pays. A clock moved back gives a negative
    // time, which is checked but not paid, and a pause not marked ready is not even checked.
    const Case cases[] = {
        {"TwoHours", 7200, true, true, true},    {"FourMinutesFiftyNine", 299, true, true, false},
        {"FiveMinutes", 300, true, true, true},  {"ClockMovedBack", -7200, true, true, false},
        {"NotReady", 7200, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        Boot boot(folder.root(), "");
        ASSERT_EQ(boot.report().status, ScEntry::Status::Succeeded);
        // Read once and used for the stored time and for both checks, so the time away is exactly
        // the case's number of seconds.
        const auto now = Util::GameClock::UtcNow();
        {
            SaveDictionary rst(GoAppWatcher::kRestStoreName);
            rst.Set("REST_READY", c.ready ? 1 : 0);
            // Plain ticks here, without the UTC flag that the update stamps carry.
            rst.Set("REST_TS", Util::ToTicks(now) - c.secondsAway * Util::kTicksPerSecond);
            rst.Save();
        }
        const std::int64_t before = GameContext::UserDataManager().GetUserData().GetCoin();
        const auto result = GoAppWatcher::Current().CheckRestBonus(now);
        EXPECT_EQ(result.checked, c.checked);
        const auto map = GameContext::MasterDatabase().GetMap(
            GameContext::UserDataManager().GetCurrentMap(), GameDefine::MapKind::Story);
        ASSERT_TRUE(map) << "the sample data has the first story map";
        // The payment depends on the current map's GoldMin, so a map with none is expected to give
        // no coins even after a long enough pause.
        EXPECT_EQ(result.coins > 0, c.paid && map->GoldMin > 0) << result.coins;
        // The reported coins must be what the player's balance really gained, also when that is 0.
        EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetCoin() - before, result.coins);
        SaveDictionary rst(GoAppWatcher::kRestStoreName);
        rst.Load();
        // Cleared even when nothing was paid: after 299 s the pause is used up and cannot grow
        // into a paid one later.
        EXPECT_EQ(rst.Get<int>("REST_READY"), 0) << "consumed (or never ready)";
        const auto again = GoAppWatcher::Current().CheckRestBonus(now);
        EXPECT_FALSE(again.checked) << "a pause pays once";
    }
}

}  // namespace
}  // namespace Brevik::Scene
