#pragma once
// CloudBackend: the game's client of the cloud backend (sign-in, realtime database nodes,
// storage probe, remote configuration). It codes only against eng::cloud::Backend: by
// default the embedded local backend in "<persistent data>/cloud" (answers on its worker
// thread, posted to the frame loop), or the one given to UseBackend.
//
// Every operation answers exactly once, on the frame loop, through its call-back: before
// the backend is ready (or after its dependency check failed) at once with the failure
// value (false, null, an empty text), otherwise when the backend answers or when its time
// limit (unscaled real time) runs out, whichever comes first; a late answer is dropped.
// A write that timed out may still land. Limits: reads with the limit flag 10 s; other
// reads, writes, queries and sign-ins "cloud.limits.requestSeconds" / "signInSeconds"
// (15 s); the dependency check 5 s. Completions only store their outcome in state shared
// with the waiting routine, so a late answer touches nothing freed.
//
// Node routines run on the host (an object kept across scene loads). Two operations of
// one kind on one node run in turn (operation key: node key, "_", the reference's hash,
// "_get" / "_set" / "_getlist"); others side by side. The connection is online while a
// routine runs or a SetKeepOnline hold is taken. The network overlay shows while any
// routine that asked for it runs (a count: it hides when the last of them ends).
// Node texts are outside data: capped at "cloud.maxNodeBytes" (1 MiB) and parsed into
// their records; a text that does not fit gives the failure value and one log line naming
// the node, never its content. Keys from outside become path segments only when valid
// (a continuation code: one push key; a uid: AppUid::IsValid; other ids: one key).
// Frame-loop only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "net/backend_node.h"
#include "net/continue_code_record.h"
#include "net/pvp_user_record.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/database.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/task/task.h"
#include "player/account_link.h"
#include "player/user_data.h"
#include "pvp/pvp_profile.h"
#include "data/ranking_entry.h"

namespace eng::cloud {
class Backend;
class Functions;
}  // namespace eng::cloud

namespace Brevik {

namespace Util {
class RoutineHost;
}

class ChatMessage;
class RemoteConfigManager;
class RemoteSwitches;

class CloudBackend {
  public:
    // What a single load found: the record, no node, or no answer (failure, time-out,
    // not ready, a text that is no record).
    enum class NodeLoad { Found, None, Failed };

    using UserCallback = std::function<void(std::optional<eng::cloud::User>)>;
    using TextCallback = std::function<void(std::string)>;
    using BoolCallback = std::function<void(bool)>;
    using ChildTexts = std::map<std::string, std::string>;
    using ChildTextsCallback = std::function<void(std::shared_ptr<ChildTexts>)>;
    template <class Dto>
    using DtoMap = std::shared_ptr<std::map<std::string, Dto>>;
    using ProfileMapCallback = std::function<void(DtoMap<PvpProfile::DTO>)>;

    static constexpr double kReadLimitSeconds = 10;
    static constexpr double kReadyWaitSeconds = 5;
    static constexpr const char* kUserInfoNode = "userinfo";

    CloudBackend();
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    // Once, from the game-wide context: sets the backend up, runs the dependency check
    // (at most 5 s), fetches or applies the remote configuration. Never fails.
    eng::Task<> Initialize();
    bool IsInitialized() const { return initialized_; }
    bool IsReady() const { return ready_; }

    // Uses this backend instead of the local one (tests); before Initialize.
    void UseBackend(std::shared_ptr<eng::cloud::Backend> backend);
    // Null until Initialize (or UseBackend).
    eng::cloud::Backend* GetBackend() const { return backend_.get(); }
    eng::cloud::Functions* GetFunctions() const;

    // The component (on an object kept across scene loads) that runs the backend's routines.
    Util::RoutineHost* GetHost();
    RemoteConfigManager& GetRemoteConfig() { return *remoteConfig_; }
    // The switches applied last (replaced whole by each apply).
    std::shared_ptr<const RemoteSwitches> GetSwitches() const;
    // Whether the device's app uid is in the "fenn" / "load_as" list of "as_users" (exact).
    bool IsAsUser() const;
    bool IsLoadAsUser() const;

    // ---- sign-in ----
    // Whether the backend's authentication has a current user (false before Initialize).
    bool IsSignedIn() const;
    // Not ready: null at once. Nobody signed in: SignInAnonymously. Else the current user.
    void EnsureSignedIn(UserCallback done);
    void SignInAnonymously(UserCallback done);
    // The account of "cloud.account.email" / ".password": none set gives null at once
    // (logged); the account is created only when the sign-in says there is none.
    void SignInWithAccount(UserCallback done);

