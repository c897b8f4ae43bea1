/*
 * Takes the game from launch to its first scene. ScEntry::Start hands a Boot to the task
 * Boot::Main, which runs the steps in a fixed order: the core store, the game's services, copying
 * and downloading the data files, the asset sync, opening the databases, the managers, and then a
 * scene change. Later steps build on earlier ones, so the order matters. A step the game cannot do
 * without leaves a StepFailure, which ends the start with an exit code; downloads and the last
 * steps only log theirs. Progress and result go into one shared Report, which CurrentReport offers
 * to other code.
 */
#include "app/entry/sc_entry.h"

#include <any>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "app/go_app_watcher.h"
#include "app/network_loading_indicator.h"
#include "app/save_dictionary.h"
#include "battle/battle_define.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/game_settings.h"
#include "data/local_database_file.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/util/date_time.h"
#include "net/asset_bundle_loader.h"
#include "net/asset_sync_manager.h"
#include "net/file_downloader.h"
#include "platform/resources/asset_bundle_manifest.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "net/local_notifier.h"
#include "net/master_data_versions.h"
#include "platform/core/game_object.h"
#include "platform/docdb/database.h"
#include "platform/docdb/database_error.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_store.h"
#include "platform/storage/storage_error.h"
#include "platform/task/delay.h"
#include "platform/web/web_client.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"
#include "player/binary_serializer.h"
#include "player/game_event_list.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

auto BootLog() {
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

// Turns a caught error into the text for the log and the report. It rethrows the error to get its
// type back; the database case comes first, because a message holding "not a database" gets a hint
// added that names the password setting.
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
        // An empty path falls through to the fallback, as does any other kind of error.
        if (!e.path().empty()) return e.path();
    } catch (...) {
    }
    return fallback;
}

std::string CoreStorePath() {
    eng::Runtime* rt = eng::Runtime::Current();
    // Without a runtime there is no data folder to name, so the bare store name has to do.
    if (rt == nullptr) return ScEntry::kCoreStoreName;
    return (rt->application().persistentDataPath() /
            (std::string(ScEntry::kCoreStoreName) + ".json"))
        .string();
}

std::size_t CountDocuments(const LocalDatabaseFile& file) {
    // Without a database the count stays 0.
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
    // These three map one key to several rows, so the rows are added up and not the keys: two keys
    // with 3 and 4 rows count 7.
    for (const auto& [key, rows] : db.EvolutionsByKey) n += rows.size();
    for (const auto& [key, rows] : db.StageGroupsById) n += rows.size();
    for (const auto& [key, rows] : db.CommonTablesByKey) n += rows.size();
    return n;
}

}  // namespace

// The start-up task and its steps. The task holds the report and the "core" store itself,
// so it never reads the component after a wait without checking it.
struct ScEntry::Boot {
    // The same object ScEntry holds and CurrentReport hands out, so what a step writes here shows
    // at once.
    std::shared_ptr<Report> report;
    // Null until LoadCore has run; the steps after it use it without a test.
    std::unique_ptr<SaveDictionary> core;
    // Set by a failed step before Main's failed() reads it.
    std::optional<StepFailure> failure;

    // Closes a step that worked: its time is counted from start, one line is logged and the same
    // line is added to the report.
    void Done(std::string step, std::string detail, Clock::time_point start) {
        StepReport line{std::move(step), std::move(detail), MillisecondsSince(start)};
        BootLog()->info("{}: {} ({:.1f} ms)", line.step, line.detail, line.milliseconds);
        report->steps.push_back(std::move(line));
    }

