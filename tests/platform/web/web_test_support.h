#pragma once
// Frame loop for the web tests: a Runtime on a manual clock, ticked at 60 Hz; its
// WebClient polls from the Input phase of each Tick, as in the game.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/web/web.h"
#include "support/http_test_server.h"

namespace eng::web::test {

class WebTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WebTest() : runtime_(Options(clock_)), client_(runtime_.Service<WebClient>()) {}

    static RuntimeOptions Options(std::shared_ptr<ManualClock> clock) {
        RuntimeOptions options;
        options.clock = std::move(clock);
        return options;
    }

    void Frame() { runtime_.Tick(kFrame); }
    int frames() const { return runtime_.time().frameCount(); }

    // Ticks until `op` is done (bounded, so a fault fails instead of hanging); returns
    // how many frames ran meanwhile. Between frames it waits briefly for socket activity
    // instead of spinning; the manual clock only moves with the frames.
    int Await(const std::shared_ptr<WebRequestOperation>& op, int maxFrames = 5000) {
        const int start = frames();
        while (!op->isDone() && frames() - start < maxFrames) {
            client_.WaitForActivity(std::chrono::milliseconds(5));
            Frame();
        }
        EXPECT_TRUE(op->isDone()) << "request still pending after " << maxFrames << " frames";
        return frames() - start;
    }

    // Ticks until the server has seen `count` requests.
    void AwaitServer(std::size_t count) {
        const int start = frames();
        while (server_.requestCount() < count && frames() - start < 5000) {
            client_.WaitForActivity(std::chrono::milliseconds(5));
            Frame();
        }
        ASSERT_GE(server_.requestCount(), count);
    }

    std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> request) {
        Await(request->SendWebRequest());
        return request;
    }

    eng::testing::HttpTestServer server_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    Runtime runtime_;
    WebClient& client_;
};

}  // namespace eng::web::test