    // ---- connection ----
    void GoOnline(bool showOverlay);
    void GoOffline(bool hideOverlay);
    // A hold count: true takes a hold (the connection goes online), false gives one back;
    // with no hold and nothing running the connection goes offline.
    void SetKeepOnline(bool keep);
    bool IsOnline() const { return online_; }
    bool IsOverlayShown() const { return overlayCount_ > 0; }
    std::size_t PendingCount() const { return pending_.size(); }

    // ---- the three node routines ----
    // Invalid before readiness.
    eng::cloud::DatabaseReference GetRoot() const { return root_; }
    eng::cloud::DatabaseReference GetNode(BackendNode node) const;
    // The node's raw JSON, or an empty text (failure, no node, a value with a child
    // "error", too large, the limit when `useLimit`).
    void ReadNode(eng::cloud::DatabaseReference node, TextCallback done, bool useLimit);
    // An empty `json` deletes the node. `done` may be empty.
    void WriteNode(eng::cloud::DatabaseReference node, std::string json, BoolCallback done,
                   bool showOverlay);
    // Ordered by the child `orderBy`; starting at startAt when >= 1, else ending at endAt
    // when >= 1; the last (fromLast) or first `limit` children. Null on failure.
    void QueryChildren(eng::cloud::DatabaseReference node, ChildTextsCallback done, int limit,
                       std::string orderBy, bool fromLast, int startAt, int endAt);

    // ---- player save nodes ----
    // Writes the model's save form as a JSON object to "userinfo/<app uid>".
    void SaveUserInfo(const UserData& data, BoolCallback done);
    // The same from a save form's JSON text (an object).
    void SaveUserInfoText(std::string formText, BoolCallback done);
    // Reads "userinfo/<uid>": an object, or a text holding one (older saves); null when
    // none, failed, or the uid is no app uid.
    void LoadUserInfo(std::string uid, std::function<void(std::optional<UserData::DTO>)> done);
    void LoadAccountLink(std::string id,
                         std::function<void(std::optional<AccountLink::DTO>)> done);
    void SaveAccountLink(std::string id, BoolCallback done);
    // Returns the new code at once (empty when not ready); `done` gets it once written,
    // an empty text otherwise.
    std::string CreateContinueCode(TextCallback done);
    // Only a code of one push key (20 characters of the push alphabet) reaches the database.
    void LoadContinueCode(std::string code,
                          std::function<void(std::optional<ContinueCodeRecord::DTO>)> done);
    static bool IsContinueCode(std::string_view code);

    // ---- PVP and dungeon nodes ----
    using PvpScoreCallback = std::function<void(NodeLoad, std::optional<PvpUserRecord::DTO>)>;
    // The season root of the week (PVP_Server's RootAND when valid), else the root.
    eng::cloud::DatabaseReference GetWeekRoot(int year, int week) const;
    eng::cloud::DatabaseReference GetCurrentWeekRoot() const;
    // The Monday-based year and week of the server time now.
    static std::pair<int, int> CurrentYearWeek();
    void LoadPvpScoreOfWeek(std::string uid, int year, int week, PvpScoreCallback done);
    void LoadPvpScore(std::string uid, PvpScoreCallback done);
    void LoadPvpRankingOfWeek(int year, int week,
                              std::function<void(DtoMap<PvpUserRecord::DTO>)> done);
    void LoadPvpRanking(std::function<void(DtoMap<PvpUserRecord::DTO>)> done);
    // Failures are logged; `done` (optional) gets the write's result.
    void SavePvpScore(std::string uid, int year, int week, const PvpUserRecord::DTO& record,
                      BoolCallback done = {});
    void SavePvpProfile(std::string uid, const PvpProfile::DTO& profile, BoolCallback done = {});
    void LoadPvpRivals(int wanted, int battleRate, ProfileMapCallback done);
    void LoadPvpDefeatTargets(int wanted, int battleRate, ProfileMapCallback done, bool widen,
                              std::optional<std::vector<std::string>> excluded = std::nullopt);
    // The week's opponents; a failed query or a week without children: the default ones.
    void LoadDungeonOpponents(int week, ProfileMapCallback done);
    void LoadDungeonOpponents(ProfileMapCallback done);
    void LoadDefaultDungeonOpponents(ProfileMapCallback done);
    void LoadDungeonRanking(int year, int week, std::function<void(DtoMap<RankingEntry::DTO>)> done);
    void LoadDungeonRanking(std::function<void(DtoMap<RankingEntry::DTO>)> done);
    void SaveDungeonScore(std::string uid, int year, int week, int score, std::string name,
                          BoolCallback done = {});
    // The random trim of opponent lists (tests seed it).
    void SeedRandom(std::uint64_t seed) { random_.seed(seed); }