    // Runs a step that does not wait; false (and the failure kept) when it throws.
    bool Run(std::string_view step, const std::function<fs::path()>& fileOf,
             const std::function<void()>& body) {
        // fileOf is asked only after a failure, so it can name the file that was being worked on
        // at that moment. If it throws too, the path stays empty and the first error is still the
        // one kept.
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

    // Loads the small store that remembers the shipped version and the download times. A missing
    // store and a damaged one both let the start go on empty; any other error leaves through Run
    // and ends the start.
    void LoadCore() {
        const auto start = Clock::now();
        core = std::make_unique<SaveDictionary>(kCoreStoreName);
        try {
            const bool loaded = core->Load();
            Done("core store",
                 loaded ? "loaded " + CoreStorePath() + " (" + std::to_string(core->Keys().size()) +
                              " keys)"
                        : "none yet at " + CoreStorePath(),
                 start);
        } catch (const eng::storage::CorruptStoreError& e) {
            // The store has moved the damaged file aside and starts empty: so does this
            // start (the data files are copied in again, the stamps written anew).
            report->coreKeptAside = e.keptAside();
            BootLog()->warn("core store: {} could not be read; kept aside at {}, going on empty",
                            CoreStorePath(), e.keptAside().string());
            Done("core store",
                 "empty (the damaged store kept aside at " + e.keptAside().string() + ")", start);
        }
    }

    // The web client's time limits and body size come from the settings ("web.*").
    static void ConfigureWeb() {
        eng::Runtime* rt = eng::Runtime::Current();
        rt->Service<eng::web::WebClient>().Configure(GameSettings::Current().settings());
    }

    // The device services' local answers come from the settings ("ads.*", "social.*",
    // "purchases.*", "location.*", "device.*").
    static void ConfigureServices() {
        eng::Runtime* rt = eng::Runtime::Current();
        eng::services::Services::Of(*rt).Configure(GameSettings::Current().settings());
    }

    // A data-folder file from the package: copied unless "core" says the shipped version
    // is in and the file is there.
    bool CopyShippedIfNeeded(const LocalDatabaseFile& file, bool keep) {
        const fs::path target = file.FilePath();
        std::error_code ec;
        // Both must hold: a remembered version without the file still copies, and a file without
        // the remembered version is overwritten.
        if (keep && fs::exists(target, ec)) return false;
        const fs::path package = file.PackagePath();
        eng::storage::EnsureFolder(target.parent_path());
        std::optional<std::string> bytes = eng::storage::ReadFile(package);
        // An empty package file counts as missing, so it never replaces the file in the data
        // folder.
        if (!bytes || bytes->empty())
            throw DataFileError("the app package has no data file '" + package.string() + "'");
        eng::storage::WriteFileAtomic(target, *bytes);
        return true;
    }

    // Brings both data files in from the package where needed. current is set ahead of each copy,
    // because it is read after a failure to tell which of the two files was being worked on.
    void CopyShipped(fs::path& current) {
        const auto start = Clock::now();
        std::string version;
        // Version "1" is written by StampCore only after both databases have opened, so a first
        // start that fails earlier copies the files again next time.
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

    // ---- downloads of the data files ----
    static constexpr std::uint64_t kMaxChecksumBytes = 4096;
    // NowStamp sets this bit in the stored number and IsLocalizeUpdate clears it before doing
    // arithmetic; a reader that forgets to clear it gets a time 2^62 ticks too late.
    static constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;
    static constexpr std::int64_t kDefaultLocalizeSeconds = 7200;

    static std::int64_t NowStamp() { return Util::ToTicks(Util::GameClock::UtcNow()) | kUtcBit; }

    // Saved at once, so a failure later in the start does not lose the time of a download that
    // worked.
    void WriteStamp(const char* key) {
        core->Set(key, NowStamp());
        core->Save();
        BootLog()->info("core store: {} written", key);
    }

    // Whether the texts are due: no stamp, or its interval (7200 s without one) has passed.
    bool IsLocalizeUpdate() const {
        const auto stamp = core->GetOrNull<std::int64_t>("localize_data_update_stamp");
        if (!stamp) return true;
        const std::int64_t ticks = *stamp & ~kUtcBit;
        // A stamp that gives no valid time counts as due, so a bad value cannot hold the texts
        // back for good.
        if (!Util::IsValidTicks(ticks)) return true;
        const std::int64_t now = Util::ToTicks(Util::GameClock::UtcNow());
        // Whole seconds, cut down: against the default interval 7199.9 s counts 7199 and is not
        // yet due, 7200 s is. A stamp ahead of the clock gives a negative value or 0 and is not
        // due either.
        const std::int64_t elapsed = (now - ticks) / Util::kTicksPerSecond;
        const auto interval = core->GetOrNull<std::int64_t>("localize_update_interval_sec");
        return elapsed >= (interval ? *interval : kDefaultLocalizeSeconds);
    }

    // One attempt: the checksum record, then the file against it. True only when the file
    // in place has the record's digest afterwards (already, or fetched and checked).
    static eng::Task<bool> DownloadDatabase(std::shared_ptr<Boot> self, std::string base,
                                            std::string remote, std::string local) {
        // The strings and the shared Boot are taken by value, because the task reads them after
        // its waits, when the caller's own may be gone.
        const std::string checksumUrl = base + remote + ".checksum";
        auto request = eng::web::WebRequest::Get(checksumUrl);
        request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
        request->SetRequestHeader("Pragma", "no-cache");
        // The record gets its own limit of 4096 bytes, apart from the larger cap set for the data
        // file below.
        request->SetMaxResponseBytes(kMaxChecksumBytes);
        auto operation = request->SendWebRequest();
        co_await operation;
        const int status = request->responseCode();
        // A finished request is not enough: a 404 page, for example, has to stop here rather than
        // be read as a record.
        if (request->result() != eng::web::Result::Success || status < 200 || status > 299) {
            BootLog()->warn(
                "checksum {}: {}", checksumUrl,
                request->error().empty() ? "status " + std::to_string(status) : request->error());
            co_return false;
        }
        // Stays empty when the record cannot be read, has no checksum or holds one that
        // NormalizeHash does not accept; all three end the attempt below.
        std::optional<std::string> digest;
        try {
            const auto record = BinarySerializer::DeserializeAs(request->data(), kMasterInfoClass);
            if (const std::string* checksum = record.Find("checksum"))
                digest = Network::FileDownloader::NormalizeHash(*checksum);
        } catch (const std::exception&) {
        }
        if (!digest) {
            BootLog()->warn("checksum {}: no {} record with a 32-digit checksum", checksumUrl,
                            kMasterInfoClass);
            co_return false;
        }
        auto downloader =
            std::make_shared<Network::FileDownloader>(base + remote, GetDataPath(local), *digest);
        downloader->SetMaxBytes(MaxFileBytes());
        eng::Task<> download = Network::FileDownloader::Download(downloader);
        co_await std::move(download);
        if (downloader->Failed()) co_return false;
        // Kept for the app watcher, which Main starts with it; the texts' digest is only logged.
        // It is set also when the file was already current.
        if (local == "masterdb.db") self->report->masterChecksum = *digest;
        BootLog()->info("{}: {} ({})", local,
                        downloader->Transferred() ? "downloaded and checked" : "already current",
                        *digest);
        co_return true;
    }

    // The setting downloads.maxFileBytes; the downloader's own cap when unset or not positive.
    static std::uint64_t MaxFileBytes() {
        const std::int64_t cap = GameSettings::Current().settings().GetLong(
            "downloads.maxFileBytes",
            static_cast<std::int64_t>(Network::FileDownloader::kMaxBodyBytes));
        // A negative value would turn into a huge limit in the unsigned type: -1 would become
        // 18446744073709551615.
        return cap > 0 ? static_cast<std::uint64_t>(cap) : Network::FileDownloader::kMaxBodyBytes;
    }

    // At most two attempts, a second of real time after each failed one.
    static eng::Task<bool> DownloadWithRetry(std::shared_ptr<Boot> self, std::string base,
                                             std::string remote, std::string local) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            eng::Task<bool> once = DownloadDatabase(self, base, remote, local);
            const bool ok = co_await std::move(once);
            if (ok) co_return true;
            co_await eng::DelayRealtime(1.0f);
        }
        BootLog()->warn("{}: not downloaded; the file in place stays", local);
        co_return false;
    }

