#pragma once
// ServerTime: the trusted clock of the timed rules. A sync asks the JSON time service
// mirrors (settings), or the backend's `date` function, for the current time and keeps
// the pair (server time, the Runtime's monotonic seconds) of the last good answer:
// GetNow() = server time at that sync + monotonic seconds since, so moving the device
// clock moves nothing. Only before the first good sync does GetNow() read the device's
// UTC clock. IsSynced() is false from the start of every sync until one succeeds (callers
// gate daily rules on it); the last good pair keeps answering meanwhile.
// Sources, in order: each mirror of the setting timeServers ("<mirror>/cgi-bin/json",
// time limit serverTime.timeoutSeconds, 5 s) while the earlier ones end in network
// errors; a reply that is not 2xx with a finite positive `st` goes to the date function
// at once. The date function (time limit serverTime.dateFunctionTimeoutSeconds, 10 s) answers ISO
// 8601 text (UTC when it names no zone). With the remote switch close_ntp only the date function is
// asked. Each Sync calls its call-back exactly once, on the frame loop (at once when no
// request is made: no host, offline). Init installs GetNow as Util::GameClock's source.
// Frame-loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/date_time.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace eng::cloud {
class Functions;
}

namespace Brevik {

namespace Util {
class RoutineHost;
}

class ServerTime {
  public:
    using Callback = std::function<void(bool success, std::optional<Util::DateTime> time)>;

    // Where a sync looks; empty members read the game context (remote switches, backend)
    // and the settings.
    struct Sources {
        std::function<bool()> isNtpClosed;
        // Null when there is no backend to call.
        std::function<eng::cloud::Functions*()> functions;
        std::optional<std::vector<std::string>> timeServers;
        std::optional<double> timeoutSeconds;
        std::optional<double> dateFunctionTimeoutSeconds;
    };

    // The part of a JSON time service's answer that is read.
    struct NictResponse {
        std::string id;
        double it = 0;
        double st = 0;
        int leap = 0;
        long long next = 0;
        int step = 0;
    };

    static constexpr const char* kServicePath = "/cgi-bin/json";
    static constexpr const char* kDateFunction = "date";
    static constexpr const char* kHostName = "ServerTime";

    ServerTime();
    explicit ServerTime(Sources sources);
    ~ServerTime();
    ServerTime(const ServerTime&) = delete;
    ServerTime& operator=(const ServerTime&) = delete;

    // Creates the host object (kept across scene loads), installs the game clock source
    // and starts a sync whose outcome nobody waits for.
    void Init();
    // The host object alone (Init makes it too).
    void CreateHost();
    void Sync(Callback callback);
    Util::DateTime GetNow() const;
    bool IsSynced() const { return synced_; }
    void SetSynced(bool synced) { synced_ = synced; }
    // Whether a sync has ever succeeded (GetNow follows the server from then on).
    bool HasSyncPair() const { return hasPair_; }
    std::vector<std::string> TimeServiceAddresses() const;
    Util::RoutineHost* GetHost() const { return host_.get(); }

  private:
    struct Shared;
    eng::Routine FetchFromTimeServices(std::shared_ptr<Callback> callback);
    eng::Routine FetchFromDateFunction(std::shared_ptr<Callback> callback);
    void Accept(Util::DateTime serverTime);
    double Monotonic() const;
    Util::DateTime DeviceUtc() const;
    double TimeoutSeconds() const;
    double DateFunctionTimeoutSeconds() const;

    Sources sources_;
    eng::Ref<Util::RoutineHost> host_;
    bool synced_ = false;
    bool hasPair_ = false;
    Util::DateTime serverTimeAtSync_{};
    double monotonicAtSync_ = 0;
    // Outlives this object for completions still in flight.
    std::shared_ptr<Shared> shared_;
};

}  // namespace Brevik
