#include "net/asset_sync_manager.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

#include "data/game_settings.h"
#include "data/prefs_store.h"
#include "foundation/util/game_util.h"
#include "foundation/util/md5_digest.h"
#include "net/asset_name.h"
#include "net/download_queue.h"
#include "platform/codec/json_limits.h"
#include "platform/crypto/hash.h"
#include "platform/log/log.h"
#include "platform/routine/waits.h"
#include "platform/storage/atomic_file.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"


namespace Brevik::Network {

namespace {

namespace fs = std::filesystem;
using Kelvrun::Patch::Info;
using Kelvrun::Patch::Manifest;

auto AssetSyncManagerLog() {
    return eng::log::Get("AssetSyncManager");
}

// Folders with a sync running (one at a time each).
std::mutex gBusyMutex;
std::set<std::string> gBusy;

class FolderClaim {
  public:
    explicit FolderClaim(const fs::path& folder) {
        std::error_code ec;
        key_ = fs::weakly_canonical(folder, ec).string();
        std::lock_guard guard(gBusyMutex);
        held_ = gBusy.insert(key_).second;
    }
    ~FolderClaim() {
        if (!held_) return;
        std::lock_guard guard(gBusyMutex);
        gBusy.erase(key_);
    }
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;
    bool held() const { return held_; }

  private:
    std::string key_;
    bool held_ = false;
};

std::uint64_t SettingMaxBytes() {
    constexpr std::int64_t kDefault = 256ll * 1024 * 1024;
    try {
        const auto v = GameSettings::Current().settings().GetLong("downloads.maxFileBytes", kDefault);
        return v > 0 ? static_cast<std::uint64_t>(v) : kDefault;
    } catch (const std::exception&) {
        return kDefault;
    }
}

int SettingTimeoutMs() {
    try {
        const double s = GameSettings::Current().settings().GetDouble("downloads.jobTimeoutSeconds", 30);
        return s > 0 && s < 3600 ? static_cast<int>(s * 1000) : DownloadQueue::kJobTimeoutMs;
    } catch (const std::exception&) {
        return DownloadQueue::kJobTimeoutMs;
    }
}

// The file's bytes, refused past `cap`.
std::string ReadCapped(const fs::path& path, std::size_t cap) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::string bytes;
    bytes.resize(cap + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > cap) throw std::runtime_error(path.string() + ": larger than the cap");
    return bytes;
}

std::string JoinUrl(const std::string& base, const std::string& name) {
    if (!base.empty() && base.back() == '/') return base + name;
    return base + "/" + name;
}

// What a diff asks for: names to drop and files to fetch into the staging folder. No switch
// here: clang 14 runs the destructor of a case's temporaries (the logger of
// `AssetSyncManagerLog()->...`) at the switch's end, past their lifetime; in the sync routine's
// frame that destroyed a shared_ptr that was never built.
struct SyncPlan {
    std::vector<std::string> dropped;
    std::vector<std::shared_ptr<DownloadTask>> tasks;
};

SyncPlan PlanSync(const AssetSyncManager::DiffList& diff, const Manifest& remote,
                  const std::string& base, const fs::path& staging) {
    SyncPlan plan;
    const auto log = AssetSyncManagerLog();
    for (const auto& [name, kind] : diff) {
        if (kind == E_SYNC::DEL) {
            log->debug("DEL : {}", name);
            plan.dropped.push_back(name);
        } else if (kind == E_SYNC::ADD || kind == E_SYNC::UPDATE) {
            log->debug("{} : {}", kind == E_SYNC::ADD ? "ADD" : "UPDATE", name);
            const Info* entry = remote.Find(name);
            auto task = std::make_shared<DownloadTask>(JoinUrl(base, name), (staging / name).string(), name);
            task->SetExpectedMd5(entry->md5);
            task->SetExpectedSize(std::stoull(entry->byteSize));
            plan.tasks.push_back(std::move(task));
        }
    }
    return plan;
}

}  // namespace

