// The boot scene's start-up over the built sample data, run in-process on a manual clock:
// a new data folder, a second start on the same folder, and the failures that must stop
// the start-up with one line naming the file, leaving the files as they were.
#include "app/entry/sc_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/save_dictionary.h"
#include "app/scene_table.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/sound/sound_player.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/storage/atomic_file.h"
#include "platform/web/web_client.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

const fs::path kScEntryPackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kScEntryResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";

// A persistent folder that outlives the runs started on it.
class ScEntryFolder : public testing::PersistentFolder {
  public:
    ScEntryFolder() : PersistentFolder("brevik-boot") {}
};

// One start of the game on the folder: a Runtime, the entry scene's root, frames until
// the start-up has ended.
struct ScEntryBoot {
    explicit ScEntryBoot(const fs::path& persistent, fs::path package = kScEntryPackage,
                         std::optional<nlohmann::json> settings = std::nullopt) {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent;
        options.streamingAssetsPath = std::move(package);
        options.resourcesPath = kScEntryResources;
        options.clock = std::make_shared<eng::ManualClock>();
        runtime = std::make_unique<eng::Runtime>(options);
        if (settings) GameSettings::Current().Use(eng::Settings(*settings));
        // As the executable starts: the scene table, then the boot scene by name.
        RegisterScenes();
        eng::SceneManager::Current().LoadScene(ScEntry::kSceneName);
        // The backend answers from its worker thread: on a busy machine that can take longer
        // than a few frames, so later frames give it real time.
        for (int frame = 0; frame < 3000 && !Ended(); ++frame) {
            if (frame >= 60) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runtime->Tick(1.0f / 60);
        }
    }
    bool Ended() const {
        const auto r = ScEntry::CurrentReport();
        return r &&
               (r->status == ScEntry::Status::Succeeded || r->status == ScEntry::Status::Failed);
    }
    const ScEntry::Report& report() const { return *ScEntry::CurrentReport(); }
    ScEntry::Status status() const { return report().status; }

    std::unique_ptr<eng::Runtime> runtime;
};

// The lines of the start-up's own logger at that level.
std::vector<std::string> BootLines(const eng::log::TestSink& sink, eng::log::Level level) {
    std::vector<std::string> lines;
    for (const auto& record : sink.Records())
        if (record.logger == "boot" && record.level == level) lines.push_back(record.message);
    return lines;
}

std::vector<std::string> StepNames(const ScEntry::Report& report) {
    std::vector<std::string> names;
    for (const auto& step : report.steps) names.push_back(step.step);
    return names;
}

// The files kept aside beside `file` ("<file>.corrupt-...").
std::vector<fs::path> KeptAside(const fs::path& file) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt", 0) == 0)
            kept.push_back(entry.path());
    return kept;
}

