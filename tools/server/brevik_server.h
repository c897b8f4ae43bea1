#pragma once
// BrevikServer: the game's local HTTP service on 127.0.0.1 (any other address is
// refused). Start() binds (port 0: an ephemeral one) and serves on its own threads until
// Stop(). Its routes are one table (routes.cpp). Bodies are capped (64 KiB) and reads
// time out; each request logs one line (method, path, status, ms), never a header value,
// body or key. The clock is injectable (Unix seconds).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/server/server_data.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Brevik::Server {

class BrevikServer {
  public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kMaxDelaySeconds = 30;

    struct Options {
        std::filesystem::path dataDir;
        std::string host = "127.0.0.1";
        int port = 0;
        std::function<std::int64_t()> clock;  // Unix seconds; the system clock when empty
        std::function<void(const std::string&)> log;  // one line per request; stderr when empty
        // Runs on the serving thread before a command is handled (tests hold a request).
        std::function<void(const std::string& path)> beforeHandle;
        // Runs after a command was handled, before its reply is written.
        std::function<void(const std::string& path)> afterHandle;
    };

    // Reads the data folder (DataError naming the bad file); std::invalid_argument for a
    // host that is not 127.0.0.1.
    explicit BrevikServer(Options options);
    ~BrevikServer();
    BrevikServer(const BrevikServer&) = delete;
    BrevikServer& operator=(const BrevikServer&) = delete;

    // Binds and starts serving; the port. std::runtime_error when it cannot bind.
    int Start();
    // Idempotent; cuts delayed replies short.
    void Stop();
    int port() const { return port_; }
    std::string baseUrl() const;

    const ServerSettings& settings() const { return settings_; }
    CouponUses& uses() { return *uses_; }
    std::int64_t Now() const;
    void Log(const std::string& line) const;
    // Waits up to `seconds`; false when the service stopped first.
    bool Delay(int seconds);
    void BeforeHandle(const std::string& path) const {
        if (options_.beforeHandle) options_.beforeHandle(path);
    }
    void AfterHandle(const std::string& path) const {
        if (options_.afterHandle) options_.afterHandle(path);
    }

    // Debug sessions: id -> token.
    struct Session {
        std::string token;
    };
    std::mutex sessionMutex;
    std::map<std::string, Session> sessions;
    std::vector<Coupon> coupons;

  private:
    Options options_;
    ServerSettings settings_;
    std::unique_ptr<CouponUses> uses_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> stopped_{false};
    int port_ = 0;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
};

// The route table (routes.cpp): every command of the service.
void AddRoutes(BrevikServer& server, httplib::Server& http);

}  // namespace Brevik::Server
