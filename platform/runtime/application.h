#pragma once
// Facts and events of the running application: data paths, version and platform, the
// quit request, and pause/focus. SetPaused/SetFocus (from the executable, or tests)
// deliver OnApplicationPause/OnApplicationFocus to enabled and active behaviours and then
// to subscribers, only when the state changes. Frame-loop only.
#include <filesystem>
#include <string>

#include "platform/core/event.h"

namespace eng {

class World;

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct RuntimeOptions;

class Application {
  public:
    // Empty when the run was not given the path.
    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    const std::filesystem::path& streamingAssetsPath() const { return streamingAssetsPath_; }
    const std::filesystem::path& temporaryCachePath() const { return temporaryCachePath_; }
    // Root of the packed resources (assets/Resources).
    const std::filesystem::path& resourcesPath() const { return resourcesPath_; }
    const std::string& version() const { return version_; }
    const std::string& identifier() const { return identifier_; }
    const std::string& productName() const { return productName_; }
    // "Linux", "Android", ... as the run was configured.
    const std::string& platform() const { return platform_; }

    // Asks the host loop to stop after the current frame.
    void Quit(int exitCode = 0);
    bool isQuitting() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    bool isPlaying() const { return playing_; }

    bool isPaused() const { return paused_; }
    bool isFocused() const { return focused_; }
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    Event<bool>& pauseChanged() { return pauseChanged_; }
    Event<bool>& focusChanged() { return focusChanged_; }
    // Raised once by Quit().
    Event<>& quitting() { return quittingEvent_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool runInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool v) { runInBackground_ = v; }
    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

  private:
    friend class Runtime;
    Application(World& world, const RuntimeOptions& options);

    World* world_;
    std::filesystem::path persistentDataPath_, streamingAssetsPath_, temporaryCachePath_,
        resourcesPath_;
    std::string version_, identifier_, productName_, platform_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool playing_ = true;
    bool paused_ = false;
    bool focused_ = true;
    int targetFrameRate_ = -1;
    bool runInBackground_ = false;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    Event<bool> pauseChanged_, focusChanged_;
    Event<> quittingEvent_;
};

}  // namespace eng
