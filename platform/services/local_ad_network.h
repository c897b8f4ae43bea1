#pragma once
// The advertisement network the game runs on by default: no real advertisements, every
// answer scripted (by Configure-time settings or by a test) and delivered through the
// Delivery on the frame loop. A rewarded video that is Finished goes
//   opening (+1 frame), started (+1), rewarded (+watch), closed and done (+1);
// Skipped leaves out rewarded; Failed gives only done(Failed), a frame later. Every call
// is recorded ("Initialize(app-id)", "RewardedVideo.Load(unit)", "Interstitial.Show",
// "Banner.Hide", ...) for tests. Nothing requests a new advertisement on its own.
// Two device behaviours can be scripted per network:
//  - pausesApplication: a full-screen advertisement pauses the application from its
//    opening (Application::SetPaused(true), before the event) to its end (SetPaused(false),
//    before closed and the answer), as a device does when the advertisement covers the app;
//    a pause that was already in force is left alone.
//  - eventsOnWorkerThread: events and answers run on the network's own thread, not the
//    frame thread (Runtime::Current() is null there: handlers post to the frame loop). The
//    frame loop waits for each delivery to end, so subscribing stays frame-loop only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/delivery.h"
#include "platform/services/latency.h"

namespace eng {
class Settings;
}

namespace eng::services {

// How one advertisement format answers. The values in force at Load() and Show() apply
// to that call.
struct AdScript {
    bool fills = true;  // a load gets an advertisement
    std::string noFillMessage = "No fill";
    Latency load{};
    ShowResult result = ShowResult::Finished;
    Latency watch{};               // from started (opening) to the end
    AdReward reward{"Reward", 1};  // rewarded videos only
};

class LocalAdNetwork final : public AdNetwork {
  public:
    struct Script {
        bool supported = true;
        bool pausesApplication = false;
        bool eventsOnWorkerThread = false;
        AdScript rewardedVideo, interstitial, banner;
    };

    LocalAdNetwork(Delivery& delivery, std::string name);
    ~LocalAdNetwork() override;

    const std::string& name() const override { return name_; }
    bool IsSupported() const override { return script_.supported; }
    void Initialize(std::string appId, bool testMode = false) override;
    bool isInitialized() const override { return initialized_; }
    RewardedVideo& rewardedVideo() override;
    InterstitialAd& interstitial() override;
    BannerAd& banner() override;

    void SetName(std::string name) { name_ = std::move(name); }
    Script& script() { return script_; }
    void SetScript(Script script) { script_ = std::move(script); }
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    const std::string& appId() const { return appId_; }
    bool testMode() const { return testMode_; }

    // Reads "<prefix>.supported", ".pausesApplication", ".eventsOnWorkerThread" and
    // "<prefix>.<rewardedVideo|interstitial|banner>.
    // <fills|noFillMessage|loadFrames|loadSeconds|result|watchFrames|watchSeconds|
    // rewardType|rewardAmount>" over `base`; SettingsError for a value of the wrong type
    // or an unknown result.
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix);
    static Script ScriptFromSettings(const Settings& settings, std::string_view prefix,
                                     Script base);

  private:
    class Rewarded;
    class Interstitial;
    class Banner;
    class Worker;

    // Runs an event or answer where the script delivers them (see eventsOnWorkerThread).
    void Emit(const std::function<void()>& fn);
    void PauseForShow();
    void ResumeAfterShow();
    void Record(std::string call) { calls_.push_back(std::move(call)); }
    // Why loads fail now, or empty.
    std::string Unavailable() const;

    Delivery* delivery_;
    std::string name_;
    Script script_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string appId_;
    std::vector<std::string> calls_;
    std::unique_ptr<Rewarded> rewarded_;
    std::unique_ptr<Interstitial> interstitial_;
    std::unique_ptr<Banner> banner_;
    bool pausedByShow_ = false;
    // Last: joined before anything it may touch goes.
    std::unique_ptr<Worker> worker_;
    Lifetime lifetime_;
};

}  // namespace eng::services