AssetSyncManager::AssetSyncManager() : AssetSyncManager(GameUtil::GetDataPath()) {}

AssetSyncManager::AssetSyncManager(fs::path dataFolder)
    : folder_(std::move(dataFolder)), maxFileBytes_(SettingMaxBytes()), jobTimeoutMs_(SettingTimeoutMs()) {}

fs::path AssetSyncManager::GetLocalPath(const std::string& name) const {
    return folder_ / name;
}

std::string AssetSyncManager::ComputeMd5(std::span<const std::uint8_t> bytes) {
    return eng::crypto::Md5Hex(bytes);
}

Manifest AssetSyncManager::ParseManifest(std::string_view text, const std::string& source) const {
    return Kelvrun::Patch::ParseAssetManifest(text, source, maxFileBytes_);
}

std::optional<Manifest> AssetSyncManager::ReadLocalManifest(const std::string& manifestName) const {
    const auto path = AssetName::Join(folder_, manifestName);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
    try {
        const std::string text = ReadCapped(*path, Kelvrun::Patch::kMaxManifestBytes);
        return ParseManifest(text, path->string());
    } catch (const std::exception& e) {
        AssetSyncManagerLog()->error("{}", e.what());
        return std::nullopt;
    }
}

void AssetSyncManager::LoadManifest(bool force) {
    if (isManifestLoaded && !force) return;
    (void)ReadLocalManifest(kDefaultManifestName);
    isManifestLoaded = true;
}

AssetSyncManager::DiffList AssetSyncManager::Diff(const Manifest* local, const Manifest& remote,
                                                  const std::vector<std::string>* names) const {
    DiffList diff;
    auto listed = [&](const std::string& n) {
        return !names || std::find(names->begin(), names->end(), n) != names->end();
    };
    if (!local) {
        for (const auto& [n, entry] : remote.info)
            if (listed(n)) diff.emplace_back(n, E_SYNC::ADD);
        return diff;
    }
    for (const auto& [n, entry] : local->info)
        if (!remote.Find(n)) diff.emplace_back(n, E_SYNC::DEL);
    for (const auto& [n, entry] : remote.info) {
        if (!listed(n)) continue;
        const Info* mine = local->Find(n);
        std::error_code ec;
        if (!mine || !fs::is_regular_file(GetLocalPath(n), ec))
            diff.emplace_back(n, E_SYNC::ADD);
        else if (mine->md5 != entry.md5)
            diff.emplace_back(n, E_SYNC::UPDATE);
        else
            diff.emplace_back(n, E_SYNC::SAME);
    }
    return diff;
}

void AssetSyncManager::Progress(int done, int total) {
    for (auto& f : OnSyncProgress) if (f) f(done, total);
}
void AssetSyncManager::Complete() {
    for (auto& f : OnSyncComplete) if (f) f();
}
void AssetSyncManager::Error(const std::vector<std::shared_ptr<DownloadTask>>& failed) {
    for (auto& f : OnSyncError) if (f) f(failed);
}

eng::Routine AssetSyncManager::Sync(std::string base, std::string manifestName) {
    return SyncRoutine(this, std::move(base), std::move(manifestName), std::nullopt);
}

eng::Routine AssetSyncManager::SyncListed(std::string base, std::string manifestName,
                                          std::vector<std::string> names) {
    names.emplace_back("__LATEST");
    return SyncRoutine(this, std::move(base), std::move(manifestName), std::move(names));
}