TEST(ScEntry, ANewFolderGetsBothDataFilesAndTheNewPlayersSaveAndTheNextStartLoadsIt) {
    ScEntryFolder folder;
    {
        eng::log::TestSink sink;
        ScEntryBoot boot(folder.root());
        ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
        const auto& report = boot.report();
        EXPECT_TRUE(report.firstRun);
        EXPECT_TRUE(report.copiedMaster);
        EXPECT_TRUE(report.copiedLocalize);
        EXPECT_EQ(StepNames(report),
                  (std::vector<std::string>{"core store", "initialize", "data folder", "downloads",
                                            "asset sync", "open databases", "managers", "notifications",
                                            "app watcher", "advertisements"}));
        EXPECT_EQ(BootLines(sink, eng::log::Level::Info).size(), report.steps.size() + 1)
            << "one line per step and one for the whole";
        EXPECT_TRUE(BootLines(sink, eng::log::Level::Error).empty());
        EXPECT_TRUE(sink.Contains("first run"));
        for (const char* name :
             {"masterdb.db", "localize.db", "temp_masterdb.db", "temp_localize.db"})
            EXPECT_TRUE(fs::exists(folder.data(name))) << name;
        EXPECT_EQ(ReadBytes(folder.data("masterdb.db")),
                  ReadBytes(kScEntryPackage / "masterdb.db"));

        // The context holds what the start-up brought up.
        EXPECT_TRUE(GameContext::IsInitialized());
        EXPECT_TRUE(GameContext::SoundPlayer().IsReady());
        EXPECT_TRUE(GameContext::MasterDatabase().IsLoaded());
        EXPECT_TRUE(GameContext::LocalizeManager().IsOpen());
        EXPECT_FALSE(GameContext::MasterDatabase().MonstersById.empty());
        EXPECT_EQ(eng::input::Screen::Current().sleepTimeout(),
                  eng::input::SleepTimeout::NeverSleep);

        SaveDictionary core(ScEntry::kCoreStoreName);
        ASSERT_TRUE(core.Load());
        std::string version;
        EXPECT_TRUE(core.TryGet<std::string>("sqlite_ver", version));
        EXPECT_EQ(version, "1");

        // The player plays on and the game saves.
        GameContext::UserDataManager().GetUserData().SetNick("Ansgar");
        GameContext::UserDataManager().Save();
    }
    const std::string master = ReadBytes(folder.data("masterdb.db"));
    {
        eng::log::TestSink sink;
        ScEntryBoot boot(folder.root());
        ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
        EXPECT_FALSE(boot.report().firstRun);
        EXPECT_FALSE(boot.report().copiedMaster) << "the shipped version is already in";
        EXPECT_FALSE(boot.report().copiedLocalize);
        EXPECT_TRUE(sink.Contains("loaded the player's save"));
        EXPECT_EQ(GameContext::UserDataManager().GetNick(), "Ansgar");
    }
    EXPECT_EQ(ReadBytes(folder.data("masterdb.db")), master);
}

// A start on a folder that an earlier start prepared, after `spoil` has broken something.
struct FailureCase {
    const char* name;
    std::function<void(const ScEntryFolder&)> spoil;
    const char* step;
    std::function<fs::path(const ScEntryFolder&)> file;  // the file the line must name
    const char* reason;
    std::optional<nlohmann::json> settings;
    std::function<void(const ScEntryFolder&, const std::string& before)> check;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BootFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BootFailure, StopsWithOneLineNamingTheFileAndOverwritesNothing) {
    const FailureCase& c = GetParam();
    ScEntryFolder folder;
    { ASSERT_EQ(ScEntryBoot(folder.root()).status(), ScEntry::Status::Succeeded); }
    c.spoil(folder);
    const fs::path file = c.file(folder);
    const std::string before = fs::exists(file) ? ReadBytes(file) : std::string();
    const std::string saveBefore = ReadBytes(folder.root() / "etc.json");

    eng::log::TestSink sink;
    ScEntryBoot boot(folder.root(), kScEntryPackage, c.settings);
    ASSERT_EQ(boot.status(), ScEntry::Status::Failed);
    const std::string& line = boot.report().failure;
    EXPECT_NE(line.find(std::string("at ") + c.step + ":"), std::string::npos) << line;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_EQ(BootLines(sink, eng::log::Level::Error), std::vector<std::string>{line})
        << "one line";
    EXPECT_EQ(boot.runtime->application().exitCode(), ScEntry::kFailureExitCode);
    EXPECT_TRUE(boot.runtime->application().isQuitting());
    c.check(folder, before);
    if (std::string(c.step) != "managers") {
        EXPECT_EQ(ReadBytes(folder.root() / "etc.json"), saveBefore) << "the save is untouched";
    }
}

