/*
 * Plays a scripted advertisement network: calls are recorded, and their outcomes arrive later as
 * delayed steps handed to the Delivery. Rewarded videos and interstitials share FullScreenSlot,
 * whose state decides whether a load or show may begin, while banners rely on a generation
 * counter. Each format reaches back into the network for its script, availability, pausing and
 * Emit, which runs handlers in place or on a worker thread while the caller waits. Loads fail
 * until Initialize has succeeded, and a full-screen show needs a filled load first.
 */
#include "platform/services/local_ad_network.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/settings/settings.h"

namespace eng::services {

namespace {

auto AdsLog() {
    return log::Get("Ads");
}

// An empty completion is allowed, for a caller that does not want the answer; calling an empty
// std::function would throw.
void Answer(const ShowCompletion& done, ShowResult result) {
    if (done) done(result);
}

// Lays the settings under p over a copy of the script, so an absent key keeps the caller's value
// and a throw leaves the caller's script as it was. With p = "ads.banner" the first key read is
// "ads.banner.fills".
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
using EmitFn = std::function<void(const std::function<void()>&)>;

// The load and show gate of one full-screen advertisement (rewarded video or
// interstitial): what both formats do before their own event sequence.
struct FullScreenSlot {
    // Load takes Empty to Loading, and its outcome leads to Ready or back to Empty; BeginShow
    // takes Ready to Showing, and the end of the show empties the slot. One advertisement
    // therefore serves one show.
    enum class State { Empty, Loading, Ready, Showing };
    State state = State::Empty;

    // Starts a load unless one is loading or held (then false); the outcome comes later.
    bool Load(const AdScript& script, std::string unavailable, const LaterFn& later,
              const EmitFn& emit, std::function<void()> loaded,
              std::function<void(const std::string&)> failed) {
        if (state != State::Empty) return false;
        state = State::Loading;
        // The script and the unavailable text are copied in now, so a script change or an
        // Initialize made before the delivery does not alter this load's outcome.
        later(script.load, [this, script, unavailable, emit, loaded, failed] {
            if (unavailable.empty() && script.fills) {
                // The state changes before the event, so a loaded handler that asks IsReady gets
                // true.
                state = State::Ready;
                emit(loaded);
            } else {
                state = State::Empty;
                const std::string message = unavailable.empty() ? script.noFillMessage : unavailable;
                // Capturing by reference works because Emit returns only after the function has
                // run, on either thread.
                emit([&] { failed(message); });
            }
        });
        return true;
    }

    // Answers Failed (later) when nothing is ready or the script fails the show, and
    // returns false; otherwise marks the slot showing and returns true.
    bool BeginShow(const AdScript& script, const ShowCompletion& done, const LaterFn& later,
                   const EmitFn& emit) {
        // Covers an empty slot, a pending load and a running show alike. The state is left as it
        // is, so a second Show fails by itself without disturbing the first.
        if (state != State::Ready) {
            later({}, [done, emit] { emit([&] { Answer(done, ShowResult::Failed); }); });
            return false;
        }
        // Set before any delay, so from this call on IsReady is false and a further Load is
        // refused until the show ends.
        state = State::Showing;
        if (script.result == ShowResult::Failed) {
            later({}, [this, done, emit] {
                // A scripted failure still uses up the advertisement: another Show needs a new
                // Load.
                state = State::Empty;
                emit([&] { Answer(done, ShowResult::Failed); });
            });
            return false;
        }
        return true;
    }
};

}  // namespace

// Each step of a show schedules the next from inside its own delivery, so the order of events
// holds whatever the watch latency is.
class LocalAdNetwork::Rewarded final : public RewardedVideo {
  public:
    explicit Rewarded(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId) override {
        net_.Record("RewardedVideo.Load(" + unitId + ")");
        const bool started = slot_.Load(
            net_.script_.rewardedVideo, net_.Unavailable(), later_, emit_,
            [this] { loaded_.Invoke(); },
            [this](const std::string& message) { failedToLoad_.Invoke(message); });
        // A refused load raises neither loaded nor failed; whatever is already in the slot carries
        // on.
        if (!started)
            AdsLog()->debug("{}: rewarded video load ignored, one is already {}", net_.name_,
                            slot_.state == FullScreenSlot::State::Loading ? "loading" : "held");
    }

    bool IsReady() const override { return slot_.state == FullScreenSlot::State::Ready; }

