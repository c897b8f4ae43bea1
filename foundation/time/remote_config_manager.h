#pragma once
// RemoteConfigManager: the operators' remote values read into typed objects: the gift
// list ("gift"), the coupon, chat and league bars ("coupon_stop", "chat_stop",
// "black_league"), the feature switches ("open_close"), the data-file manifest
// ("master_version") and the special accounts ("as_users").
// - Fetches at most once per REMOTE_CONFIG_FETCH interval; the cooldown is stamped only
//   after a successful fetch, so a failed one may be retried at once. The backend answers
//   a fetch within 15 minutes of the last from its cache.
// - A value that is not valid JSON for its key (or has a member of the wrong type, or is
//   past the size and depth bounds) leaves that key's previous object (its empty object
//   at Init); the key and the reason are logged and the other keys still apply.
// - Backend completions may arrive on another thread: they are posted to the frame loop,
//   so fetchDone and the objects change only there. Each object is replaced whole; a
//   reader holding the earlier shared_ptr keeps the earlier values.
#include <functional>
#include <memory>
#include <string>

#include "platform/rx/subject.h"

namespace eng::cloud {
class RemoteConfig;
}

namespace Brevik {

namespace Util {
class RoutineHost;
}

class BlackList;
class BlackListSet;
class BlackLeagueList;
class LeagueListInfo;
class MasterDataVersions;
class RemoteGiftList;
class RemoteSwitches;

class RemoteConfigManager {
  public:
    using GiftListPtr = std::shared_ptr<const RemoteGiftList>;

    static constexpr int kCacheExpirationSeconds = 15 * 60;

    // Where the backend's remote configuration and its host component are (null while
    // the backend is not set up).
    RemoteConfigManager(std::function<eng::cloud::RemoteConfig*()> remoteConfig,
                        std::function<Util::RoutineHost*()> host);
    ~RemoteConfigManager();
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

    // Hands the built-in manifest to the backend as the default of "master_version", then
    // applies what the backend holds.
    void Init();
    void ApplyValues();
    // Fetches when REMOTE_CONFIG_FETCH is ready and the device is online; otherwise applies
    // the held values and sets fetchDone.
    void FetchIfDue();
    // A forced fetch; after it succeeds the gift list is published once per waiting call.
    void Fetch();

    std::string GetString(const std::string& key) const;
    long long GetInt(const std::string& key) const;
    double GetFloat(const std::string& key) const;

    GiftListPtr GetGiftList() const { return giftList_; }
    std::shared_ptr<const BlackList> GetCouponStopList() const { return couponStopList_; }
    std::shared_ptr<const BlackListSet> GetChatStopList() const { return chatStopList_; }
    std::shared_ptr<const BlackLeagueList> GetBlackLeagueList() const { return blackLeagueList_; }
    std::shared_ptr<const RemoteSwitches> GetSwitches() const { return switches_; }
    std::shared_ptr<const MasterDataVersions> GetMasterVersions() const { return masterVersions_; }
    std::shared_ptr<const LeagueListInfo> GetAsUsers() const { return asUsers_; }
    bool IsFetchDone() const { return fetchDone_; }
    eng::rx::Subject<GiftListPtr>& GetGiftListStream() { return giftListStream_; }

    void SetGiftList(GiftListPtr list) { giftList_ = std::move(list); }
    void SetSwitches(std::shared_ptr<const RemoteSwitches> switches) {
        switches_ = std::move(switches);
    }
    void SetFetchDone(bool done) { fetchDone_ = done; }

  private:
    struct Life;
    void StartFetch();
    void OnFetched(bool success, const std::string& failure);
    template <class T, class Empty>
    void ApplyKey(const char* key, std::shared_ptr<const T>& field, Empty empty);

    std::function<eng::cloud::RemoteConfig*()> remoteConfig_;
    std::function<Util::RoutineHost*()> host_;
    GiftListPtr giftList_;
    std::shared_ptr<const BlackList> couponStopList_;
    std::shared_ptr<const BlackListSet> chatStopList_;
    std::shared_ptr<const BlackLeagueList> blackLeagueList_;
    std::shared_ptr<const RemoteSwitches> switches_;
    std::shared_ptr<const MasterDataVersions> masterVersions_;
    std::shared_ptr<const LeagueListInfo> asUsers_;
    bool fetchDone_ = false;
    eng::rx::Subject<GiftListPtr> giftListStream_;
    std::shared_ptr<Life> life_;
};

}  // namespace Brevik