    // The download half: online and with an address only; any failure is logged and the
    // start goes on with the files in place.
    static eng::Task<> DownloadDatabases(std::shared_ptr<Boot> self) {
        const auto start = Clock::now();
        const std::string base =
            GameSettings::Current().settings().GetString("downloads.dataFilesUrl", "");
        // The address is tested first, so a run without one reports that and not its network
        // state.
        if (base.empty()) {
            self->Done("downloads", "no data-file address (downloads.dataFilesUrl): none", start);
            co_return;
        }
        if (!GameUtil::IsOnline()) {
            self->Done("downloads", "offline: none", start);
            co_return;
        }
        // Held over both files; the normal end gives it back through Dispose, and Main hides an
        // indicator that is still showing after an error.
        auto lock = GameContext::NetworkLoading().Lock();
        std::string masterRemote = "masterdb.db";
        std::string localizeRemote = "localize.db";
        // The remote configuration can name other files on the server; the local names stay the
        // same, so the code that opens them needs no change.
        if (auto versions = GameContext::CloudBackend().GetRemoteConfig().GetMasterVersions()) {
            masterRemote = versions->GetMasterDbFileName();
            localizeRemote = versions->GetLocalizeDbFileName();
        }
        std::string detail;
        eng::Task<bool> master = DownloadWithRetry(self, base, masterRemote, "masterdb.db");
        if (co_await std::move(master)) {
            // Stamped also when the file was already current, since DownloadWithRetry answers true
            // for both; a failure leaves the old stamp.
            self->WriteStamp("master_data_update_stamp");
            self->report->fetchedMaster = true;
            detail += "masterdb.db current";
        } else {
            detail += "masterdb.db not fetched";
        }
        // The master data is checked at each start that gets this far, the texts only when their
        // interval has passed.
        if (self->IsLocalizeUpdate()) {
            eng::Task<bool> texts = DownloadWithRetry(self, base, localizeRemote, "localize.db");
            if (co_await std::move(texts)) {
                self->WriteStamp("localize_data_update_stamp");
                self->report->fetchedLocalize = true;
                detail += ", localize.db current";
            } else {
                detail += ", localize.db not fetched";
            }
        } else {
            detail += ", localize.db not due";
        }
        lock.Dispose();
        self->Done("downloads", detail, start);
    }

