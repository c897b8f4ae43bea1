/*
 * Runs sign-ins and node reads, writes and queries against a cloud backend as frame-loop routines
 * that answer through call-backs. A public call checks readiness and its arguments, then gives a
 * routine to Start, or answers with the failure value at once. The node routines wait for their
 * operation key in pending_, go online, give the backend a completion that fills a shared Outcome,
 * and poll it once per frame. They release key, connection and overlay before they answer.
 * pending_ and keepOnlineHolds_ decide when the connection may close, overlayCount_ when the
 * overlay hides. Initialize has to come first, because ready_ and root_ are set only when its
 * dependency check succeeds.
 */
#include "net/cloud_backend.h"

#include <exception>
#include <mutex>
#include <utility>

#include "app/app_uid.h"
#include "app/network_loading_indicator.h"
#include "app/routine_host.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "foundation/time/remote_config_manager.h"
#include "foundation/util/log_channels.h"
#include "net/node_log_name.h"
#include "net/remote_switches.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/frame_loop_executor.h"
#include "platform/cloud/local_backend.h"
#include "platform/cloud/local_backend_settings.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "player/league_list_info.h"

namespace Brevik {

namespace {

constexpr const char* kHostName = "CloudBackend";

// Unscaled time keeps the limits running while the game's time scale is zero. Without a runtime a
// frame counts as 0 s, so no limit advances.
double UnscaledFrame() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? runtime->time().unscaledDeltaTime() : 0.0;
}

// A caller's call-back that throws must not leave the client's books half-kept.
template <class F, class... A>
void Answer(const F& done, A&&... args) {
    // An empty call-back is allowed and simply gets no answer.
    if (!done) return;
    try {
        done(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        CloudBackendLog()->error("a call-back failed: {}", e.what());
    }
}

}  // namespace

// What a backend completion hands the routine that waits for it. Completions may come on
// another thread: they only store here; the routine polls once per frame. Once the
// routine has given up (time limit), later answers are dropped.
struct CloudBackend::Outcome {
    // Guards the fields below while a completion may still write them. Once `done` is set, Settle
    // changes nothing more, so the routines read error, snapshot and user without the lock after
    // IsDone returned true.
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    eng::cloud::Error error;
    eng::cloud::DataSnapshot snapshot;
    std::optional<eng::cloud::User> user;

