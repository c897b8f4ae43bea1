/*
 * Maps an app version to the names of its two data files and tells whether the running version is
 * listed for an update. A lookup walks the pairs in order, passes the version it finds through
 * UsableVersion and lets a Format function build the name. An app version without a pair gets the
 * default version.
 */
#include "net/master_data_versions.h"

#include <algorithm>
#include <cctype>

#include "data/game_settings.h"
#include "platform/log/log.h"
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
    // The whole text must match: "1.2" in the list does not cover "1.2.0". An object from the
    // default constructor has empty lists, so the answer is false.
    return std::find(updateTargets_.begin(), updateTargets_.end(), version) != updateTargets_.end();
}

bool MasterDataVersions::IsForceUpdateTarget() const {
    const std::string version = RunningAppVersion();
    return std::find(forceUpdateTargets_.begin(), forceUpdateTargets_.end(), version) !=
           forceUpdateTargets_.end();
}

bool MasterDataVersions::IsSafeVersion(std::string_view version) {
    if (version.empty() || version.size() > kMaxVersionLength) return false;
    // Dots pass but slashes do not, so "../v2" fails at its third character. The cast matters
    // because isalnum is undefined for negative char values.
    for (char c : version)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

namespace {

// A remote version text becomes part of an address: only a safe one is used.
const std::string& UsableVersion(const std::string& version, const char* file) {
    // Static because a reference is returned: a local string would be gone by the time the caller
    // reads it.
    static const std::string fallback = MasterDataVersions::kDefaultVersion;
    if (MasterDataVersions::IsSafeVersion(version)) return version;
    eng::log::Get("MasterDataVersions")
        ->warn("master_version: the {} version is not a plain name; {} is used", file,
               MasterDataVersions::kDefaultVersion);
    return fallback;
}

}  // namespace

std::string MasterDataVersions::GetMasterDbFileName(const std::string& appVersion) const {
    // The first pair with this app version wins, even if a later one repeats it. A master version
    // of "v7" gives "masterdb_live_v7.db".
    for (const auto& pair : pairs_)
        if (pair.app == appVersion)
            return FormatMasterDbFileName(UsableVersion(pair.master, "master-data"));
    return FormatMasterDbFileName(kDefaultVersion);
}

std::string MasterDataVersions::GetLocalizeDbFileName(const std::string& appVersion) const {
    for (const auto& pair : pairs_)
        if (pair.app == appVersion)
            return FormatLocalizeDbFileName(UsableVersion(pair.localize, "localisation"));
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
    // Checked first, since without a runtime there is no application to ask for its version.
    if (runtime == nullptr) return "0.0.0";
    const std::string& version = runtime->application().version();
    return GameSettings::Current().settings().GetString("appVersion", version);
}

}  // namespace Brevik
