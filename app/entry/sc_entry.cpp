#include "app/entry/sc_entry.h"

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/local_database_file.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "net/cloud_backend.h"
#include "net/local_notifier.h"
#include "platform/core/game_object.h"
#include "platform/docdb/database.h"
#include "platform/docdb/database_error.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"
#include "player/game_event_list.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

auto Log() {
    return eng::log::Get("boot");
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A failed step: the file it was working on and why.
struct StepFailure {
    std::string step;
    fs::path file;
    std::string reason;
};

std::string Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const eng::docdb::DatabaseError& e) {
        std::string reason = e.what();
        if (reason.find("not a database") != std::string::npos)
            reason += "; the password is the setting docdb.password";
        return reason;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

// The file a storage error names, else the step's own.
fs::path FileOf(const std::exception_ptr& error, fs::path fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const eng::storage::StorageError& e) {
        if (!e.path().empty()) return e.path();
    } catch (...) {
    }
    return fallback;
}

std::string CoreStorePath() {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr) return ScEntry::kCoreStoreName;
    return (rt->application().persistentDataPath() /
            (std::string(ScEntry::kCoreStoreName) + ".json"))
        .string();
}

std::size_t CountDocuments(const LocalDatabaseFile& file) {
    std::size_t n = 0;
    if (const eng::docdb::Database* db = file.GetDatabase())
        for (const auto& name : db->CollectionNames()) n += db->Collection(name).Count();
    return n;
}

std::size_t CountCollections(const LocalDatabaseFile& file) {
    const eng::docdb::Database* db = file.GetDatabase();
    return db != nullptr ? db->CollectionNames().size() : 0;
}

std::size_t CachedRows(const MasterDatabase& db) {
    std::size_t n = db.MonstersById.size() + db.MissionsById.size() + db.PassivesByKey.size() +
                    db.MonTypeRefsByType.size() + db.TreasuresByMap.size() + db.PvpServers.size() +
                    db.PvpDifficulties.size() + db.PvpTopRewards.size() +
                    db.PvpRatioRewards.size() + db.Maps.size() + db.Gifts.size() +
                    db.Events.size() + db.StageClearRewards.size();
    for (const auto& [key, rows] : db.EvolutionsByKey) n += rows.size();
    for (const auto& [key, rows] : db.StageGroupsById) n += rows.size();
    for (const auto& [key, rows] : db.CommonTablesByKey) n += rows.size();
    return n;
}

}  // namespace

// The start-up task and its steps. The task holds the report and the "core" store itself,
// so it never reads the component after a wait without checking it.
struct ScEntry::Boot {
    std::shared_ptr<Report> report;
    std::unique_ptr<SaveDictionary> core;
    std::optional<StepFailure> failure;

    void Done(std::string step, std::string detail, Clock::time_point start) {
        StepReport line{std::move(step), std::move(detail), MillisecondsSince(start)};
        Log()->info("{}: {} ({:.1f} ms)", line.step, line.detail, line.milliseconds);
        report->steps.push_back(std::move(line));
    }

    // Runs a step that does not wait; false (and the failure kept) when it throws.
    bool Run(std::string_view step, const std::function<fs::path()>& fileOf,
             const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (...) {
            auto error = std::current_exception();
            fs::path file;
            try {
                file = fileOf();
            } catch (...) {
            }
            failure = StepFailure{std::string(step), FileOf(error, file), Reason(error)};
            return false;
        }
    }

    void LoadCore() {
        const auto start = Clock::now();
        core = std::make_unique<SaveDictionary>(kCoreStoreName);
        const bool loaded = core->Load();
        Done("core store",
             loaded ? "loaded " + CoreStorePath() + " (" + std::to_string(core->Keys().size()) +
                          " keys)"
                    : "none yet at " + CoreStorePath(),
             start);
    }

    // A data-folder file from the package: copied unless "core" says the shipped version
    // is in and the file is there.
    bool CopyShippedIfNeeded(const LocalDatabaseFile& file, bool keep) {
        const fs::path target = file.FilePath();
        std::error_code ec;
        if (keep && fs::exists(target, ec)) return false;
        const fs::path package = file.PackagePath();
        eng::storage::EnsureFolder(target.parent_path());
        std::optional<std::string> bytes = eng::storage::ReadFile(package);
        if (!bytes || bytes->empty())
            throw DataFileError("the app package has no data file '" + package.string() + "'");
        eng::storage::WriteFileAtomic(target, *bytes);
        return true;
    }

    void CopyShipped(fs::path& current) {
        const auto start = Clock::now();
        std::string version;
        const bool keep = core->TryGet<std::string>("sqlite_ver", version) && version == "1";
        auto& master = GameContext::MasterDatabase();
        auto& texts = GameContext::LocalizeManager();
        current = master.FilePath();
        report->copiedMaster = CopyShippedIfNeeded(master, keep);
        current = texts.FilePath();
        report->copiedLocalize = CopyShippedIfNeeded(texts, keep);
        auto said = [](bool copied, const LocalDatabaseFile& f) {
            return f.fileName() + (copied ? " copied from the package" : " kept");
        };
        Done("data folder",
             GetDataPath().string() + ": " + said(report->copiedMaster, master) + ", " +
                 said(report->copiedLocalize, texts),
             start);
    }

    void OpenDatabases() {
        const auto start = Clock::now();
        GameContext::OpenDatabases();
        auto& master = GameContext::MasterDatabase();
        auto& texts = GameContext::LocalizeManager();
        Done("open databases",
             master.fileName() + " (" + std::to_string(CountCollections(master)) +
                 " collections, " + std::to_string(CachedRows(master)) + " rows cached), " +
                 texts.fileName() + " (" + std::to_string(CountDocuments(texts)) + " texts in " +
                 std::to_string(CountCollections(texts)) + " tables)",
             start);
    }

