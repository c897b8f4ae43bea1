/*
 * Gives each test a scratch folder, a runtime and, once StartService is called, a service that
 * runs in the same process. The constructor lays out the folder and builds the runtime;
 * StartService then runs the service on that folder and hands its address to the game's settings,
 * so changes to server.json and the two hooks belong before it. The service's threads and the test
 * meet in the log, which a mutex guards, and in the service's time, which is atomic. The
 * destructor takes things down in the opposite order, the folder last.
 */
#pragma once
// A run on a manual clock with the game's dialogs and texts, and the local service
// started in process on a scratch copy of content/server. The frame loop is driven with
// zero-length frames while a reply is awaited (the clock moves only when a test says so).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/game_context.h"
#include "data/game_settings.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "tools/server/brevik_server.h"

namespace Brevik::testing {

class ServiceFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    // Goes into server.json and into the game's settings alike, so that the two sides agree.
    static constexpr const char* kToken = "t0ken-of-this-run";

    ServiceFixture() {
        std::random_device rd;
        // Two random numbers keep test processes that run side by side out of each other's
        // folders.
        root_ = ScratchRoot() / ("brevik-net-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        dataDir_ = root_ / "server";
        std::filesystem::create_directories(dataDir_);
        for (const char* f : {"coupons.json"})
            std::filesystem::copy_file(std::filesystem::path(BREVIK_SOURCE_DIR) / "content/server" / f,
                                       dataDir_ / f);
        // Leaves a server.json in place for every test; one that needs another key calls this
        // again before StartService, which replaces the whole file.
        WriteServerJson("");
        eng::RuntimeOptions o;
        clock_ = std::make_shared<eng::ManualClock>();
        o.clock = clock_;
        o.persistentDataPath = root_ / "persistent";
        o.streamingAssetsPath = BREVIK_BINARY_DIR "/StreamingAssets";
        o.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        runtime_ = std::make_unique<eng::Runtime>(o);
    }
    ~ServiceFixture() override {
        // The service's callbacks use the hooks, the log and its mutex, which are declared after
        // service_ and so are destroyed before it. Stopping here, while all members are still
        // alive, keeps a late request from touching them.
        if (service_) service_->Stop();
        runtime_.reset();
        std::error_code ec;
        // The error code form reports a failed removal without throwing, since an exception out of
        // a destructor would end the test program.
        std::filesystem::remove_all(root_, ec);
    }

    void WriteServerJson(const std::string& aesKey) {
        nlohmann::json j{{"token", kToken}, {"aesKey", aesKey}, {"replyZone", "JST"}};
        std::ofstream(dataDir_ / "server.json") << j.dump();
    }

    // Starts the service and points the game's settings at it.
    void StartService(nlohmann::json extraSettings = nlohmann::json::object()) {
        Server::BrevikServer::Options options;
        options.dataDir = dataDir_;
        // Read afresh at each call, so a test can move the service's time while it runs,
        // independently of the game's clock_.
        options.clock = [this] { return serviceNow_.load(); };
        options.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            serviceLog_.push_back(line);
        };
        options.beforeHandle = [this](const std::string& path) {
            // An empty std::function throws when called, so a hook that was not set is skipped.
            if (beforeHandle_) beforeHandle_(path);
        };
        options.afterHandle = [this](const std::string& path) {
            if (afterHandle_) afterHandle_(path);
        };
        service_ = std::make_unique<Server::BrevikServer>(options);
        service_->Start();
        UseSettings(service_->baseUrl(), std::move(extraSettings));
    }

    void UseSettings(const std::string& baseUrl, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json s{{"docdb", {{"password", "Kv9Ba7Zx8Vc8Mi0E"}}},
                         {"server",
                          {{"baseUrl", baseUrl},
                           {"timeoutSeconds", 30},
                           {"token", kToken},
                           {"apiTestUrl", baseUrl + "/api/test"}}}};
        // Merges object by object: {"server": {"timeoutSeconds": 5}} changes that one value and
        // keeps the address and token beside it. A null removes its key.
        s.merge_patch(extra);
        GameSettings::Current().Use(eng::Settings(s));
    }

    void OpenGame() {
        GameContext::MasterDatabase().Open();
        GameContext::LocalizeManager().Open();
        GameContext::DialogManager().Init();
    }

    void Frames(int n, float dt = kFrame) {
        // Moves game time by n * dt, so 60 frames at the default step make one second.
        for (int i = 0; i < n; ++i) runtime_->Tick(dt);
    }
    // Zero-length frames until the predicate holds (false after 20 s of real waiting).
    bool Until(const std::function<bool()>& done) {
        // Measured on the steady clock, because the manual clock stands still here and would never
        // reach a limit.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The predicate is asked first, so a condition that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            runtime_->Tick(0.0f);
            // Leaves the service's threads time to answer instead of spinning on the processor.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    std::vector<std::string> ServiceLog() {
        std::lock_guard lock(logMutex_);
        // Returns a copy made under the lock, so the caller can walk it while the service goes on
        // adding lines.
        return serviceLog_;
    }

    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Runtime> runtime_;
    std::unique_ptr<Server::BrevikServer> service_;
    // 2024-06-01T00:00:00Z: the live sample coupon is in its period.
    std::atomic<std::int64_t> serviceNow_{1717200000};
    // Set before StartService; they run on the service's threads.
    std::function<void(const std::string&)> beforeHandle_;
    std::function<void(const std::string&)> afterHandle_;
    std::mutex logMutex_;
    std::vector<std::string> serviceLog_;
};

}  // namespace Brevik::testing
