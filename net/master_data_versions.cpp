#include "net/master_data_versions.h"

#include <algorithm>

#include "data/game_settings.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

MasterDataVersions::MasterDataVersions() {
    pairs_.emplace_back(RunningAppVersion(), kDefaultVersion, kDefaultVersion);
}

MasterDataVersions::MasterDataVersions(const DTO& dto)
    : pairs_(dto.datas),
      updateTargets_(dto.app_update_target_and),
      forceUpdateTargets_(dto.force_update_target_and) {}

MasterDataVersions::DTO MasterDataVersions::ToDto() const {
    DTO dto;
    dto.datas = pairs_;
    return dto;
}

bool MasterDataVersions::IsUpdateTarget() const {
    const std::string version = RunningAppVersion();
    return std::find(updateTargets_.begin(), updateTargets_.end(), version) != updateTargets_.end();
}

bool MasterDataVersions::IsForceUpdateTarget() const {
    const std::string version = RunningAppVersion();
    return std::find(forceUpdateTargets_.begin(), forceUpdateTargets_.end(), version) !=
           forceUpdateTargets_.end();
}

std::string MasterDataVersions::GetMasterDbFileName(const std::string& appVersion) const {
    for (const auto& pair : pairs_)
        if (pair.app == appVersion) return FormatMasterDbFileName(pair.master);
    return FormatMasterDbFileName(kDefaultVersion);
}

std::string MasterDataVersions::GetLocalizeDbFileName(const std::string& appVersion) const {
    for (const auto& pair : pairs_)
        if (pair.app == appVersion) return FormatLocalizeDbFileName(pair.localize);
    return FormatLocalizeDbFileName(kDefaultVersion);
}

std::string MasterDataVersions::FormatMasterDbFileName(const std::string& version) {
    return "masterdb_live_" + version + ".db";
}

std::string MasterDataVersions::FormatLocalizeDbFileName(const std::string& version) {
    return "localize_live_" + version + ".db";
}

std::string MasterDataVersions::RunningAppVersion() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) return "0.0.0";
    const std::string& version = runtime->application().version();
    return GameSettings::Current().settings().GetString("appVersion", version);
}

}  // namespace Brevik