    void StampCore() {
        auto& master = GameContext::MasterDatabase();
        core->Set("sqlite_ver", std::string("1"));
        core->Set("master_update_interval_sec",
                  master.GetCommonInt(GameDefine::CommonValueKey::MASTER_DATA_INTERVAL, 0));
        core->Set("localize_update_interval_sec",
                  master.GetCommonInt(GameDefine::CommonValueKey::LOCALIZE_DATA_INTERVAL, 0));
        core->Save();
    }

    void InitManagers() {
        const auto start = Clock::now();
        GameContext::InitManagers();
        auto& users = GameContext::UserDataManager();
        const auto& load = users.GetLoadReport();
        report->firstRun = load.firstRun;
        std::string detail;
        if (!load.firstRun) {
            const std::string nick = users.GetNick();
            detail = "loaded the player's save (" + std::string(UserDataManager::kStoreName) +
                     ", " + (nick.empty() ? std::string("no nickname yet") : "\"" + nick + "\"") +
                     ")";
            if (!load.repairs.empty())
                detail += ", " + std::to_string(load.repairs.size()) + " values repaired";
        } else {
            // The manager saved the new player once at the end of the first run.
            detail =
                "first run: a new player, saved to " + std::string(UserDataManager::kStoreName);
        }
        if (load.keptAside)
            detail += "; an unreadable save was kept aside at " + load.keptAside->string();
        detail += ", language " + std::string(GameDefine::EnumName(users.GetLanguage())) + ", " +
                  std::to_string(GameContext::GameEvents().GetEvents().size()) + " events";
        Done("managers", detail, start);
    }

    static eng::Task<> Main(std::shared_ptr<Boot> self) {
        const auto total = Clock::now();
        self->report->status = Status::Running;
        const auto failed = [self]() {
            const StepFailure& f = *self->failure;
            self->report->status = Status::Failed;
            self->report->failure =
                "start-up failed at " + f.step + ": " + f.file.string() + ": " + f.reason;
            Log()->error("{}", self->report->failure);
            if (eng::Runtime* rt = eng::Runtime::Current())
                rt->application().Quit(kFailureExitCode);
        };

        if (!self->Run(
                "core store", [] { return fs::path(CoreStorePath()); },
                [&] { self->LoadCore(); })) {
            failed();
            co_return;
        }

        {
            const auto start = Clock::now();
            std::exception_ptr error;
            try {
                eng::Task<> init = GameContext::Initialize();
                co_await std::move(init);
            } catch (...) {
                error = std::current_exception();
            }
            if (error) {
                self->failure = StepFailure{"initialize", FileOf(error, "settings"), Reason(error)};
                failed();
                co_return;
            }
            self->Done("initialize",
                       "engine options, sound player, dialog manager, panel stack, scene "
                       "mover, local notifier, cloud backend",
                       start);
        }

        fs::path current;
        if (!self->Run(
                "data folder", [&] { return current; }, [&] { self->CopyShipped(current); })) {
            failed();
            co_return;
        }
        co_await eng::NextFrame();

        auto openFile = [] {
            // The master data opens first; a failure there leaves the texts unopened.
            auto& master = GameContext::MasterDatabase();
            return master.IsLoaded() ? GameContext::LocalizeManager().FilePath()
                                     : master.FilePath();
        };
        if (!self->Run("open databases", openFile, [&] { self->OpenDatabases(); }) ||
            !self->Run(
                "core store", [] { return fs::path(CoreStorePath()); },
                [&] { self->StampCore(); })) {
            failed();
            co_return;
        }

        if (!self->Run(
                "managers",
                [] {
                    eng::Runtime* rt = eng::Runtime::Current();
                    return rt->application().persistentDataPath() /
                           (std::string(UserDataManager::kStoreName) + ".json");
                },
                [&] { self->InitManagers(); })) {
            failed();
            co_return;
        }

        if (!self->Run(
                "notifications", [] { return fs::path(); },
                [&] {
                    const auto start = Clock::now();
                    GameContext::LocalNotifier().CancelAll();
                    self->Done("notifications", "every scheduled local notification cancelled",
                               start);
                })) {
            failed();
            co_return;
        }

        self->report->status = Status::Succeeded;
        Log()->info("start-up done ({:.1f} ms)", MillisecondsSince(total));
        // The title scene takes over from here once it exists (its own sign-in included);
        // until then the anonymous sign-in runs here.
        if (auto& cloud = GameContext::CloudBackend(); cloud.IsReady() && !cloud.IsSignedIn())
            cloud.EnsureSignedIn([](std::optional<eng::cloud::User> user) {
                if (user)
                    Log()->info("signed in to the cloud backend");
                else
                    Log()->warn("the cloud backend's sign-in failed");
            });
    }
};

fs::path ScEntry::GetDataPath(std::string_view fileName) {
    const fs::path folder = LocalDatabaseFile::DataFolder();
    return fileName.empty() ? folder : folder / fileName;
}

ScEntry* ScEntry::BuildScene(eng::Scene) {
    return eng::GameObject::Create(kObjectName)->AddComponent<ScEntry>();
}

void ScEntry::Awake() {
    // The screen stays on while the game runs.
    eng::input::Screen::Current().SetSleepTimeout(eng::input::SleepTimeout::NeverSleep);
}

void ScEntry::Start() {
    if (report_->status != Status::NotStarted) return;
    auto boot = std::make_shared<Boot>();
    boot->report = report_;
    task_ = Boot::Main(std::move(boot));
}

}  // namespace Brevik::Scene