eng::Routine AssetSyncManager::SyncRoutine(AssetSyncManager* self, std::string base, std::string m,
                                           std::optional<std::vector<std::string>> names) {
    self->isSyncFailed = false;
    FolderClaim claim(self->folder_);
    if (!claim.held()) {
        AssetSyncManagerLog()->error("sync of {}: another sync of this folder runs; refused",
                                     self->folder_.string());
        self->isSyncFailed = true;
        co_return;
    }
    const auto localManifestPath = AssetName::Join(self->folder_, m);
    if (!localManifestPath) {
        AssetSyncManagerLog()->error("sync: the manifest name is not a plain relative name");
        self->isSyncFailed = true;
        co_return;
    }
    const std::string url = JoinUrl(base, m);
    AssetSyncManagerLog()->debug("sync manifest : {}", url);
    auto request = eng::web::WebRequest::Get(url);
    request->SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request->SetRequestHeader("Pragma", "no-cache");
    request->SetMaxResponseBytes(Kelvrun::Patch::kMaxManifestBytes);
    request->SetTimeout(self->jobTimeoutMs_ / 1000.0);
    auto operation = request->SendWebRequest();
    co_await operation;
    const int status = request->responseCode();
    if (request->result() != eng::web::Result::Success || status < 200 || status > 299) {
        AssetSyncManagerLog()->error(
            "sync manifest {}: {}", url,
            request->error().empty() ? "status " + std::to_string(status) : request->error());
        self->isSyncFailed = true;
        co_return;
    }
    std::string text = request->text();
    {
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }
    Manifest remote;
    try {
        remote = self->ParseManifest(text, url);
    } catch (const std::exception& e) {
        AssetSyncManagerLog()->error("{}", e.what());
        AssetSyncManagerLog()->critical("sync refused: the remote manifest is unusable");
        self->isSyncFailed = true;
        co_return;
    }
    const auto local = self->ReadLocalManifest(m);
    const auto diff = self->Diff(local ? &*local : nullptr, remote, names ? &*names : nullptr);
    AssetSyncManagerLog()->debug("diff_dic.Count : {}", diff.size());
    const bool allSame = std::all_of(diff.begin(), diff.end(),
                                     [](const auto& d) { return d.second == E_SYNC::SAME; });
    if (allSame) {
        if (!diff.empty()) AssetSyncManagerLog()->debug("diff_dic has all E_SYNC.SAME");
        self->isManifestLoaded = true;
        self->Progress(1, 1);
        self->Complete();
        co_return;
    }
    // New and changed files land in a staging folder first; nothing in place changes
    // until every one of them arrived whole.
    const fs::path staging = self->folder_ / kStagingFolder;
    std::error_code ec;
    fs::remove_all(staging, ec);
    const SyncPlan plan = PlanSync(diff, remote, base, staging);
    auto queue = std::make_shared<DownloadQueue>(kConcurrent, self->jobTimeoutMs_, self->maxFileBytes_);
    queue->Run(plan.tasks);
    while (true) {
        const bool done = queue->IsDone();
        self->Progress(queue->DoneCount(), queue->TotalCount());
        if (done) break;
        co_await eng::NextFrame();
    }
    const auto failed = queue->GetFailed();
    if (!failed.empty()) {
        fs::remove_all(staging, ec);
        self->Error(failed);
        co_return;
    }
    // Every file arrived: put each in place, drop what the server dropped, then the manifest.
    for (const auto& task : plan.tasks) {
        const fs::path target = self->GetLocalPath(task->GetName());
        fs::create_directories(target.parent_path(), ec);
        fs::rename(task->GetPath(), target, ec);
        if (ec) {
            AssetSyncManagerLog()->error("sync: cannot put {} in place: {}", task->GetName(),
                                         ec.message());
            fs::remove_all(staging, ec);
            task->SetState(DownloadState::Failed);
            self->Error({task});
            co_return;
        }
    }
    for (const auto& name : plan.dropped) {
        if (auto path = AssetName::Join(self->folder_, name)) fs::remove(*path, ec);
    }
    fs::remove_all(staging, ec);
    try {
        eng::storage::WriteFileAtomic(*localManifestPath, text);
    } catch (const std::exception& e) {
        AssetSyncManagerLog()->error("sync: the local manifest could not be written: {}", e.what());
        self->Error({});
        co_return;
    }
    self->isManifestLoaded = true;
    self->Complete();
    PrefsStore().SetString(kAssetVersionKey, remote.build_number);
}

}  // namespace Brevik::Network
