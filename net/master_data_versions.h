#pragma once
// MasterDataVersions: which data files each app version downloads, and which app versions
// are offered or forced an update (remote value "master_version"). The built-in manifest
// maps the running app version to "v1" for both files. A remote version that is not a
// plain name (IsSafeVersion) gives "v1" too. Only the "_and" target lists are
// read; the "_ios" ones are carried in the transfer form only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/fields.h"
#include "player/data_master_version_pair.h"

namespace Brevik {

class MasterDataVersions {
  public:
    struct DTO {
        std::vector<std::string> app_update_target_ios;
        std::vector<std::string> app_update_target_and;
        std::vector<std::string> force_update_target_ios;
        std::vector<std::string> force_update_target_and;
        std::vector<Data::DataMasterVersionPair> datas;
    };

    static constexpr const char* kDefaultVersion = "v1";
    static constexpr std::size_t kMaxVersionLength = 64;

    // The built-in manifest for the running app version (setting appVersion, else the
    // application's version).
    MasterDataVersions();
    explicit MasterDataVersions(const DTO& dto);

    // Only `datas` filled.
    DTO ToDto() const;
    bool IsUpdateTarget() const;
    bool IsForceUpdateTarget() const;
    std::string GetMasterDbFileName() const { return GetMasterDbFileName(RunningAppVersion()); }
    std::string GetMasterDbFileName(const std::string& appVersion) const;
    std::string GetLocalizeDbFileName() const { return GetLocalizeDbFileName(RunningAppVersion()); }
    std::string GetLocalizeDbFileName(const std::string& appVersion) const;
    const std::vector<Data::DataMasterVersionPair>& GetPairs() const { return pairs_; }

    static std::string FormatMasterDbFileName(const std::string& version);
    static std::string FormatLocalizeDbFileName(const std::string& version);
    static std::string RunningAppVersion();
    // Letters, digits, ".", "-" and "_" only, 1 to kMaxVersionLength characters: a version
    // that fails this is logged and "v1" taken in its place.
    static bool IsSafeVersion(std::string_view version);

  private:
    std::vector<Data::DataMasterVersionPair> pairs_;
    std::vector<std::string> updateTargets_;
    std::vector<std::string> forceUpdateTargets_;
};

ENG_FIELDS(MasterDataVersions::DTO, app_update_target_ios, app_update_target_and,
           force_update_target_ios, force_update_target_and, datas);

}  // namespace Brevik