    // The asset sync: online and with an address only; its outcome and the bundle count
    // of "__LATEST" are logged, and the start goes on with what is in place on failure.
    static eng::Task<> SyncAssets(std::shared_ptr<Boot> self) {
        const auto start = Clock::now();
        const std::string base =
            GameSettings::Current().settings().GetString("downloads.assetsUrl", "");
        if (base.empty()) {
            self->report->assetSync = "no address";
            self->Done("asset sync", "no asset address (downloads.assetsUrl): none", start);
            co_return;
        }
        if (!GameUtil::IsOnline()) {
            self->report->assetSync = "offline";
            self->Done("asset sync", "offline: none", start);
            co_return;
        }
        auto sync = std::make_shared<Network::AssetSyncManager>(GetDataPath());
        // Shared with the two callbacks, so the string lives as long as they do. It is still empty
        // after the routine when neither was called, and that is taken as a failure.
        auto outcome = std::make_shared<std::string>();
        sync->OnSyncComplete.push_back([outcome] { *outcome = "complete"; });
        sync->OnSyncError.push_back([outcome](std::vector<std::shared_ptr<Network::DownloadTask>> failed) {
            *outcome = std::to_string(failed.size()) + " file(s) failed";
        });
        eng::Routine routine = sync->Sync(base, Network::AssetSyncManager::kDefaultManifestName);
        co_await std::move(routine);
        if (outcome->empty()) *outcome = "failed";
        // Read after the sync, whatever its outcome, so the count tells what is in place now; -1
        // stands for no manifest, which differs from one with 0 bundles.
        Network::AssetBundleLoader bundles(GetDataPath());
        const auto manifest = bundles.GetManifest();
        self->report->assetSync = *outcome;
        self->report->bundleCount =
            manifest ? static_cast<int>(manifest->GetAllAssetBundles().size()) : -1;
        self->Done("asset sync",
                   *outcome + (manifest ? ", " + std::to_string(self->report->bundleCount) +
                                              " bundles in __LATEST"
                                        : std::string(", no __LATEST")),
                   start);
    }

    // A data file that does not open is kept aside, the package's copy is put in its
    // place and opened. When that does not open either, the fault is not the file (the
    // password, the package): the kept file goes back as it was and the step fails.
    void OpenAfterRecovery(LocalDatabaseFile& file) {
        const fs::path target = file.FilePath();
        eng::Runtime* rt = eng::Runtime::Current();
        const fs::path kept = eng::storage::KeepAside(target, rt->clock().UtcNow());
        try {
            // false forces the copy, whatever the core store remembers.
            CopyShippedIfNeeded(file, false);
            file.Open();
        } catch (...) {
            std::error_code ec;
            // Puts the kept file back in place of the package's copy. The error code form is used
            // so that a failed rename is only logged and the first error is the one thrown on.
            fs::rename(kept, target, ec);
            if (ec)
                BootLog()->error("could not put {} back at {}: {}", kept.string(), target.string(),
                                 ec.message());
            throw;
        }
        // Reached only when the replacement opened, so the report lists no file that was put back.
        report->keptAside.push_back(kept);
        BootLog()->warn("{} did not open: kept aside at {}, the package's copy put in its place",
                        target.string(), kept.string());
    }

