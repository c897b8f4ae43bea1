#include "platform/services/local_ad_network.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace eng::services {

namespace {

auto Log() {
    return log::Get("Ads");
}

void Answer(const ShowCompletion& done, ShowResult result) {
    if (done) done(result);
}

AdScript FormatFromSettings(const Settings& s, const std::string& p, AdScript script) {
    script.fills = s.GetBool(p + ".fills", script.fills);
    script.noFillMessage = s.GetString(p + ".noFillMessage", script.noFillMessage);
    script.load.frames = s.GetInt(p + ".loadFrames", script.load.frames);
    script.load.seconds = s.GetDouble(p + ".loadSeconds", script.load.seconds);
    const std::string result = s.GetString(p + ".result", ToString(script.result));
    auto parsed = ParseShowResult(result);
    if (!parsed)
        throw SettingsError("setting " + p + ".result must be Finished, Skipped or Failed");
    script.result = *parsed;
    script.watch.frames = s.GetInt(p + ".watchFrames", script.watch.frames);
    script.watch.seconds = s.GetDouble(p + ".watchSeconds", script.watch.seconds);
    script.reward.type = s.GetString(p + ".rewardType", script.reward.type);
    script.reward.amount = s.GetDouble(p + ".rewardAmount", script.reward.amount);
    return script;
}


using LaterFn = std::function<void(Latency, std::function<void()>)>;

// The load and show gate of one full-screen advertisement (rewarded video or
// interstitial): what both formats do before their own event sequence.
struct FullScreenSlot {
    enum class State { Empty, Loading, Ready, Showing };
    State state = State::Empty;

    // Starts a load unless one is loading or held (then false); the outcome comes later.
    bool Load(const AdScript& script, std::string unavailable, const LaterFn& later,
              std::function<void()> loaded, std::function<void(const std::string&)> failed) {
        if (state != State::Empty) return false;
        state = State::Loading;
        later(script.load, [this, script, unavailable, loaded, failed] {
            if (unavailable.empty() && script.fills) {
                state = State::Ready;
                loaded();
            } else {
                state = State::Empty;
                failed(unavailable.empty() ? script.noFillMessage : unavailable);
            }
        });
        return true;
    }

    // Answers Failed (later) when nothing is ready or the script fails the show, and
    // returns false; otherwise marks the slot showing and returns true.
    bool BeginShow(const AdScript& script, const ShowCompletion& done, const LaterFn& later) {
        if (state != State::Ready) {
            later({}, [done] { Answer(done, ShowResult::Failed); });
            return false;
        }
        state = State::Showing;
        if (script.result == ShowResult::Failed) {
            later({}, [this, done] {
                state = State::Empty;
                Answer(done, ShowResult::Failed);
            });
            return false;
        }
        return true;
    }
};

}  // namespace

class LocalAdNetwork::Rewarded final : public RewardedVideo {
  public:
    explicit Rewarded(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId) override {
        net_.Record("RewardedVideo.Load(" + unitId + ")");
        const bool started = slot_.Load(
            net_.script_.rewardedVideo, net_.Unavailable(), later_, [this] { loaded_.Invoke(); },
            [this](const std::string& message) { failedToLoad_.Invoke(message); });
        if (!started)
            Log()->debug("{}: rewarded video load ignored, one is already {}", net_.name_,
                         slot_.state == FullScreenSlot::State::Loading ? "loading" : "held");
    }

    bool IsReady() const override { return slot_.state == FullScreenSlot::State::Ready; }

    void Show(ShowCompletion done) override {
        net_.Record("RewardedVideo.Show");
        const AdScript script = net_.script_.rewardedVideo;
        if (!slot_.BeginShow(script, done, later_)) return;
        Later({}, [this, script, done] {
            opening_.Invoke();
            Later({}, [this, script, done] {
                started_.Invoke();
                Later(script.watch, [this, script, done] {
                    if (script.result == ShowResult::Finished) rewarded_.Invoke(script.reward);
                    Later({}, [this, script, done] {
                        slot_.state = FullScreenSlot::State::Empty;
                        closed_.Invoke();
                        Answer(done, script.result);
                    });
                });
            });
        });
    }

  private:
    void Later(Latency latency, std::function<void()> work) { later_(latency, std::move(work)); }

    LocalAdNetwork& net_;
    LaterFn later_ = [this](Latency latency, std::function<void()> work) {
        net_.delivery_->After(latency, net_.lifetime_, std::move(work));
    };
    FullScreenSlot slot_;
};

