/*
 * Fetches the current time over the network and carries it forward with the monotonic clock. A
 * sync runs one of two coroutines on the host object: one walks through the mirrors and falls back
 * to the other, which calls the backend function. Both pass a good time to Accept, which stores
 * the pair that GetNow reads, and then answer through a shared one-shot call-back. The host must
 * exist before a sync can send anything. This object may be destroyed while a request is in
 * flight, so the coroutines check the shared owner pointer before using it again after a
 * suspension.
 */
#include "foundation/time/server_time.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/routine_host.h"
#include "data/game_context.h"
#include "data/game_settings.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "net/cloud_backend.h"
#include "net/remote_switches.h"
#include "platform/cloud/functions.h"
#include "platform/codec/json_limits.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web_request.h"
#include "platform/web/web_request_operation.h"

namespace Brevik {

namespace {

auto ServerTimeLog() {
    return eng::log::Get("ServerTime");
}

constexpr double kDefaultTimeoutSeconds = 5;
constexpr double kDefaultDateFunctionTimeoutSeconds = 10;
// A time service answers a few hundred bytes.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
constexpr std::size_t kMaxReplyDepth = 32;
// 9999-12-31 in Unix seconds: later is no time.
constexpr double kMaxUnixSeconds = 253402300799.0;

// The call-back of one sync, called once whatever happens.
struct Once {
    ServerTime::Callback callback;
    bool called = false;
    void operator()(bool ok, std::optional<Util::DateTime> time) {
        if (called) return;
        // Set before the call, so a call-back that leads back here cannot run a second time.
        called = true;
        if (callback) callback(ok, time);
    }
};

// `st` of a JSON time service reply; nullopt when the reply is not a usable time.
std::optional<double> ReadServiceTime(const eng::web::WebRequest& request) {
    const int status = request.responseCode();
    if (status < 200 || status > 299) return std::nullopt;
    const std::string& body = request.text();
    if (body.empty() || body.size() > kMaxReplyBytes) return std::nullopt;
    const nlohmann::json json = eng::codec::ParseJsonOrDiscarded(body, {.maxDepth = kMaxReplyDepth});
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto it = json.find("st");
    if (it == json.end() || !it->is_number()) return std::nullopt;
    const double st = it->get<double>();
    // The isfinite test is needed because NaN would pass both comparisons.
    if (!std::isfinite(st) || st <= 0 || st > kMaxUnixSeconds) return std::nullopt;
    return st;
}

}  // namespace

// Tells unfinished work whether the ServerTime still exists: the destructor sets the owner to
// null. The fetch coroutines hold this record strongly, the game clock source weakly.
struct ServerTime::Shared {
    ServerTime* owner = nullptr;
};

ServerTime::ServerTime() : ServerTime(Sources{}) {}

ServerTime::ServerTime(Sources sources)
    : sources_(std::move(sources)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

ServerTime::~ServerTime() {
    shared_->owner = nullptr;
}

void ServerTime::CreateHost() {
    // A second call keeps the present host, so Init after CreateHost adds no second object.
    if (host_) return;
    eng::GameObject* go = eng::GameObject::Create(kHostName);
    eng::Object::DontDestroyOnLoad(go);
    host_ = eng::Ref<Util::RoutineHost>(go->AddComponent<Util::RoutineHost>());
}

void ServerTime::Init() {
    CreateHost();
    // The installed source can outlive this object. Holding the record weakly, it then finds no
    // owner and reads the device's UTC clock instead of a dead pointer.
    std::weak_ptr<Shared> weak = shared_;
    Util::GameClock::SetSource([weak]() {
        auto shared = weak.lock();
        if (shared && shared->owner) return shared->owner->GetNow();
        eng::Runtime* runtime = eng::Runtime::Current();
        return Util::FromSystem(runtime ? runtime->clock().UtcNow()
                                        : std::chrono::system_clock::now());
    });
    Sync([](bool ok, std::optional<Util::DateTime> time) {
        if (ok && time)
            ServerTimeLog()->info("synced: server time {}", Util::FormatDateTime(*time));
        else
            ServerTimeLog()->info("not synced: device time until a sync succeeds");
    });
}

double ServerTime::Monotonic() const {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? runtime->clock().Monotonic() : 0.0;
}

Util::DateTime ServerTime::DeviceUtc() const {
    eng::Runtime* runtime = eng::Runtime::Current();
    return Util::FromSystem(runtime ? runtime->clock().UtcNow() : std::chrono::system_clock::now());
}

Util::DateTime ServerTime::GetNow() const {
    if (!hasPair_) return DeviceUtc();
    // Synced at 12:00:00 with the monotonic clock at 100, a read at 130.5 gives 12:00:30.5.
    const double since = Monotonic() - monotonicAtSync_;
    return serverTimeAtSync_ +
           std::chrono::duration_cast<Util::TickDuration>(std::chrono::duration<double>(since));
}

// Pairs the given time with the monotonic clock as it reads now, so the caller must pass the time
// as of this call, corrected for any delay it knows of. A later sync replaces the whole pair, so
// GetNow can step backwards as well as forwards.
void ServerTime::Accept(Util::DateTime serverTime) {
    synced_ = true;
    hasPair_ = true;
    serverTimeAtSync_ = serverTime;
    monotonicAtSync_ = Monotonic();
}

std::vector<std::string> ServerTime::TimeServiceAddresses() const {
    std::vector<std::string> mirrors;
    if (sources_.timeServers) {
        // A list given in the sources wins even when it is empty; with no mirrors the fetch goes
        // straight on to the date function.
        mirrors = *sources_.timeServers;
    } else if (eng::Runtime::Current() != nullptr) {
        mirrors = GameSettings::Current().settings().GetStringList("timeServers");
    }
    std::vector<std::string> addresses;
    // The service path brings its own leading slash, so trailing ones are cut: "a//" becomes
    // "a/cgi-bin/json". An entry made of slashes alone is dropped.
    for (auto& mirror : mirrors) {
        while (!mirror.empty() && mirror.back() == '/') mirror.pop_back();
        if (!mirror.empty()) addresses.push_back(mirror + kServicePath);
    }
    return addresses;
}

double ServerTime::TimeoutSeconds() const {
    if (sources_.timeoutSeconds) return *sources_.timeoutSeconds;
    // A setting that is zero, negative or not finite counts as missing and gives the default,
    // while a value from the sources is returned above as it is.
    double s = GameSettings::Current().settings().GetDouble("serverTime.timeoutSeconds",
                                                            kDefaultTimeoutSeconds);
    return std::isfinite(s) && s > 0 ? s : kDefaultTimeoutSeconds;
}

double ServerTime::DateFunctionTimeoutSeconds() const {
    if (sources_.dateFunctionTimeoutSeconds) return *sources_.dateFunctionTimeoutSeconds;
    double s = GameSettings::Current().settings().GetDouble("serverTime.dateFunctionTimeoutSeconds",
                                                            kDefaultDateFunctionTimeoutSeconds);
    return std::isfinite(s) && s > 0 ? s : kDefaultDateFunctionTimeoutSeconds;
}

void ServerTime::Sync(Callback callback) {
    // Copies of a std::function copy what they capture. Keeping the Once behind a shared pointer
    // gives all copies the same `called` flag, so the guard holds whichever copy answers.
    auto once = std::make_shared<Callback>(
        [state = std::make_shared<Once>(Once{std::move(callback), false})](
            bool ok, std::optional<Util::DateTime> time) { (*state)(ok, time); });
    // Cleared before the early return below, so a sync refused for being offline also leaves the
    // flag false. The stored pair is not touched.
    synced_ = false;
    Util::RoutineHost* host = host_.get();
    if (host == nullptr || !GameUtil::IsOnline()) {
        (*once)(false, std::nullopt);
        return;
    }
    bool ntpClosed = false;
    if (sources_.isNtpClosed) {
        ntpClosed = sources_.isNtpClosed();
    } else {
        ntpClosed = GameContext::CloudBackend().GetSwitches()->IsNtpClosed();
    }
    eng::Routine routine = ntpClosed ? FetchFromDateFunction(once) : FetchFromTimeServices(once);
    // If the routine has already ended when the count is read, it has given its answer and the
    // one-shot guard drops the extra failure below.
    host->StartCoroutine(std::move(routine));
    // A host that cannot run routines (inactive) would never answer.
    if (host->routines().runningCount() == 0) (*once)(false, std::nullopt);
}

eng::Routine ServerTime::FetchFromTimeServices(std::shared_ptr<Callback> callback) {
    // After a suspension this local copy must be used, not the member, since the member goes away
    // with the object.
    std::shared_ptr<Shared> shared = shared_;
    // The addresses and the time limit are read once, before the first request, so a settings
    // change applies from the next sync.
    const std::vector<std::string> addresses = TimeServiceAddresses();
    const double timeout = TimeoutSeconds();
    for (const std::string& address : addresses) {
        const auto sent = static_cast<long long>(std::floor(shared->owner->Monotonic()));
        auto request = eng::web::WebRequest::Get(address);
        request->SetTimeout(timeout);
        request->SetMaxResponseBytes(kMaxReplyBytes);
        auto operation = request->SendWebRequest();
        co_await operation;
        // With the owner gone there is nowhere to store a time, so the routine ends here.
        if (shared->owner == nullptr) co_return;
        if (request->isNetworkError()) {
            ServerTimeLog()->info("time service {}: {}", address, request->error());
            continue;
        }
        std::optional<double> st = ReadServiceTime(*request);
        if (!st) {
            ServerTimeLog()->warn(
                "time service {} gave no time (status {}); asking the date function", address,
                request->responseCode());
            // Read again after the suspension, since the host may have gone meanwhile; without one
            // nothing could run the date function, so the sync fails.
            Util::RoutineHost* host = shared->owner->host_.get();
            if (host == nullptr) {
                (*callback)(false, std::nullopt);
                co_return;
            }
            // Runs as a routine of its own while this one ends, whereas after the last mirror it
            // is awaited in place. Either way it takes over the duty to call back.
            host->StartCoroutine(shared->owner->FetchFromDateFunction(callback));
            co_return;
        }
        const auto received = static_cast<long long>(std::floor(shared->owner->Monotonic()));
        // Adds half the round trip, counted in whole seconds. With st 1000.25, sent at 10.9 (10)
        // and received at 13.1 (13), the result is 1000.25 + 1.5 = 1001.75. A trip within the same
        // whole second adds nothing.
        const double seconds = *st + static_cast<double>(received - sent) * 0.5;
        const Util::DateTime serverTime =
            Util::FromTicks(Util::kUnixEpochTicks) +
            std::chrono::duration_cast<Util::TickDuration>(std::chrono::duration<double>(seconds));
        // Stored before the call-back runs, so a call-back that reads GetNow or IsSynced already
        // sees the new state.
        shared->owner->Accept(serverTime);
        (*callback)(true, serverTime);
        co_return;
    }
    // Reached when every mirror ended in a network error, or when there was none.
    eng::Routine dateFunction = shared->owner->FetchFromDateFunction(callback);
    co_await std::move(dateFunction);
}

eng::Routine ServerTime::FetchFromDateFunction(std::shared_ptr<Callback> callback) {
    std::shared_ptr<Shared> shared = shared_;
    const double timeout = shared->owner->DateFunctionTimeoutSeconds();
    const double start = shared->owner->Monotonic();
    eng::cloud::Functions* functions = nullptr;
    // The start-up sync begins before the backend is set up: wait for it within the
    // same time limit.
    for (;;) {
        functions = shared->owner->sources_.functions ? shared->owner->sources_.functions()
                                                      : GameContext::CloudBackend().GetFunctions();
        // The backend is looked up before the clock is checked, so one that is already there costs
        // no frame.
        if (functions != nullptr || shared->owner->Monotonic() - start >= timeout) break;
        co_await eng::NextFrame();
        if (shared->owner == nullptr) co_return;
    }
    if (functions == nullptr) {
        ServerTimeLog()->warn("date function: no backend");
        (*callback)(false, std::nullopt);
        co_return;
    }
    // Shared by the reply handler and the waiting coroutine. Once `done` is true, an empty `time`
    // means failure and `failure` holds the text for the log.
    struct Answer {
        bool done = false;
        std::optional<Util::DateTime> time;
        std::string failure;
    };
    auto answer = std::make_shared<Answer>();
    eng::Runtime* runtime = eng::Runtime::Current();
    // Held weakly, so a reply that comes after the queue is gone is dropped and does not keep the
    // queue alive.
    std::weak_ptr<eng::PostQueue> queue = runtime->postQueue();
    eng::cloud::CallOptions options;
    // The call gets the full limit again, not what the wait above left over: at 10 s, a backend
    // that appears after 9 s may still take another 10 s to answer.
    options.timeoutSeconds = timeout;
    // The backend may answer on its own thread: the answer is read on the frame loop.
    functions->Call(kDateFunction, nlohmann::json::object(), options,
                    [answer, queue](const eng::cloud::Result<eng::cloud::CallResult>& result) {
                        // Filled as a local and moved into the posted task, so the thread that
                        // answers does not write to the record that the wait below polls.
                        Answer a;
                        a.done = true;
                        if (!result.ok()) {
                            a.failure = result.error.message();
                        } else if (!result.value.isText()) {
                            a.failure = "the answer is not a text";
                        } else if (auto t = Util::TryParseDateTime(result.value.text())) {
                            a.time = *t;
                        } else {
                            a.failure = "the answer is not an ISO 8601 date-time";
                        }
                        if (auto q = queue.lock()) {
                            q->Post([answer, a = std::move(a)]() mutable {
                                // The first answer stands; a repeated one is ignored.
                                if (!answer->done) *answer = std::move(a);
                            });
                        }
                    });
    auto arrived = [answer] { return answer->done; };
    co_await eng::WaitUntil(arrived);
    if (shared->owner == nullptr) co_return;
    if (!answer->time) {
        ServerTimeLog()->warn("date function: {}", answer->failure);
        (*callback)(false, std::nullopt);
        co_return;
    }
    // Stored as received: unlike a mirror's reply, no part of the round trip is added.
    shared->owner->Accept(*answer->time);
    (*callback)(true, *answer->time);
}

}  // namespace Brevik