    // ---- chat, report and log nodes ----
    // "chat/<language>/<channel>"; none before readiness or for a bad channel name.
    std::optional<eng::cloud::DatabaseReference> GetChatChannelNode(const std::string& channel) const;
    // Appends the player's line under the server time's ticks; no overlay, no routine.
    void PostChatMessage(eng::cloud::DatabaseReference channel, std::string text);
    void SaveChatReport(const ChatMessage& line, BoolCallback done);
    void WriteLog(std::string log, std::string param1, std::string param2, BoolCallback done);
    void ProbeStorage();

  private:
    struct Outcome;
    enum class ReadKind { Single, Query };

    void Fail(const char* what) const;
    std::string OpKey(const eng::cloud::DatabaseReference& node, const char* suffix) const;
    // What the last routine to end does: the overlay count, then the connection.
    void EndRoutine(bool showedOverlay);
    void ShowOverlay();
    void HideOverlayIfDone();
    double RequestLimit() const { return requestSeconds_; }

    // Single read: (found/none/failed, raw text).
    void ReadNodeDetailed(eng::cloud::DatabaseReference node,
                          std::function<void(NodeLoad, std::string)> done, double limit);
    void QueryDetailed(eng::cloud::DatabaseReference node,
                       std::function<void(NodeLoad, std::shared_ptr<ChildTexts>)> done, int limit,
                       std::string orderBy, bool fromLast, int startAt, int endAt);

    eng::Routine ReadRoutine(eng::cloud::DatabaseReference node,
                             std::function<void(NodeLoad, std::string)> done, double limit);
    eng::Routine WriteRoutine(eng::cloud::DatabaseReference node, std::string json,
                              BoolCallback done, bool show);
    eng::Routine QueryRoutine(eng::cloud::Query query, std::string key,
                              std::function<void(NodeLoad, std::shared_ptr<ChildTexts>)> done);
    eng::Routine SignInRoutine(int kind, std::string email, std::string password,
                               UserCallback done);
    eng::Routine WaitReadyAndFetchConfig(std::shared_ptr<Outcome> check);
    eng::Routine ProbeRoutine();
    // Runs `routine` on the host; false (nothing started) without one.
    bool Start(eng::Routine routine);

    template <class Dto>
    static std::optional<Dto> ParseRecord(const std::string& text, const std::string& node);
    template <class Dto>
    void LoadRecord(eng::cloud::DatabaseReference node, bool useLimit,
                    std::function<void(NodeLoad, std::optional<Dto>)> done);
    // The week's top scores of a score node (PVP or dungeon), uids checked.
    template <class Dto>
    void LoadWeekScores(BackendNode scores, int year, int week,
                        std::function<void(DtoMap<Dto>)> done);
    template <class Dto>
    static DtoMap<Dto> ParseChildren(const ChildTexts& texts, const std::string& node,
                                     const std::string& skipKey,
                                     const std::vector<std::string>* excluded);
    void TrimAtRandom(std::map<std::string, PvpProfile::DTO>& profiles, int wanted);
    void LoadProfiles(eng::cloud::DatabaseReference node, int limit, bool fromLast, int startAt,
                      int endAt, int wanted, ProfileMapCallback done,
                      std::optional<std::vector<std::string>> excluded);
    static std::string MyUid();

    bool initialized_ = false;
    bool ready_ = false;
    eng::cloud::DatabaseReference root_;
    std::shared_ptr<eng::cloud::Backend> backend_;
    eng::Ref<Util::RoutineHost> host_;
    std::set<std::string> pending_;
    std::unique_ptr<RemoteConfigManager> remoteConfig_;
    int keepOnlineHolds_ = 0;
    bool online_ = false;
    int overlayCount_ = 0;
    bool overlayShownByUs_ = false;
    double requestSeconds_ = 15;
    double signInSeconds_ = 15;
    std::size_t maxNodeBytes_ = std::size_t{1} << 20;
    std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace Brevik
