#pragma once
// AssetSyncManager: brings the files of a data folder up to date with an asset server's
// manifest ("manifest.txt": build_number, info name -> {md5, crypted_md5, byteSize},
// resourcename_bundlepath_dic). A sync reads the remote manifest (size and depth capped;
// every name must pass AssetName's check and every entry a 32-digit md5 and a decimal
// byteSize within the cap, else the whole manifest is refused), compares it with the local
// one, downloads new and changed files three at a time into a staging folder (each checked
// against its md5 and byteSize; a failed try is tried again by the queue), and only when
// every download succeeded puts them in place, deletes the files the server dropped,
// writes the manifest atomically and stores build_number as "ASSET_VER". A failed sync
// leaves the old files and manifest whole. One sync per folder at a time: a second is
// refused (isSyncFailed). Frame-loop only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/asset_manifest.h"
#include "net/download_task.h"
#include "platform/routine/routine.h"


namespace Brevik::Network {

enum class E_SYNC { ADD = 0, DEL = 1, UPDATE = 2, SAME = 3 };

class AssetSyncManager {
  public:
    static constexpr const char* kDefaultManifestName = "manifest.txt";
    static constexpr const char* kAssetVersionKey = "ASSET_VER";
    static constexpr int kConcurrent = 3;
    static constexpr const char* kStagingFolder = ".sync-staging";

    // Over GameUtil's data folder; another folder for tests and tools.
    AssetSyncManager();
    explicit AssetSyncManager(std::filesystem::path dataFolder);

    bool isManifestLoaded = false;
    bool isSyncFailed = false;
    std::vector<std::function<void(int, int)>> OnSyncProgress;
    std::vector<std::function<void()>> OnSyncComplete;
    std::vector<std::function<void(std::vector<std::shared_ptr<DownloadTask>>)>> OnSyncError;

    // The manifest's largest byteSize (downloads.maxFileBytes unless set).
    void SetMaxFileBytes(std::uint64_t bytes) { maxFileBytes_ = bytes; }
    void SetJobTimeoutMs(int ms) { jobTimeoutMs_ = ms; }

    // The caller keeps the manager alive until the routine ended.
    eng::Routine Sync(std::string base, std::string manifestName);
    eng::Routine SyncListed(std::string base, std::string manifestName,
                            std::vector<std::string> names);

    using DiffList = std::vector<std::pair<std::string, E_SYNC>>;
    DiffList Diff(const Kelvrun::Patch::Manifest* local, const Kelvrun::Patch::Manifest& remote,
                  const std::vector<std::string>* names) const;

    // Parses a manifest text; std::runtime_error naming `source` (never the content).
    Kelvrun::Patch::Manifest ParseManifest(std::string_view text, const std::string& source) const;
    // Null when missing or unreadable (logged).
    std::optional<Kelvrun::Patch::Manifest> ReadLocalManifest(const std::string& manifestName) const;
    void LoadManifest(bool force);
    void SetManifest(const Kelvrun::Patch::Manifest&) { isManifestLoaded = true; }
    std::filesystem::path GetLocalPath(const std::string& name) const;
    static std::string ComputeMd5(std::span<const std::uint8_t> bytes);

    const std::filesystem::path& dataFolder() const { return folder_; }

  private:
    static eng::Routine SyncRoutine(AssetSyncManager* self, std::string base, std::string m,
                                    std::optional<std::vector<std::string>> names);
    void Progress(int done, int total);
    void Complete();
    void Error(const std::vector<std::shared_ptr<DownloadTask>>& failed);

    std::filesystem::path folder_;
    std::uint64_t maxFileBytes_;
    int jobTimeoutMs_;
};

}  // namespace Brevik::Network
