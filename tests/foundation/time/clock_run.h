/*
 * Sets up a runtime whose time moves only by the frames a test ticks, together with a data folder
 * and the game settings. The constructor picks the folder, builds the clock and runtime on it, and
 * then installs the settings. Tests advance with Frame or RunUntil. The destructor shuts the
 * runtime down before it deletes a folder made here.
 */
#pragma once
// A run on a manual clock over a fresh data folder, with the game's settings given.
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "data/game_settings.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"
#include "platform/web/web_client.h"

namespace Brevik::testing {

// 2024-03-01T12:00:00Z, a Friday.
inline std::chrono::system_clock::time_point DefaultUtc() {
    using namespace std::chrono;
    return sys_days(year(2024) / March / 1) + hours(12);
}

class ClockRun {
  public:
    // A caller that passes a folder keeps it, so two runs in a row can share saved data. Without
    // one, a randomly named temporary path is used and removed at the end.
    explicit ClockRun(nlohmann::json settings = nlohmann::json::object(),
                      std::chrono::system_clock::time_point utc = DefaultUtc(),
                      double monotonic = 0, std::filesystem::path persistent = {}) {
        if (persistent.empty()) {
            std::random_device rd;
            owned_ = std::filesystem::temp_directory_path() /
                     ("brevik-time-" + std::to_string(rd()) + "-" + std::to_string(rd()));
            persistent = owned_;
        }
        persistent_ = persistent;
        clock_ = std::make_shared<eng::ManualClock>(utc, monotonic);
        eng::RuntimeOptions options;
        options.clock = clock_;
        options.persistentDataPath = persistent_;
        runtime_ = std::make_unique<eng::Runtime>(options);
        GameSettings::Current().Use(eng::Settings(std::move(settings)));
    }
    // The runtime goes first, so that it no longer uses the folder when the files are deleted. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    ~ClockRun() {
        runtime_.reset();
        if (!owned_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(owned_, ec);
        }
    }
    ClockRun(const ClockRun&) = delete;
    ClockRun& operator=(const ClockRun&) = delete;

    eng::Runtime& runtime() { return *runtime_; }
    eng::ManualClock& clock() { return *clock_; }
    const std::filesystem::path& persistent() const { return persistent_; }

    // One frame of `dt` seconds (the Runtime moves its manual clock by dt).
    void Frame(double dt = 0.05) { runtime_->Tick(static_cast<float>(dt)); }
    // Frames until `done` or `seconds` of manual time passed; waits a little for sockets.
    template <class Done>
    bool RunUntil(Done done, double seconds, double dt = 0.05) {
        auto& web = runtime_->Service<eng::web::WebClient>();
        // With seconds 2 and dt 0.5 this gives 5 frames, one more than the division. A dt of 0
        // moves no manual time and would divide by zero, so a fixed limit of 2000 frames applies
        // instead.
        const int frames = dt > 0 ? static_cast<int>(seconds / dt) + 1 : 2000;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            web.WaitForActivity(std::chrono::milliseconds(2));
            Frame(dt);
        }
        // The condition may have come true in the last frame, after the check inside the loop.
        return done();
    }

  private:
    // Set only when the constructor made up the path itself; empty means the folder belongs to the
    // caller and must not be deleted.
    std::filesystem::path owned_;
    std::filesystem::path persistent_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Runtime> runtime_;
};

}  // namespace Brevik::testing
