// The boot scene's start-up over the built sample data, run in-process on a manual clock:
// a new data folder, a second start on the same folder, and the failures that must stop
// the start-up with one line naming the file, leaving the files as they were.
#include "app/entry/sc_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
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
#include "platform/settings/settings.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

const fs::path kPackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";

// A persistent folder that outlives the runs started on it.
class Folder {
  public:
    Folder() {
        std::random_device rd;
        root_ = testing::ScratchRoot() /
                ("brevik-boot-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    fs::path data(const std::string& name = {}) const {
        return name.empty() ? root_ / "FennData" : root_ / "FennData" / name;
    }

  private:
    fs::path root_;
};

// One start of the game on the folder: a Runtime, the entry scene's root, frames until
// the start-up has ended.
struct Boot {
    explicit Boot(const fs::path& persistent, fs::path package = kPackage,
                  std::optional<nlohmann::json> settings = std::nullopt) {
        eng::RuntimeOptions options;
        options.persistentDataPath = persistent;
        options.streamingAssetsPath = std::move(package);
        options.resourcesPath = kResources;
        options.clock = std::make_shared<eng::ManualClock>();
        runtime = std::make_unique<eng::Runtime>(options);
        if (settings) GameSettings::Current().Use(eng::Settings(*settings));
        entry = ScEntry::BuildScene(eng::Scene());
        for (int frame = 0; frame < 60 && !Ended(); ++frame) runtime->Tick(1.0f / 60);
    }
    bool Ended() const {
        return entry->status() == ScEntry::Status::Succeeded ||
               entry->status() == ScEntry::Status::Failed;
    }
    const ScEntry::Report& report() const { return *entry->report(); }

    std::unique_ptr<eng::Runtime> runtime;
    ScEntry* entry = nullptr;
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

TEST(ScEntry, ANewFolderGetsBothDataFilesAndTheNewPlayersSaveAndTheNextStartLoadsIt) {
    Folder folder;
    {
        eng::log::TestSink sink;
        Boot boot(folder.root());
        ASSERT_EQ(boot.entry->status(), ScEntry::Status::Succeeded) << boot.report().failure;
        const auto& report = boot.report();
        EXPECT_TRUE(report.firstRun);
        EXPECT_TRUE(report.copiedMaster);
        EXPECT_TRUE(report.copiedLocalize);
        EXPECT_EQ(StepNames(report),
                  (std::vector<std::string>{"core store", "initialize", "data folder",
                                            "open databases", "managers", "notifications"}));
        EXPECT_EQ(BootLines(sink, eng::log::Level::Info).size(), report.steps.size() + 1)
            << "one line per step and one for the whole";
        EXPECT_TRUE(BootLines(sink, eng::log::Level::Error).empty());
        EXPECT_TRUE(sink.Contains("first run"));
        for (const char* name :
             {"masterdb.db", "localize.db", "temp_masterdb.db", "temp_localize.db"})
            EXPECT_TRUE(fs::exists(folder.data(name))) << name;
        EXPECT_EQ(ReadBytes(folder.data("masterdb.db")), ReadBytes(kPackage / "masterdb.db"));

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
        Boot boot(folder.root());
        ASSERT_EQ(boot.entry->status(), ScEntry::Status::Succeeded) << boot.report().failure;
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
    std::function<void(const Folder&)> spoil;
    const char* step;
    std::function<fs::path(const Folder&)> file;  // the file the line must name
    const char* reason;
    std::optional<nlohmann::json> settings;
    std::function<void(const Folder&, const std::string& before)> check;
};

class BootFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BootFailure, StopsWithOneLineNamingTheFileAndOverwritesNothing) {
    const FailureCase& c = GetParam();
    Folder folder;
    { ASSERT_EQ(Boot(folder.root()).entry->status(), ScEntry::Status::Succeeded); }
    c.spoil(folder);
    const fs::path file = c.file(folder);
    const std::string before = fs::exists(file) ? ReadBytes(file) : std::string();
    const std::string saveBefore = ReadBytes(folder.root() / "etc.json");

    eng::log::TestSink sink;
    Boot boot(folder.root(), kPackage, c.settings);
    ASSERT_EQ(boot.entry->status(), ScEntry::Status::Failed);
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
    {"DamagedMasterData",
     [](const Folder& f) { WriteBytes(f.data("masterdb.db"), std::string(4096, 'x')); },
     "open databases", [](const Folder& f) { return f.data("masterdb.db"); }, "not a database",
     std::nullopt,
     [](const Folder& f, const std::string& before) {
         EXPECT_EQ(ReadBytes(f.data("masterdb.db")), before) << "the damaged file stays as it was";
         EXPECT_FALSE(GameContext::LocalizeManager().IsOpen()) << "the texts are not opened";
     }},
    {"DamagedTexts",
     [](const Folder& f) {
         std::string bytes = ReadBytes(f.data("localize.db"));
         bytes.resize(bytes.size() / 2);
         WriteBytes(f.data("localize.db"), bytes);
     },
     "open databases", [](const Folder& f) { return f.data("localize.db"); }, "localize.db",
     std::nullopt,
     [](const Folder& f, const std::string& before) {
         EXPECT_EQ(ReadBytes(f.data("localize.db")), before);
     }},
    {"WrongPassword", [](const Folder&) {}, "open databases",
     [](const Folder& f) { return f.data("masterdb.db"); }, "docdb.password",
     nlohmann::json{{"docdb", {{"password", "Zz9Zz9Zz9Zz9Zz9Z"}}}},
     [](const Folder& f, const std::string& before) {
         EXPECT_EQ(ReadBytes(f.data("masterdb.db")), before);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, BootFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// An unreadable key store no longer stops the start: it is kept aside as it was, reported,
// and the start goes on as a first run.
TEST(ScEntry, AnUnreadableSaveIsKeptAsideAndTheStartGoesOn) {
    Folder folder;
    { ASSERT_EQ(Boot(folder.root()).entry->status(), ScEntry::Status::Succeeded); }
    const std::string before = "{\"player_data\": [unreadable";
    WriteBytes(folder.root() / "etc.json", before);
    eng::log::TestSink sink;
    Boot boot(folder.root());
    ASSERT_EQ(boot.entry->status(), ScEntry::Status::Succeeded);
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
    Folder folder;
    Folder emptyPackage;
    eng::log::TestSink sink;
    Boot boot(folder.root(), emptyPackage.root());
    ASSERT_EQ(boot.entry->status(), ScEntry::Status::Failed);
    EXPECT_NE(boot.report().failure.find("at data folder"), std::string::npos);
    EXPECT_NE(boot.report().failure.find((emptyPackage.root() / "masterdb.db").string()),
              std::string::npos)
        << boot.report().failure;
    EXPECT_FALSE(fs::exists(folder.data("masterdb.db")));
    EXPECT_FALSE(fs::exists(folder.root() / "etc.json")) << "no save without data";
}

}  // namespace
}  // namespace Brevik::Scene
