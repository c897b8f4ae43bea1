#pragma once
// A run on a manual clock with a data folder under a scratch root, the test HTTP server
// and a routine host; Pump ticks 60 Hz frames (waiting briefly for socket activity in
// between) until a condition holds or a frame budget runs out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/routine_host.h"
#include "data/game_settings.h"
#include "data/master_database_fixture.h"
#include "platform/core/game_object.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web_client.h"
#include "support/http_test_server.h"

namespace Brevik::testing {

class DownloadFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DownloadFixture() : folder_("brevik-downloads") {
        eng::RuntimeOptions o;
        clock_ = std::make_shared<eng::ManualClock>();
        o.clock = clock_;
        o.persistentDataPath = folder_.root();
        runtime_ = std::make_unique<eng::Runtime>(o);
        std::filesystem::create_directories(data());
        host_ = eng::GameObject::Create("downloads-host")->AddComponent<Util::RoutineHost>();
    }
    ~DownloadFixture() override { runtime_.reset(); }

    std::filesystem::path data(const std::string& name = {}) const { return folder_.data(name); }
    const std::filesystem::path& root() const { return folder_.root(); }

    // Frames until `done` holds (true) or `maxFrames` ran (false); each frame is `frame` s.
    bool Pump(const std::function<bool()>& done, int maxFrames = 3000, float frame = kFrame) {
        auto& web = runtime_->Service<eng::web::WebClient>();
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            web.WaitForActivity(std::chrono::milliseconds(2));
            runtime_->Tick(frame);
        }
        return done();
    }
    void Frames(int n) {
        Pump([] { return false; }, n);
    }

    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    eng::testing::HttpTestServer server_;
    PersistentFolder folder_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Runtime> runtime_;
    Util::RoutineHost* host_ = nullptr;
};

}  // namespace Brevik::testing