    void OpenDatabases() {
        const auto start = Clock::now();
        auto& master = GameContext::MasterDatabase();
        auto& texts = GameContext::LocalizeManager();
        try {
            GameContext::OpenDatabases();
        } catch (...) {
            // The master data opens first: whichever is not open is the one that failed.
            if (!master.IsLoaded()) {
                // The texts were not tried in this case, so they are opened here too, with a
                // recovery of their own.
                OpenAfterRecovery(master);
                try {
                    texts.Open();
                } catch (...) {
                    OpenAfterRecovery(texts);
                }
            } else if (!texts.IsOpen()) {
                OpenAfterRecovery(texts);
            } else {
                // Both are open, so the fault lies elsewhere and is passed on to Run.
                throw;
            }
        }
        Done("open databases",
             master.fileName() + " (" + std::to_string(CountCollections(master)) +
                 " collections, " + std::to_string(CachedRows(master)) + " rows cached), " +
                 texts.fileName() + " (" + std::to_string(CountDocuments(texts)) + " texts in " +
                 std::to_string(CountCollections(texts)) + " tables)",
             start);
    }

    // Runs after the databases are open, since the two intervals come from the master data. The
    // texts' interval is the one IsLocalizeUpdate looks up at the next start; an interval of 0
    // makes them due at once.
    void StampCore() {
        auto& master = GameContext::MasterDatabase();
        core->Set("sqlite_ver", std::string("1"));
        core->Set("master_update_interval_sec",
                  master.GetCommonInt(GameDefine::CommonValueKey::MASTER_DATA_INTERVAL, 0));
        core->Set("localize_update_interval_sec",
                  master.GetCommonInt(GameDefine::CommonValueKey::LOCALIZE_DATA_INTERVAL, 0));
        core->Save();
    }

    // Starts the game's managers and describes what they loaded. The load report tells a new
    // player from a returning one; repaired values and a save kept aside do not fail the start,
    // they are only named in the detail.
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

    // Every step that must succeed ends in the same way when it fails: failed() and co_return.
    // Nothing after it runs then, no scene change is made and the program is asked to quit.
    static eng::Task<> Main(std::shared_ptr<Boot> self) {
        const auto total = Clock::now();
        self->report->status = Status::Running;
        // Needs failure to be set. It writes the message to the report before asking for the quit,
        // so the report is complete when the program ends.
        const auto failed = [self]() {
            const StepFailure& f = *self->failure;
            self->report->status = Status::Failed;
            self->report->failure =
                "start-up failed at " + f.step + ": " + f.file.string() + ": " + f.reason;
            BootLog()->error("{}", self->report->failure);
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
            // A step that waits cannot go through Run, whose body is a plain function, so the
            // error is caught here and turned into the same StepFailure. An error that names no
            // file is reported against "settings".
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
        if (!self->Run(
                "web client", [] { return fs::path("settings"); }, [] { ConfigureWeb(); })) {
            failed();
            co_return;
        }
        if (!self->Run(
                "services", [] { return fs::path("settings"); }, [] { ConfigureServices(); })) {
            failed();
            co_return;
        }

        // Filled by CopyShipped and read by the file lambda only after a failure; both reach it by
        // reference, so it lives in this task's frame.
        fs::path current;
        if (!self->Run(
                "data folder", [&] { return current; }, [&] { self->CopyShipped(current); })) {
            failed();
            co_return;
        }
        {
            // Downloads run before the databases are opened, so that what is opened is the fetched
            // file. An error thrown here costs only the download.
            std::exception_ptr error;
            try {
                eng::Task<> downloads = DownloadDatabases(self);
                co_await std::move(downloads);
            } catch (...) {
                error = std::current_exception();
            }
            if (error) BootLog()->warn("downloads: {}; the files in place are used", Reason(error));
            if (GameContext::NetworkLoading().IsShowing()) GameContext::NetworkLoading().Hide();
        }
        {
            std::exception_ptr error;
            try {
                eng::Task<> assets = SyncAssets(self);
                co_await std::move(assets);
            } catch (...) {
                error = std::current_exception();
            }
            if (error)
                BootLog()->warn("asset sync: {}; the assets in place are used", Reason(error));
        }
        co_await eng::NextFrame();

        auto openFile = [] {
            // The master data opens first; a failure there leaves the texts unopened.
            auto& master = GameContext::MasterDatabase();
            return master.IsLoaded() ? GameContext::LocalizeManager().FilePath()
                                     : master.FilePath();
        };
        // StampCore runs only when the opening worked, as || stops at the first failure; both end
        // in the same failed().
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

        // No file is involved, so the path in a failure message is empty.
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

        // Later steps are logged and the start goes on: the player can play without them.
        try {
            const auto start = Clock::now();
            // Without a fetched or confirmed master file there is no checksum, and the watcher
            // starts with none.
            std::optional<std::string> record;
            if (!self->report->masterChecksum.empty()) record = self->report->masterChecksum;
            GoAppWatcher::Current().Init(record);
            self->Done("app watcher",
                       record ? "started with the master data's checksum " + *record
                              : std::string("started without a checksum record"),
                       start);
        } catch (const std::exception& e) {
            BootLog()->warn("app watcher: not started: {}", e.what());
        }
        {
            const auto start = Clock::now();
            try {
                GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::ADS_GAMECLEAR);
                self->Done("advertisements", "the game-clear advertisement's wait starts now",
                           start);
            } catch (const std::exception& e) {
                BootLog()->warn("advertisements: the game-clear stamp was not written: {}",
                                e.what());
            }
        }

        // Set before the scene change, so a refused change is only logged and the start still
        // counts as done.
        self->report->status = Status::Succeeded;
        BootLog()->info("start-up done ({:.1f} ms)", MillisecondsSince(total));
        const std::string next = NextSceneName();
        if (!GameContext::SceneMover().MoveSceneWithFade(next,
                                                         std::any(GameDefine::BattleMode::NORMAL)))
            BootLog()->warn("the change to {} was refused", next);
    }
};