    void Show(ShowCompletion done) override {
        net_.Record("RewardedVideo.Show");
        // One copy serves the whole show, so result, watch time and reward cannot change halfway.
        // The network-wide switches are not in it and are read when a step needs them.
        const AdScript script = net_.script_.rewardedVideo;
        // On false, BeginShow has already arranged the Failed answer, so done must not be answered
        // here as well.
        if (!slot_.BeginShow(script, done, later_, emit_)) return;
        Later({}, [this, script, done] {
            net_.PauseForShow();
            net_.Emit([this] { opening_.Invoke(); });
            Later({}, [this, script, done] {
                net_.Emit([this] { started_.Invoke(); });
                Later(script.watch, [this, script, done] {
                    // Failed never gets this far. A skipped video still waits out script.watch,
                    // then closes without a reward.
                    if (script.result == ShowResult::Finished)
                        net_.Emit([this, &script] { rewarded_.Invoke(script.reward); });
                    Later({}, [this, script, done] {
                        // The slot is emptied and the application resumed before closed is raised,
                        // so a closed handler finds the slot free for the next Load.
                        slot_.state = FullScreenSlot::State::Empty;
                        net_.ResumeAfterShow();
                        // Closed and the answer share one Emit, so they run back to back on the
                        // same thread, closed first.
                        net_.Emit([this, &script, &done] {
                            closed_.Invoke();
                            Answer(done, script.result);
                        });
                    });
                });
            });
        });
    }

  private:
    void Later(Latency latency, std::function<void()> work) { later_(latency, std::move(work)); }

    LocalAdNetwork& net_;
    // The helpers capture this, so the object must stay where it was built; the network holds it
    // by pointer. Delays are registered under the network's lifetime_.
    LaterFn later_ = [this](Latency latency, std::function<void()> work) {
        net_.delivery_->After(latency, net_.lifetime_, std::move(work));
    };
    EmitFn emit_ = [this](const std::function<void()>& fn) { net_.Emit(fn); };
    FullScreenSlot slot_;
};

// An interstitial has no started or rewarded step: the watch time runs from opening, and Skipped
// differs from Finished only in the answer given to done.
class LocalAdNetwork::Interstitial final : public InterstitialAd {
  public:
    explicit Interstitial(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId) override {
        net_.Record("Interstitial.Load(" + unitId + ")");
        slot_.Load(net_.script_.interstitial, net_.Unavailable(), later_, emit_,
                   [this] { loaded_.Invoke(); },
                   [this](const std::string& message) { failedToLoad_.Invoke(message); });
    }

    bool IsReady() const override { return slot_.state == FullScreenSlot::State::Ready; }

