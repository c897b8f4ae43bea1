#include "tools/server/brevik_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace Brevik::Server {

namespace {
thread_local std::chrono::steady_clock::time_point requestStart;
}

BrevikServer::BrevikServer(Options options) : options_(std::move(options)) {
    if (options_.host != "127.0.0.1")
        throw std::invalid_argument("brevik-server binds 127.0.0.1 only, not " + options_.host);
    const auto& dir = options_.dataDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw DataError(dir.string() + ": not a data folder");
    settings_ = LoadServerSettings(dir / "server.json");
    coupons = LoadCoupons(dir / "coupons.json");
    uses_ = std::make_unique<CouponUses>(dir / "coupon_uses.json");
}

BrevikServer::~BrevikServer() {
    Stop();
}

int BrevikServer::Start() {
    if (http_) return port_;
    http_ = std::make_unique<httplib::Server>();
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_keep_alive_max_count(20);
    // Head and body go out in two writes: without this each reply waits for a delayed ACK.
    http_->set_tcp_nodelay(true);
    http_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - requestStart)
                            .count();
        Log(req.method + " " + req.path + " " + std::to_string(res.status) + " " +
            std::to_string(ms) + " ms");
    });
    AddRoutes(*this, *http_);
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else {
        port_ = http_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) {
        http_.reset();
        throw std::runtime_error("brevik-server: cannot listen on " + options_.host + ":" +
                                 std::to_string(options_.port));
    }
    thread_ = std::thread([this] {
        http_->listen_after_bind();
        stopped_ = true;
    });
    // A stop before the loop runs would be lost: serve first.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http_->is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void BrevikServer::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (thread_.joinable()) {
        // The loop may not have begun yet; stop it once it has.
        while (!http_->is_running() && !stopped_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http_->stop();
        thread_.join();
    }
}

std::string BrevikServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::int64_t BrevikServer::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BrevikServer::Log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::fprintf(stderr, "brevik-server: %s\n", line.c_str());
    }
}

bool BrevikServer::Delay(int seconds) {
    std::unique_lock lock(stopMutex_);
    return !stopCv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopping_; });
}

}  // namespace Brevik::Server