    bool IsDone() {
        std::lock_guard lock(mutex);
        return done;
    }
    void Abandon() {
        std::lock_guard lock(mutex);
        abandoned = true;
    }
    // One frame of waiting: adds the frame to `elapsed`; past `limit` with no answer, gives
    // up (later answers are dropped) and says so.
    bool GiveUpAfter(double& elapsed, double frame, double limit) {
        elapsed += frame;
        // The limit has to be exceeded, not just reached, and an answer that has arrived by then
        // still counts. With a limit of 10 and frames of 0.5 s, the 20th frame gives 10.0 and
        // waits on; the 21st gives up.
        if (elapsed > limit && !IsDone()) {
            Abandon();
            return true;
        }
        return false;
    }
    template <class F>
    void Settle(F&& fill) {
        // The first answer wins: a second one, or one after Abandon, returns here. `done` is set
        // after `fill` under the same lock, so a poll that sees it also sees the complete result.
        std::lock_guard lock(mutex);
        if (done || abandoned) return;
        fill(*this);
        done = true;
    }
};

const char* BackendNodeName(BackendNode node) {
    switch (node) {
        case BackendNode::userinfo:
            return "userinfo";
        case BackendNode::pvp_score:
            return "pvp_score";
        case BackendNode::pvp_user:
            return "pvp_user";
        case BackendNode::data_continue:
            return "data_continue";
        case BackendNode::gamecenter_key:
            return "gamecenter_key";
        case BackendNode::log:
            return "log";
        case BackendNode::dungeon_data:
            return "dungeon_data";
        case BackendNode::dungeon_score:
            return "dungeon_score";
        case BackendNode::chat:
            return "chat";
        case BackendNode::chat_report:
            return "chat_report";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new node lacks its name.
    return "";
}

// The configuration manager gets functions instead of pointers, because neither backend nor host
// exists yet. Each call reads backend_ anew and so finds the one that UseBackend or Initialize put
// there later. Both capture `this`, which is why the class must not be copied or moved.
CloudBackend::CloudBackend()
    : remoteConfig_(std::make_unique<RemoteConfigManager>(
          [this]() -> eng::cloud::RemoteConfig* {
              return backend_ ? &backend_->RemoteConfig() : nullptr;
          },
          [this] { return GetHost(); })) {}

CloudBackend::~CloudBackend() {
    // Routines still waiting on the host must not resume into a client that is gone.
    if (Util::RoutineHost* host = host_.get()) host->StopAllCoroutines();
}

eng::Task<> CloudBackend::Initialize() {
    if (initialized_) {
        CloudBackendLog()->warn("the backend is initialised once");
        co_return;
    }
    // Set before any work, so a start that fails is not tried again by a second call.
    initialized_ = true;
    eng::Runtime* runtime = eng::Runtime::Current();
    try {
        const auto& settings = GameSettings::Current().settings();
        requestSeconds_ = settings.GetDouble("cloud.limits.requestSeconds", 15);
        signInSeconds_ = settings.GetDouble("cloud.limits.signInSeconds", 15);
        const auto bytes = settings.GetLong("cloud.maxNodeBytes", std::int64_t{1} << 20);
        // A value outside 1 byte to 64 MiB leaves the member's default of 1 MiB in place.
        if (bytes > 0 && bytes <= (std::int64_t{64} << 20))
            maxNodeBytes_ = static_cast<std::size_t>(bytes);
        else
            CloudBackendLog()->error("cloud.maxNodeBytes out of range; 1 MiB is used");
        // Written as a negated range so that a NaN fails it too. 300 is kept; 0, a negative value
        // or 301 becomes 15.
        if (!(requestSeconds_ > 0 && requestSeconds_ <= 300)) requestSeconds_ = 15;
        if (!(signInSeconds_ > 0 && signInSeconds_ <= 300)) signInSeconds_ = 15;
        // A backend given to UseBackend is kept; the local one is built only when there is none.
        if (!backend_ && runtime) {
            eng::cloud::LocalBackendOptions options =
                eng::cloud::LocalBackendOptionsFromSettings(settings);
            options.executor = eng::cloud::FrameLoopExecutor(*runtime);
            // The two functions below keep this raw pointer, so they may be called only while the
            // runtime lives.
            const eng::Clock* clock = &runtime->clock();
            options.utcNow = [clock] { return clock->UtcNow(); };
            options.monotonicSeconds = [clock] { return clock->Monotonic(); };
            // The player's nodes are keyed by the app uid: signing in here proves that key.
            if (options.deviceId.empty()) {
                // Caught here and not by the outer handler, so that a missing uid costs only the
                // device id and the backend is still built.
                try {
                    options.deviceId = AppUid::Get();
                } catch (const std::exception& e) {
                    CloudBackendLog()->error("the backend starts without the app uid: {}",
                                             e.what());
                }
            }
            backend_ = std::make_shared<eng::cloud::LocalBackend>(
                runtime->application().persistentDataPath() / "cloud", std::move(options));
        }
    } catch (const std::exception& e) {
        // Execution goes on below: a backend from UseBackend is still checked, with whatever
        // limits were read so far or their defaults. Without any backend the function ends there
        // with ready_ false.
        CloudBackendLog()->error("the cloud backend cannot start: {}; the game runs offline",
                                 e.what());
    }
    Util::RoutineHost* host = GetHost();
    ready_ = false;
    if (!backend_ || !host) co_return;
    // Taken here and given back by GoOffline(true) at the end of WaitReadyAndFetchConfig. An exit
    // from that routine that skips the call would leave the overlay up.
    ++overlayCount_;
    ShowOverlay();
    auto check = std::make_shared<Outcome>();
    backend_->CheckDependencies([check](const eng::cloud::Error& error) {
        check->Settle([&](Outcome& o) { o.error = error; });
    });
    eng::Coroutine wait = host->StartCoroutine(WaitReadyAndFetchConfig(check));
    // Initialize completes only when the waiting routine has ended, so its caller finds ready_
    // decided.
    co_await wait;
}

eng::Routine CloudBackend::WaitReadyAndFetchConfig(std::shared_ptr<Outcome> check) {
    double elapsed = 0;
    while (true) {
        // The answer is tested before the time, so one that came during the last frame is still
        // used.
        if (check->IsDone()) {
            if (check->error.ok()) {
                ready_ = true;
                // root_ becomes valid only here; GetNode and GetRoot depend on it.
                root_ = backend_->Database().GetRootReference();
                CloudBackendLog()->info("the cloud backend is ready");
            } else {
                CloudBackendLog()->warn(
                    "the cloud backend is not available ({}); the game runs offline",
                    eng::cloud::ErrorCodeName(check->error.code()));
            }
            break;
        }
        if (elapsed >= kReadyWaitSeconds) {
            check->Abandon();
            CloudBackendLog()->warn(
                "the cloud backend's check got no answer within {} s; the game runs "
                "offline",
                kReadyWaitSeconds);
            break;
        }
        co_await eng::NextFrame();
        elapsed += UnscaledFrame();
    }
    // Reached after success, failure and time-out alike, so the remote configuration gets its turn
    // in an offline game too.
    remoteConfig_->FetchIfDue();
    // Closes the connection unless a hold or a pending operation needs it, and returns the overlay
    // count that Initialize took.
    GoOffline(true);
}

void CloudBackend::UseBackend(std::shared_ptr<eng::cloud::Backend> backend) {
    // Neither ready_ nor root_ is reset here, so a swap after Initialize would leave root_
    // belonging to the earlier backend.
    backend_ = std::move(backend);
}

eng::cloud::Functions* CloudBackend::GetFunctions() const {
    return backend_ ? &backend_->Functions() : nullptr;
}

// Creates the host on first use and again if host_ no longer yields one. Returns null without a
// runtime; Start then reports false and the callers answer with their failure value.
Util::RoutineHost* CloudBackend::GetHost() {
    if (Util::RoutineHost* host = host_.get()) return host;
    if (eng::Runtime::Current() == nullptr) return nullptr;
    eng::GameObject* go = eng::GameObject::Create(kHostName);
    // Without this a scene load would destroy the host, and the routines waiting on it would never
    // answer.
    eng::Object::DontDestroyOnLoad(go);
    Util::RoutineHost* host = go->AddComponent<Util::RoutineHost>();
    host_ = eng::Ref<Util::RoutineHost>(host);
    return host;
}

bool CloudBackend::Start(eng::Routine routine) {
    Util::RoutineHost* host = GetHost();
    if (!host) return false;
    host->StartCoroutine(std::move(routine));
    return true;
}

std::shared_ptr<const RemoteSwitches> CloudBackend::GetSwitches() const {
    return remoteConfig_->GetSwitches();
}

// Turns a missing uid into an empty text, which InList matches with nothing, so such a device is
// in neither list.
std::string CloudBackend::MyUid() {
    try {
        return AppUid::Get();
    } catch (const std::exception& e) {
        CloudBackendLog()->error("no app uid: {}", e.what());
        return {};
    }
}

namespace {
bool InList(const std::vector<std::string>& list, const std::string& uid) {
    if (uid.empty()) return false;
    for (const auto& entry : list)
        if (entry == uid) return true;
    return false;
}
}  // namespace

// False as well while the configuration manager has no user lists to give.
bool CloudBackend::IsAsUser() const {
    const auto users = remoteConfig_->GetAsUsers();
    return users && InList(users->GetUserList(), MyUid());
}

bool CloudBackend::IsLoadAsUser() const {
    const auto users = remoteConfig_->GetAsUsers();
    return users && InList(users->GetLoadList(), MyUid());
}

// ---- overlay and connection ------------------------------------------------------------

void CloudBackend::ShowOverlay() {
    try {
        GameContext::NetworkLoading().Show();
        // Set only after Show returned, so an overlay that failed to appear is not hidden later.
        overlayShownByUs_ = true;
    } catch (const std::exception& e) {
        // The overlay is a nicety: a run without its template still talks to the backend.
        CloudBackendLog()->warn("network overlay: {}", e.what());
    }
}

void CloudBackend::HideOverlayIfDone() {
    // Hides only when the count is back at zero and this client showed the overlay, so one raised
    // by other code alone stays.
    if (overlayCount_ > 0 || !overlayShownByUs_) return;
    overlayShownByUs_ = false;
    try {
        auto& overlay = GameContext::NetworkLoading();
        // Other code may have hidden the shared overlay in the meantime.
        if (overlay.IsShowing()) overlay.Hide();
    } catch (const std::exception& e) {
        CloudBackendLog()->warn("network overlay: {}", e.what());
    }
}

// Each call with true adds one to overlayCount_ and needs one GoOffline(true) in return. Two
// overlapping reads raise it to 2, and the overlay stays until the second ends.
void CloudBackend::GoOnline(bool showOverlay) {
    if (showOverlay) {
        ++overlayCount_;
        ShowOverlay();
    }
    if (!online_ && backend_) {
        backend_->Database().GoOnline();
        online_ = true;
    }
}

void CloudBackend::GoOffline(bool hideOverlay) {
    // A request, not an order: with a hold taken or an operation pending the connection stays up,
    // while the overlay count below is still given back.
    if (keepOnlineHolds_ == 0 && pending_.empty() && backend_) {
        backend_->Database().GoOffline();
        online_ = false;
    }
    if (hideOverlay && overlayCount_ > 0) {
        --overlayCount_;
        HideOverlayIfDone();
    }
}

void CloudBackend::SetKeepOnline(bool keep) {
    if (keep) {
        ++keepOnlineHolds_;
        GoOnline(false);
    } else if (keepOnlineHolds_ > 0) {
        --keepOnlineHolds_;
        if (keepOnlineHolds_ == 0 && pending_.empty()) GoOffline(false);
    }
}

// Call this after the routine has erased its own key from pending_. Otherwise GoOffline finds that
// key and leaves the connection open with nothing running.
void CloudBackend::EndRoutine(bool showedOverlay) {
    GoOffline(showedOverlay);
}

// The suffix gives a read and a write of one node different keys, so they do not wait for each
// other.
std::string CloudBackend::OpKey(const eng::cloud::DatabaseReference& node,
                                const char* suffix) const {
    return node.key() + "_" + std::to_string(node.hash()) + suffix;
}

eng::cloud::DatabaseReference CloudBackend::GetNode(BackendNode node) const {
    return root_.Child(BackendNodeName(node));
}

// ---- the node routines -----------------------------------------------------------------

void CloudBackend::ReadNode(eng::cloud::DatabaseReference node, TextCallback done,
                            bool useLimit) {
    // The NodeLoad is dropped here: a missing node and a failed read both reach the caller as an
    // empty text. Use ReadNodeDetailed where the difference matters.
    ReadNodeDetailed(
        std::move(node),
        [done = std::move(done)](NodeLoad, std::string text) { Answer(done, std::move(text)); },
        useLimit ? kReadLimitSeconds : requestSeconds_);
}

void CloudBackend::ReadNodeDetailed(eng::cloud::DatabaseReference node,
                                    std::function<void(NodeLoad, std::string)> done,
                                    double limit) {
    // `done` goes into the routine as a copy, so the original can still answer when Start refuses.
    if (!ready_ || !node.valid() || !Start(ReadRoutine(node, done, limit)))
        Answer(done, NodeLoad::Failed, std::string());
}

eng::Routine CloudBackend::ReadRoutine(eng::cloud::DatabaseReference node,
                                       std::function<void(NodeLoad, std::string)> done,
                                       double limit) {
    const std::string key = OpKey(node, "_get");
    while (pending_.count(key)) co_await eng::NextFrame();
    // No suspension lies between the test above and this insert, so on the single frame loop two
    // routines cannot both take the key.
    pending_.insert(key);
    auto outcome = std::make_shared<Outcome>();
    GoOnline(true);
    // The completion owns a share of the outcome and nothing else of this routine, so it can
    // arrive after the routine has ended.
    node.GetValue([outcome](const eng::cloud::Result<eng::cloud::DataSnapshot>& r) {
        outcome->Settle([&](Outcome& o) {
            o.error = r.error;
            o.snapshot = r.value;
        });
    });
    // Counting starts only now. Time spent waiting for the key is not part of the limit, so a
    // queued read can take longer in total than `limit`.
    double elapsed = 0;
    bool timedOut = false;
    while (!outcome->IsDone()) {
        co_await eng::NextFrame();
        if (outcome->GiveUpAfter(elapsed, UnscaledFrame(), limit)) {
            timedOut = true;
            break;
        }
    }
    // Released before the extra frame, unlike in WriteRoutine and QueryRoutine, so a queued read
    // of this node may start while this one still shows its overlay.
    pending_.erase(key);
    if (!timedOut) co_await eng::NextFrame();
    // Comes before every answer below, so a call-back that starts another operation finds this
    // one's connection use and overlay count already returned.
    EndRoutine(true);
    if (timedOut) {
        CloudBackendLog()->warn("read of '{}' got no answer within {} s",
                                NodeLogName(node.ToString()), limit);
        Answer(done, NodeLoad::Failed, std::string());
        co_return;
    }
    if (!outcome->error.ok()) {
        CloudBackendLog()->warn("read of '{}' failed: {}", NodeLogName(node.ToString()),
                                eng::cloud::ErrorCodeName(outcome->error.code()));
        Answer(done, NodeLoad::Failed, std::string());
        co_return;
    }
    const eng::cloud::DataSnapshot& snap = outcome->snapshot;
    // No node is a proper answer, None, and not a failure; callers can tell a new player from an
    // outage by it.
    if (!snap.exists()) {
        Answer(done, NodeLoad::None, std::string());
        co_return;
    }
    // An object with a child "error" counts as a failed read, although the backend reported
    // success.
    if (snap.HasChild("error") && snap.value().is_object()) {
        CloudBackendLog()->warn("'{}' holds an error value", NodeLogName(node.ToString()));
        Answer(done, NodeLoad::Failed, std::string());
        co_return;
    }
    std::string text = snap.GetRawJsonValue();
    // A text of exactly maxNodeBytes_ passes. A larger one is refused whole, since cut JSON could
    // not be parsed.
    if (text.size() > maxNodeBytes_) {
        CloudBackendLog()->error("'{}' is larger than {} bytes; not read",
                                 NodeLogName(node.ToString()), maxNodeBytes_);
        Answer(done, NodeLoad::Failed, std::string());
        co_return;
    }
    Answer(done, NodeLoad::Found, std::move(text));
}

void CloudBackend::WriteNode(eng::cloud::DatabaseReference node, std::string json,
                             BoolCallback done, bool showOverlay) {
    // The order matters: the size is tested before `json` is moved into the routine. Any refusal
    // ends in the single answer below.
    if (!ready_ || !node.valid() || json.size() > maxNodeBytes_ ||
        !Start(WriteRoutine(node, std::move(json), done, showOverlay))) {
        // Silent when not ready, so an offline game does not log an error for each save it tries.
        if (ready_)
            CloudBackendLog()->error("write of '{}' refused before it was sent",
                                     NodeLogName(node.ToString()));
        Answer(done, false);
    }
}

eng::Routine CloudBackend::WriteRoutine(eng::cloud::DatabaseReference node, std::string json,
                                        BoolCallback done, bool show) {
    const std::string key = OpKey(node, "_set");
    while (pending_.count(key)) co_await eng::NextFrame();
    GoOnline(show);
    // GoOnline ran just before without a suspension between, so no other routine can close the
    // connection before the key is in place.
    pending_.insert(key);
    auto outcome = std::make_shared<Outcome>();
    auto complete = [outcome](const eng::cloud::Error& error) {
        outcome->Settle([&](Outcome& o) { o.error = error; });
    };
    // An empty text means deletion and is sent as a null value, because it is not valid JSON.
    if (json.empty())
        node.SetValue(nullptr, complete);
    else
        node.SetRawJsonValue(json, complete);
    double elapsed = 0;
    bool timedOut = false;
    while (!outcome->IsDone()) {
        co_await eng::NextFrame();
        if (outcome->GiveUpAfter(elapsed, UnscaledFrame(), requestSeconds_)) {
            timedOut = true;
            break;
        }
    }
    const bool ok = !timedOut && outcome->error.ok();
    // The key is still held during this frame, so a queued write to the node starts only after it.
    // A failure or time-out goes on at once.
    if (ok) co_await eng::NextFrame();
    pending_.erase(key);
    EndRoutine(show);
    if (timedOut)
        CloudBackendLog()->error("write of '{}' got no answer within {} s (it may still land)",
                                 NodeLogName(node.ToString()), requestSeconds_);
    else if (!ok)
        CloudBackendLog()->error("write of '{}' failed: {}", NodeLogName(node.ToString()),
                                 outcome->error.ToString());
    Answer(done, ok);
}

void CloudBackend::QueryChildren(eng::cloud::DatabaseReference node, ChildTextsCallback done,
                                 int limit, std::string orderBy, bool fromLast, int startAt,
                                 int endAt) {
    QueryDetailed(
        std::move(node),
        [done = std::move(done)](NodeLoad load, std::shared_ptr<ChildTexts> children) {
            // Null stands for failure, an empty map for a node without children; callers should
            // test for null first.
            Answer(done, load == NodeLoad::Failed ? nullptr : std::move(children));
        },
        limit, std::move(orderBy), fromLast, startAt, endAt);
}

void CloudBackend::QueryDetailed(eng::cloud::DatabaseReference node,
                                 std::function<void(NodeLoad, std::shared_ptr<ChildTexts>)> done,
                                 int limit, std::string orderBy, bool fromLast, int startAt,
                                 int endAt) {
    // A limit below 1 is refused here also because the conversion to size_t further down would
    // turn a negative number into a huge one.
    if (!ready_ || !node.valid() || limit < 1) {
        Answer(done, NodeLoad::Failed, std::shared_ptr<ChildTexts>());
        return;
    }
    eng::cloud::Query query = node.OrderByChild(orderBy);
    // Only one bound is used, and startAt wins. With startAt 0, endAt 1200, fromLast and limit 20,
    // the query gives the 20 highest children whose value is at most 1200.
    if (startAt >= 1)
        query = query.StartAt(startAt);
    else if (endAt >= 1)
        query = query.EndAt(endAt);
    const auto count = static_cast<std::size_t>(limit);
    query = fromLast ? query.LimitToLast(count) : query.LimitToFirst(count);
    // The key covers only the node, so two queries of one node run in turn even when their order,
    // bounds or limits differ.
    if (!Start(QueryRoutine(std::move(query), OpKey(node, "_getlist"), done)))
        Answer(done, NodeLoad::Failed, std::shared_ptr<ChildTexts>());
}

eng::Routine CloudBackend::QueryRoutine(
    eng::cloud::Query query, std::string key,
    std::function<void(NodeLoad, std::shared_ptr<ChildTexts>)> done) {
    while (pending_.count(key)) co_await eng::NextFrame();
    pending_.insert(key);
    auto outcome = std::make_shared<Outcome>();
    GoOnline(true);
    query.GetValue([outcome](const eng::cloud::Result<eng::cloud::DataSnapshot>& r) {
        outcome->Settle([&](Outcome& o) {
            o.error = r.error;
            o.snapshot = r.value;
        });
    });
    double elapsed = 0;
    bool timedOut = false;
    while (!outcome->IsDone()) {
        co_await eng::NextFrame();
        if (outcome->GiveUpAfter(elapsed, UnscaledFrame(), requestSeconds_)) {
            timedOut = true;
            break;
        }
    }
    // Key, connection and overlay are all kept for this extra frame; the erase has to stay ahead
    // of EndRoutine.
    if (!timedOut) co_await eng::NextFrame();
    pending_.erase(key);
    EndRoutine(true);
    const std::string where = query.path().ToString();
    if (timedOut || !outcome->error.ok()) {
        if (timedOut)
            CloudBackendLog()->warn("query of '{}' got no answer within {} s", where,
                                    requestSeconds_);
        else
            CloudBackendLog()->warn("query of '{}' failed: {}", where,
                                    eng::cloud::ErrorCodeName(outcome->error.code()));
        Answer(done, NodeLoad::Failed, std::shared_ptr<ChildTexts>());
        co_return;
    }
    const eng::cloud::DataSnapshot& snap = outcome->snapshot;
    auto children = std::make_shared<ChildTexts>();
    // The map is empty but not null, which is how QueryChildren's callers see None.
    if (!snap.exists()) {
        Answer(done, NodeLoad::None, std::move(children));
        co_return;
    }
    if (snap.HasChild("error") && snap.value().is_object()) {
        CloudBackendLog()->warn("'{}' holds an error value", where);
        Answer(done, NodeLoad::Failed, std::shared_ptr<ChildTexts>());
        co_return;
    }
    // The cap applies to the sum of the child texts; keys are not counted. With 1,048,576 bytes
    // allowed and children of 400,000 each, the third brings the sum to 1,200,000, so two are kept
    // and the answer is still Found.
    std::size_t total = 0;
    for (const auto& child : snap.children()) {
        std::string text = child.GetRawJsonValue();
        total += text.size();
        if (total > maxNodeBytes_) {
            CloudBackendLog()->error("'{}' answered more than {} bytes; the rest is dropped", where,
                                     maxNodeBytes_);
            break;
        }
        // The map sorts by child key, so the query's order is lost here. A caller that needs a
        // ranking has to sort the records by their own value.
        children->emplace(child.key(), std::move(text));
    }
    Answer(done, NodeLoad::Found, std::move(children));
}

// Takes no operation key, connection or overlay, so it neither waits for node routines nor keeps
// the database online. It uses backend_ unchecked, so start it only when one is set.
eng::Routine CloudBackend::ProbeRoutine() {
    auto outcome = std::make_shared<Outcome>();
    backend_->Storage().GetBytes("heal.png", std::size_t{1} << 20,
                                 [outcome](const eng::cloud::Result<std::string>& r) {
                                     outcome->Settle([&](Outcome& o) { o.error = r.error; });
                                 });
    double elapsed = 0;
    while (!outcome->IsDone() && elapsed <= requestSeconds_) {
        co_await eng::NextFrame();
        elapsed += UnscaledFrame();
    }
    if (!outcome->IsDone()) {
        outcome->Abandon();
        co_return;
    }
    // Nothing reads the probe's result; the log tells a missing object from a failure.
    if (!outcome->error.ok()) {
        // The two cases are told apart by the word "exist" in the error's message; a changed
        // wording would log "failed" instead.
        const bool missing = outcome->error.message().find("exist") != std::string::npos;
        CloudBackendLog()->debug("storage probe: {}", missing ? "no such object" : "failed");
    }
}

// ---- sign-in ---------------------------------------------------------------------------

bool CloudBackend::IsSignedIn() const {
    return backend_ && backend_->Auth().isSignedIn();
}

void CloudBackend::EnsureSignedIn(UserCallback done) {
    if (!ready_) {
        Answer(done, std::optional<eng::cloud::User>());
        return;
    }
    // With a current user the call-back runs before this function returns, so the caller must have
    // its own state in order first.
    if (auto user = backend_->Auth().currentUser()) {
        Answer(done, std::move(user));
        return;
    }
    SignInAnonymously(std::move(done));
}

void CloudBackend::SignInAnonymously(UserCallback done) {
    if (!ready_ || !Start(SignInRoutine(0, {}, {}, done)))
        Answer(done, std::optional<eng::cloud::User>());
}

void CloudBackend::SignInWithAccount(UserCallback done) {
    std::string email, password;
    try {
        const auto& settings = GameSettings::Current().settings();
        email = settings.GetString("cloud.account.email", "");
        password = settings.GetString("cloud.account.password", "");
    } catch (const std::exception& e) {
        // The texts not yet read stay empty, so the check below gives the one failure answer.
        CloudBackendLog()->error("the account settings cannot be read: {}", e.what());
    }
    if (email.empty() || password.empty()) {
        CloudBackendLog()->error("no account is set (cloud.account.email and .password)");
        Answer(done, std::optional<eng::cloud::User>());
        return;
    }
    if (!ready_ || !Start(SignInRoutine(1, std::move(email), std::move(password), done)))
        Answer(done, std::optional<eng::cloud::User>());
}

// `kind` 0 signs in anonymously, any other value with email and password. Sign-ins take no key in
// pending_, so two of them can run side by side.
eng::Routine CloudBackend::SignInRoutine(int kind, std::string email, std::string password,
                                         UserCallback done) {
    const bool anonymous = kind == 0;
    // Only the anonymous sign-in shows the overlay; the matching decrement near the end tests the
    // same flag.
    if (anonymous) {
        ++overlayCount_;
        ShowOverlay();
    }
    // Builds a completion tied to one Outcome, so the sign-in and a later account creation cannot
    // write into each other's result.
    auto settle = [](std::shared_ptr<Outcome> outcome) {
        return [outcome](const eng::cloud::Result<eng::cloud::User>& r) {
            outcome->Settle([&](Outcome& o) {
                o.error = r.error;
                if (r.ok()) o.user = r.value;
            });
        };
    };
    auto outcome = std::make_shared<Outcome>();
    auto& auth = backend_->Auth();
    if (anonymous)
        auth.SignInAnonymously(settle(outcome));
    else
        auth.SignInWithEmailAndPassword(email, password, settle(outcome));
    double elapsed = 0;
    // The first pass waits for the sign-in, the second, if reached, for the account creation. The
    // second pass ends in a break whatever its result, so creation is tried once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (!outcome->IsDone() && elapsed <= signInSeconds_) {
            co_await eng::NextFrame();
            elapsed += UnscaledFrame();
        }
        if (!outcome->IsDone()) {
            outcome->Abandon();
            CloudBackendLog()->warn("sign-in got no answer within {} s", signInSeconds_);
            break;
        }
        // Only an account that does not exist is made; a wrong password or an outage is not.
        if (anonymous || outcome->user || attempt == 1 ||
            outcome->error.code() != eng::cloud::ErrorCode::NotFound)
            break;
        // A new Outcome is needed because the first is already done and would ignore the next
        // answer. The time restarts as well: with the default 15 s the two steps together may take
        // about 30 s.
        outcome = std::make_shared<Outcome>();
        elapsed = 0;
        auth.CreateUserWithEmailAndPassword(email, password, settle(outcome));
    }
    std::optional<eng::cloud::User> user;
    // After a time-out the outcome is not done, `user` stays empty and the caller gets null; the
    // warning was already logged in the loop.
    if (outcome->IsDone()) {
        user = outcome->user;
        if (!user)
            CloudBackendLog()->warn("sign-in failed: {}",
                                    eng::cloud::ErrorCodeName(outcome->error.code()));
    }
    if (anonymous) {
        --overlayCount_;
        HideOverlayIfDone();
    }
    co_await eng::NextFrame();
    Answer(done, std::move(user));
}

}  // namespace Brevik