fs::path ScEntry::GetDataPath(std::string_view fileName) {
    // An empty name gives the folder itself.
    const fs::path folder = LocalDatabaseFile::DataFolder();
    return fileName.empty() ? folder : folder / fileName;
}

namespace {
// The boot report of the run, for the executable's loop and tests.
struct EntryReports {
    // Lives with the runtime, so a new run starts without the last one's report.
    std::shared_ptr<const ScEntry::Report> latest;
};
// The scene the start-up ends in, when the run asked for another than the title.
struct EntryNextScene {
    std::string name;
};
}  // namespace

void ScEntry::SetNextSceneName(std::string name) {
    // Without a runtime the name is dropped.
    if (eng::Runtime* rt = eng::Runtime::Current())
        rt->Service<EntryNextScene>().name = std::move(name);
}

std::string ScEntry::NextSceneName() {
    eng::Runtime* rt = eng::Runtime::Current();
    const EntryNextScene* next = rt != nullptr ? rt->FindService<EntryNextScene>() : nullptr;
    // The title is the answer without a runtime, without a request and for an empty name alike.
    return next != nullptr && !next->name.empty() ? next->name : std::string(kTitleSceneName);
}

// Null before Awake has run or without a runtime; afterwards the object is the live one and
// changes while the start goes on.
std::shared_ptr<const ScEntry::Report> ScEntry::CurrentReport() {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr) return nullptr;
    const EntryReports* reports = rt->FindService<EntryReports>();
    return reports != nullptr ? reports->latest : nullptr;
}

void ScEntry::Awake() {
    // Published in Awake, ahead of Start, so that a caller can already see the status NotStarted.
    if (eng::Runtime* rt = eng::Runtime::Current()) rt->Service<EntryReports>().latest = report_;
    // The screen stays on while the game runs.
    eng::input::Screen::Current().SetSleepTimeout(eng::input::SleepTimeout::NeverSleep);
}

void ScEntry::Start() {
    // The report's status guards against a second start-up, also after a failed one.
    if (report_->status != Status::NotStarted) return;
    auto boot = std::make_shared<Boot>();
    boot->report = report_;
    // The boot moves into the task, which owns it from here on.
    task_ = Boot::Main(std::move(boot));
}

}  // namespace Brevik::Scene