    void Show(ShowCompletion done) override {
        net_.Record("Interstitial.Show");
        const AdScript script = net_.script_.interstitial;
        if (!slot_.BeginShow(script, done, later_, emit_)) return;
        Later({}, [this, script, done] {
            net_.PauseForShow();
            net_.Emit([this] { opening_.Invoke(); });
            Later(script.watch, [this, script, done] {
                slot_.state = FullScreenSlot::State::Empty;
                net_.ResumeAfterShow();
                net_.Emit([this, &script, &done] {
                    closed_.Invoke();
                    Answer(done, script.result);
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
    EmitFn emit_ = [this](const std::function<void()>& fn) { net_.Emit(fn); };
    FullScreenSlot slot_;
};

// Visibility needs two independent facts, a filled load (placed_) and a request to show (shown_),
// so Load and Show may come in either order.
class LocalAdNetwork::Banner final : public BannerAd {
  public:
    explicit Banner(LocalAdNetwork& net) : net_(net) {}

    void Load(std::string unitId, BannerPosition position) override {
        net_.Record("Banner.Load(" + unitId + "," +
                    (position == BannerPosition::Top ? "Top" : "Bottom") + ")");
        // The current banner goes until the new load fills, but shown_ is left alone, so a banner
        // that was showing comes back without another Show.
        placed_ = false;
        // A newer Load outdates a pending one just as Destroy does. After two quick loads on a new
        // banner the first holds 1 while the counter is 2, so the first ends without an event and
        // only the second reports.
        const int generation = ++generation_;
        const AdScript script = net_.script_.banner;
        std::string unavailable = net_.Unavailable();
        net_.delivery_->After(script.load, net_.lifetime_, [this, generation, script, unavailable] {
            if (generation != generation_) return;  // destroyed since
            if (unavailable.empty() && script.fills) {
                placed_ = true;
                net_.Emit([this] { loaded_.Invoke(); });
            } else {
                net_.Emit([&] {
                    failedToLoad_.Invoke(unavailable.empty() ? script.noFillMessage : unavailable);
                });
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
    // Goes further than Hide: the banner itself is dropped, so a later Show makes nothing visible
    // until another Load fills.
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

// One thread that runs one call at a time while the caller waits for it.
class LocalAdNetwork::Worker {
  public:
    // A job already posted is still finished, because Loop returns only when none is waiting. The
    // join keeps the mutex and the other members alive until the thread has ended.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Run(const std::function<void()>& fn) {
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        std::unique_lock lock(mutex_);
        // Only the address is handed over; fn outlives its use because this call waits until Loop
        // has cleared job_.
        job_ = &fn;
        error_ = nullptr;
        wake_.notify_all();
        wake_.wait(lock, [this] { return job_ == nullptr; });
        // An exception from fn comes out here on the calling thread, as if fn had been called
        // directly.
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

  private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
            if (job_ == nullptr) return;
            const std::function<void()>* job = job_;
            // The lock is released while the job runs, so the outcome is held in a local until the
            // lock is taken again.
            lock.unlock();
            std::exception_ptr error;
            try {
                (*job)();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            // error_ is written before job_ is cleared, under the same lock, because a null job_
            // is what tells Run that the outcome can be read.
            error_ = error;
            job_ = nullptr;
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void()>* job_ = nullptr;
    std::exception_ptr error_;
    bool stop_ = false;
    std::thread thread_;
};

void LocalAdNetwork::Emit(const std::function<void()>& fn) {
    if (!script_.eventsOnWorkerThread) {
        fn();
        return;
    }
    // The thread's owner is made on first need and then kept, even if the script later switches
    // back to in-place events.
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->Run(fn);
}

void LocalAdNetwork::PauseForShow() {
    if (!script_.pausesApplication) return;
    Application& app = delivery_->runtime().application();
    // Returning without setting the flag lays no claim to a pause that came from elsewhere.
    if (app.isPaused()) return;
    pausedByShow_ = true;
    app.SetPaused(true);
}

void LocalAdNetwork::ResumeAfterShow() {
    // Goes by the flag and not the script, so switching pausesApplication off during a show does
    // not leave the application paused. A repeated call does nothing.
    if (!std::exchange(pausedByShow_, false)) return;
    delivery_->runtime().application().SetPaused(false);
}

// The formats receive *this while worker_ and lifetime_ are not yet built, so their constructors
// may only store the reference.
LocalAdNetwork::LocalAdNetwork(Delivery& delivery, std::string name)
    : delivery_(&delivery),
      name_(std::move(name)),
      rewarded_(std::make_unique<Rewarded>(*this)),
      interstitial_(std::make_unique<Interstitial>(*this)),
      banner_(std::make_unique<Banner>(*this)) {}

// Defined here because the unique_ptr members need the complete nested classes. Members go in
// reverse order: lifetime_, then the worker with its join, then the formats.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(std::string appId, bool testMode) {
    Record("Initialize(" + appId + ")");
    // A refused Initialize is still recorded, but changes no other state and reports by a warning
    // only.
    if (!script_.supported) {
        AdsLog()->warn("advertisement network {} is not supported on this device", name_);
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

// Support is tested first, so a network that is neither supported nor initialised reports the
// missing support.
std::string LocalAdNetwork::Unavailable() const {
    if (!script_.supported) return "Network " + name_ + " is not supported on this device";
    if (!initialized_) return "Network " + name_ + " is not initialised";
    return {};
}

LocalAdNetwork::Script LocalAdNetwork::ScriptFromSettings(const Settings& settings,
                                                          std::string_view prefix, Script base) {
    const std::string p(prefix);
    base.supported = settings.GetBool(p + ".supported", base.supported);
    base.pausesApplication = settings.GetBool(p + ".pausesApplication", base.pausesApplication);
    base.eventsOnWorkerThread =
        settings.GetBool(p + ".eventsOnWorkerThread", base.eventsOnWorkerThread);
    // Each format reads under its own longer prefix, with the matching part of base as its
    // defaults.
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