const FailureCase kFailures[] = {
    // The package's copy does not open either: the file goes back as it was.
    {"WrongPassword", [](const ScEntryFolder&) {}, "open databases",
     [](const ScEntryFolder& f) { return f.data("masterdb.db"); }, "docdb.password",
     nlohmann::json{{"docdb", {{"password", "Zz9Zz9Zz9Zz9Zz9Z"}}}},
     [](const ScEntryFolder& f, const std::string& before) {
         EXPECT_EQ(ReadBytes(f.data("masterdb.db")), before);
         EXPECT_TRUE(KeptAside(f.data("masterdb.db")).empty()) << "nothing left aside";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, BootFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A data file damaged since the last start (sqlite_ver "1" says keep it) is kept aside as
// it was, the package's copy is put in its place, and the same start goes on.
struct DamagedDataFile {
    const char* name;
    const char* file;
    std::function<std::string(std::string)> spoil;
};

void PrintTo(const DamagedDataFile& c, std::ostream* os) {
    *os << c.name;
}

class BootRecovery : public ::testing::TestWithParam<DamagedDataFile> {};

TEST_P(BootRecovery, KeepsTheDamagedFileAsideAndStartsOnThePackagesCopy) {
    const DamagedDataFile& c = GetParam();
    ScEntryFolder folder;
    { ASSERT_EQ(ScEntryBoot(folder.root()).status(), ScEntry::Status::Succeeded); }
    const fs::path file = folder.data(c.file);
    const std::string damaged = c.spoil(ReadBytes(file));
    WriteBytes(file, damaged);

    {
        eng::log::TestSink sink;
        ScEntryBoot boot(folder.root());
        ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
        const auto kept = KeptAside(file);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(boot.report().keptAside, kept);
        EXPECT_EQ(ReadBytes(kept[0]), damaged) << "kept as it was";
        EXPECT_EQ(ReadBytes(file), ReadBytes(kScEntryPackage / c.file));
        EXPECT_TRUE(GameContext::MasterDatabase().IsLoaded());
        EXPECT_TRUE(GameContext::LocalizeManager().IsOpen());
        const auto warnings = BootLines(sink, eng::log::Level::Warn);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];
        EXPECT_TRUE(BootLines(sink, eng::log::Level::Error).empty());
    }

    // The next start finds the folder sound.
    eng::log::TestSink next;
    ScEntryBoot again(folder.root());
    ASSERT_EQ(again.status(), ScEntry::Status::Succeeded);
    EXPECT_TRUE(again.report().keptAside.empty());
    EXPECT_EQ(KeptAside(file).size(), 1u);
}

const DamagedDataFile kDamaged[] = {
    {"MasterOverwritten", "masterdb.db", [](std::string) { return std::string(4096, 'x'); }},
    {"MasterSaltZeroed", "masterdb.db",
     [](std::string bytes) { return bytes.replace(0, 64, std::string(64, '\0')); }},
    {"MasterBitFlipped", "masterdb.db",
     [](std::string bytes) {
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
         return bytes;
     }},
    {"TextsTruncated", "localize.db",
     [](std::string bytes) {
         bytes.resize(bytes.size() / 2);
         return bytes;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, BootRecovery, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged "core" store is kept aside by the store; the same start goes on with it empty
// and writes it anew.
// A copy of a data file that stopped part-way (the process killed while writing) leaves a
// partial temporary beside no file: the next start copies the file whole and clears it.
TEST(ScEntry, ACopyStoppedPartWayIsMadeWholeByTheNextStart) {
    const std::string shipped = ReadBytes(kScEntryPackage / "masterdb.db");
    ASSERT_GT(shipped.size(), 4096u);
    for (const std::size_t stopAt : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                     shipped.size() / 2, shipped.size() - 1}) {
        SCOPED_TRACE(stopAt);
        ScEntryFolder folder;
        fs::create_directories(folder.data());
        eng::storage::StorageFaults faults;
        faults.crashAfterBytes = stopAt;
        EXPECT_THROW(eng::storage::WriteFileAtomic(folder.data("masterdb.db"), shipped, faults),
                     eng::storage::SimulatedCrash);
        ASSERT_FALSE(fs::exists(folder.data("masterdb.db")));

        ASSERT_EQ(ScEntryBoot(folder.root()).status(), ScEntry::Status::Succeeded);
        EXPECT_EQ(ReadBytes(folder.data("masterdb.db")), shipped);
        for (const auto& entry : fs::directory_iterator(folder.data()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
    }
}

TEST(ScEntry, ADamagedCoreStoreIsKeptAsideAndTheSameStartGoesOn) {
    ScEntryFolder folder;
    { ASSERT_EQ(ScEntryBoot(folder.root()).status(), ScEntry::Status::Succeeded); }
    const fs::path core = folder.root() / "core.json";
    ASSERT_TRUE(fs::exists(core));
    WriteBytes(core, "{\"sqlite_ver\": [damaged");
    eng::log::TestSink sink;
    ScEntryBoot boot(folder.root());
    ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
    ASSERT_FALSE(boot.report().coreKeptAside.empty());
    EXPECT_EQ(ReadBytes(boot.report().coreKeptAside), "{\"sqlite_ver\": [damaged");
    EXPECT_TRUE(boot.report().copiedMaster) << "no stamp: the package's files again";
    EXPECT_TRUE(BootLines(sink, eng::log::Level::Error).empty());
    SaveDictionary stored(ScEntry::kCoreStoreName);
    ASSERT_TRUE(stored.Load());
    std::string version;
    EXPECT_TRUE(stored.TryGet<std::string>("sqlite_ver", version));
    EXPECT_EQ(version, "1");
}

// The web client takes its time limit from the settings at start-up.
TEST(ScEntry, TheWebClientTakesItsSettings) {
    ScEntryFolder folder;
    nlohmann::json settings =
        nlohmann::json::parse(ReadBytes(fs::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json"));
    settings["web"]["timeoutSeconds"] = 7.5;
    ScEntryBoot boot(folder.root(), kScEntryPackage, settings);
    ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
    EXPECT_EQ(boot.runtime->Service<eng::web::WebClient>().defaultTimeout(), 7.5);
}

// The device services take their local answers from the settings at start-up; a bad value
// stops the start naming the settings.
TEST(ScEntry, TheServicesTakeTheirSettings) {
    const nlohmann::json base =
        nlohmann::json::parse(ReadBytes(fs::path(BREVIK_SOURCE_DIR) / "assets" / "settings.json"));
    {
        ScEntryFolder folder;
        nlohmann::json settings = base;
        settings["device"]["model"] = "Pocket 9";
        settings["ads"]["networkB"]["name"] = "NetB";
        ScEntryBoot boot(folder.root(), kScEntryPackage, settings);
        ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded) << boot.report().failure;
        auto& services = eng::services::Services::Of(*boot.runtime);
        EXPECT_EQ(services.device().deviceModel(), "Pocket 9");
        EXPECT_EQ(services.ads(eng::services::AdNetworkId::B).name(), "NetB");
    }
    {
        ScEntryFolder folder;
        nlohmann::json settings = base;
        settings["device"]["utcOffsetMinutes"] = 24 * 60;
        eng::log::TestSink sink;
        ScEntryBoot boot(folder.root(), kScEntryPackage, settings);
        ASSERT_EQ(boot.status(), ScEntry::Status::Failed);
        EXPECT_NE(boot.report().failure.find("at services: settings"), std::string::npos)
            << boot.report().failure;
    }
}

// An unreadable key store no longer stops the start: it is kept aside as it was, reported,
// and the start goes on as a first run.
TEST(ScEntry, AnUnreadableSaveIsKeptAsideAndTheStartGoesOn) {
    ScEntryFolder folder;
    { ASSERT_EQ(ScEntryBoot(folder.root()).status(), ScEntry::Status::Succeeded); }
    const std::string before = "{\"player_data\": [unreadable";
    WriteBytes(folder.root() / "etc.json", before);
    eng::log::TestSink sink;
    ScEntryBoot boot(folder.root());
    ASSERT_EQ(boot.status(), ScEntry::Status::Succeeded);
    EXPECT_TRUE(boot.report().firstRun);
    EXPECT_TRUE(sink.Contains("kept aside"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder.root()))
        if (entry.path().filename().string().rfind("etc.json.corrupt", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadBytes(entry.path()), before);
        }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(fs::exists(folder.root() / "etc.json")) << "the first run saved anew";
}

TEST(ScEntry, APackageWithoutTheDataFilesStopsAtTheDataFolder) {
    ScEntryFolder folder;
    ScEntryFolder emptyPackage;
    eng::log::TestSink sink;
    ScEntryBoot boot(folder.root(), emptyPackage.root());
    ASSERT_EQ(boot.status(), ScEntry::Status::Failed);
    EXPECT_NE(boot.report().failure.find("at data folder"), std::string::npos);
    EXPECT_NE(boot.report().failure.find((emptyPackage.root() / "masterdb.db").string()),
              std::string::npos)
        << boot.report().failure;
    EXPECT_FALSE(fs::exists(folder.data("masterdb.db")));
    EXPECT_FALSE(fs::exists(folder.root() / "etc.json")) << "no save without data";
}

}  // namespace
}  // namespace Brevik::Scene