class LocalAdNetwork::Interstitial final : public InterstitialAd {
  public:
    explicit Interstitial(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId) override {
        net_.Record("Interstitial.Load(" + unitId + ")");
        slot_.Load(net_.script_.interstitial, net_.Unavailable(), later_, [this] { loaded_.Invoke(); },
                   [this](const std::string& message) { failedToLoad_.Invoke(message); });
    }

    bool IsReady() const override { return slot_.state == FullScreenSlot::State::Ready; }

    void Show(ShowCompletion done) override {
        net_.Record("Interstitial.Show");
        const AdScript script = net_.script_.interstitial;
        if (!slot_.BeginShow(script, done, later_)) return;
        Later({}, [this, script, done] {
            opening_.Invoke();
            Later(script.watch, [this, script, done] {
                slot_.state = FullScreenSlot::State::Empty;
                closed_.Invoke();
                Answer(done, script.result);
            });
        });
    }

  private:
    void Later(Latency latency, std::function<void()> work) { later_(latency, std::move(work)); }

    LocalAdNetwork& net_;
    LaterFn later_ = [this](Latency latency, std::function<void()> work) {
        net_.delivery_->After(latency, net_.lifetime_, std::move(work));
    };
    FullScreenSlot slot_;
};

class LocalAdNetwork::Banner final : public BannerAd {
  public:
    explicit Banner(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId, BannerPosition position) override {
        net_.Record("Banner.Load(" + unitId + "," +
                    (position == BannerPosition::Top ? "Top" : "Bottom") + ")");
        placed_ = false;
        const int generation = ++generation_;
        const AdScript script = net_.script_.banner;
        std::string unavailable = net_.Unavailable();
        net_.delivery_->After(script.load, net_.lifetime_, [this, generation, script, unavailable] {
            if (generation != generation_) return;  // destroyed since
            if (unavailable.empty() && script.fills) {
                placed_ = true;
                loaded_.Invoke();
            } else {
                failedToLoad_.Invoke(unavailable.empty() ? script.noFillMessage : unavailable);
            }
        });
    }
    void Show() override {
        net_.Record("Banner.Show");
        shown_ = true;
    }
    void Hide() override {
        net_.Record("Banner.Hide");
        shown_ = false;
    }
    void Destroy() override {
        net_.Record("Banner.Destroy");
        ++generation_;
        placed_ = false;
        shown_ = false;
    }
    bool isVisible() const override { return placed_ && shown_; }

  private:
    LocalAdNetwork& net_;
    bool placed_ = false;
    bool shown_ = false;
    int generation_ = 0;
};

LocalAdNetwork::LocalAdNetwork(Delivery& delivery, std::string name)
    : delivery_(&delivery),
      name_(std::move(name)),
      rewarded_(std::make_unique<Rewarded>(*this)),
      interstitial_(std::make_unique<Interstitial>(*this)),
      banner_(std::make_unique<Banner>(*this)) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(std::string appId, bool testMode) {
    Record("Initialize(" + appId + ")");
    if (!script_.supported) {
        Log()->warn("advertisement network {} is not supported on this device", name_);
        return;
    }
    appId_ = std::move(appId);
    testMode_ = testMode;
    initialized_ = true;
}

RewardedVideo& LocalAdNetwork::rewardedVideo() {
    return *rewarded_;
}

InterstitialAd& LocalAdNetwork::interstitial() {
    return *interstitial_;
}

BannerAd& LocalAdNetwork::banner() {
    return *banner_;
}

std::string LocalAdNetwork::Unavailable() const {
    if (!script_.supported) return "Network " + name_ + " is not supported on this device";
    if (!initialized_) return "Network " + name_ + " is not initialised";
    return {};
}

LocalAdNetwork::Script LocalAdNetwork::ScriptFromSettings(const Settings& settings,
                                                          std::string_view prefix, Script base) {
    const std::string p(prefix);
    base.supported = settings.GetBool(p + ".supported", base.supported);
    base.rewardedVideo = FormatFromSettings(settings, p + ".rewardedVideo", base.rewardedVideo);
    base.interstitial = FormatFromSettings(settings, p + ".interstitial", base.interstitial);
    base.banner = FormatFromSettings(settings, p + ".banner", base.banner);
    return base;
}

LocalAdNetwork::Script LocalAdNetwork::ScriptFromSettings(const Settings& settings,
                                                          std::string_view prefix) {
    return ScriptFromSettings(settings, prefix, Script{});
}

}  // namespace eng::services
