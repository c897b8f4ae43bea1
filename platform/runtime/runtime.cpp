/*
 * Builds a run, steps it frame by frame and tears it down. The constructor sets the thread's
 * current-Runtime pointer last, after the steps that can throw. Tick advances time, then
 * interleaves hook phases with the World's passes, the fixed steps and the posted work; hooks and
 * posted work go through Guarded, so one that throws ends only itself. The destructor closes the
 * post queue, clears the scenes, then destroys the services, newest first.
 */
#include "platform/runtime/runtime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "platform/log/log.h"

namespace eng {

namespace {
thread_local Runtime* tCurrent = nullptr;

template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::Get("Runtime")->error("{} failed: {}", what, e.what());
    } catch (...) {
        log::Get("Runtime")->error("{} failed: unknown exception", what);
    }
}

void EnsureFolder(const std::filesystem::path& path, const char* what) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path))
        throw std::runtime_error(std::string("cannot create the ") + what + " folder '" +
                                 path.string() + "': " + (ec ? ec.message() : "not a directory"));
}

std::shared_ptr<Clock> ClockOf(const RuntimeOptions& options) {
    return options.clock ? options.clock : std::make_shared<RealClock>();
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* PhaseName(int phase) {
    // Indexed by FramePhase, so the order must follow that enum and not the order of the frame:
    // FixedStep is 7, the last entry, although it runs before Update.
    static const char* const kNames[kFramePhaseCount] = {
        "Input hook",  "SceneLoad hook",  "Routines hook", "Tasks hook",
        "Tweens hook", "EndOfFrame hook", "Render hook",   "FixedStep hook"};
    return kNames[phase];
}

// Runs before any member is built, so a second Runtime leaves the first untouched.
RuntimeOptions CheckedOptions(RuntimeOptions options) {
    if (tCurrent)
        throw std::logic_error(
            "a Runtime is already alive on this thread; destroy it before making another");
    return options;
}
}  // namespace

// Members are built in the order runtime.h declares them, whatever the order here. clock_ needs
// options_, and manualClock_ and startMonotonic_ need clock_, so moving those declarations would
// read unbuilt members.
Runtime::Runtime(RuntimeOptions options)
    : options_(CheckedOptions(std::move(options))),
      clock_(ClockOf(options_)),
      manualClock_(dynamic_cast<ManualClock*>(clock_.get())),
      startMonotonic_(clock_->Monotonic()),
      time_(*this),
      posted_(std::make_shared<PostQueue>()),
      frameThread_(std::this_thread::get_id()) {
    EnsureFolder(options_.persistentDataPath, "persistent data");
    // With both paths empty no cache folder is made. With only the persistent path set, say to
    // "data", the folder made is "data/cache".
    if (!options_.persistentDataPath.empty() || !options_.temporaryCachePath.empty())
        EnsureFolder(options_.temporaryCachePath.empty() ? options_.persistentDataPath / "cache"
                                                         : options_.temporaryCachePath,
                     "temporary cache");
    time_.SetFixedDeltaTime(options_.fixedDeltaTime);
    time_.SetMaximumDeltaTime(options_.maximumDeltaTime);
    // A negative count becomes 0. With framesBefore 99 the first Tick runs as frame 100, since
    // BeginFrame increments before anything reads the count.
    time_.frameCount_ = std::max<std::int64_t>(options_.framesBefore, 0);
    world_ = std::make_unique<World>();
    application_.reset(new Application(*world_, options_));
    previous_ = tCurrent;
    tCurrent = this;
}

Runtime::~Runtime() {
    Guarded("quitting", [&] {
        if (!application_->quitRequested_) {
            // Set before the event, so code the event runs finds the quit already requested.
            application_->quitRequested_ = true;
            application_->quittingEvent_.Invoke();
        }
        world_->BroadcastApplicationQuit();
    });
    application_->playing_ = false;
    posted_->Close();
    // Objects first, while the services they may call in OnDestroy still exist.
    Guarded("destroying the scenes", [&] { world_->Clear(); });
    // From here AddServiceRaw refuses new services, so a service's destructor can still find the
    // ones made before it but can't start another.
    servicesClosed_ = true;
    while (!services_.empty()) {
        ServiceEntry entry = services_.back();
        services_.pop_back();
        // The slot is emptied before the destructor runs, so a look-up from inside it gets null
        // instead of a half-destroyed object.
        slots_[static_cast<size_t>(entry.slot)] = nullptr;
        Guarded("destroying a service", [&] { entry.destroy(entry.object); });
    }
    world_.reset();
    // Cleared after the services, because a service may remove its own hook while being destroyed,
    // as FrameScheduler does.
    for (auto& list : hooks_) list.clear();
    tCurrent = previous_;
}

Runtime* Runtime::Current() {
    return tCurrent;
}

void Runtime::Tick(float dt) {
    if (inFrame_) throw std::logic_error("Runtime::Tick called from inside a frame");
    // A NaN, infinite or negative dt still runs a whole frame, with no time passing.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    inFrame_ = true;
    // Reset by a destructor, so a frame left by an exception doesn't make every later Tick throw.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inFrame_};

    if (profile_) markTime_ = SteadySeconds();
    // The manual clock gets the full dt, while BeginFrame caps and scales its own share: realtime
    // keeps moving at time scale 0.
    if (manualClock_) manualClock_->Advance(dt);
    time_.BeginFrame(dt);
    world_->SetTime(time_.timeAsDouble());
    if (profile_) Mark(FrameSegment::Time);

    RunPhase(FramePhase::Input);
    if (profile_) Mark(FrameSegment::Input);
    RunPhase(FramePhase::SceneLoad);
    if (profile_) Mark(FrameSegment::SceneLoad);
    RunFixedSteps();
    if (profile_) Mark(FrameSegment::FixedSteps);
    world_->RunStart();
    if (profile_) Mark(FrameSegment::Start);
    world_->RunUpdate();
    if (profile_) Mark(FrameSegment::Update);
    RunPhase(FramePhase::Routines);
    if (profile_) Mark(FrameSegment::Routines);
    RunPhase(FramePhase::Tasks);
    if (profile_) Mark(FrameSegment::Tasks);
    RunPosted();
    if (profile_) Mark(FrameSegment::Posted);
    RunPhase(FramePhase::Tweens);
    if (profile_) Mark(FrameSegment::Tweens);
    world_->RunLateUpdate();
    if (profile_) Mark(FrameSegment::LateUpdate);
    RunPhase(FramePhase::EndOfFrame);
    if (profile_) Mark(FrameSegment::EndOfFrame);
    world_->RunDestroyQueue();
    if (profile_) Mark(FrameSegment::Destroy);
    RunPhase(FramePhase::Render);
    if (profile_) {
        Mark(FrameSegment::Render);
        ++profile_->frames;
    }
}

// Charges the time since the last mark to the segment and restarts from the same reading, so
// nothing between two segments goes uncounted.
void Runtime::Mark(FrameSegment segment) {
    const double now = SteadySeconds();
    profile_->seconds[static_cast<int>(segment)] += now - markTime_;
    markTime_ = now;
}

void Runtime::RunFixedSteps() {
    const float fixed = time_.fixedDeltaTime();
    // Read before a step raises inFixedStep_: until then deltaTime() is the capped, scaled frame
    // time, afterwards it is the fixed step.
    const float dt = time_.deltaTime();
    if (!(fixed > 0) || !std::isfinite(dt) || dt < 0) return;
    // The remainder carries over. With a step of 0.02 and frames of 0.05, the first frame runs two
    // steps and leaves 0.01; the next starts from 0.06 and runs three.
    fixedAccumulator_ += dt;
    // A step that is due up to rounding counts as due.
    const double due = fixed * (1.0 - 1e-5);
    int n = 0;
    while (fixedAccumulator_ >= due && n < options_.maxFixedStepsPerFrame) {
        time_.inFixedStep_ = true;
        ++time_.fixedStepCount_;
        world_->RunFixedUpdate();
        RunPhase(FramePhase::FixedStep);
        time_.inFixedStep_ = false;
        fixedAccumulator_ -= fixed;
        ++n;
    }
    // True only when the step cap ended the loop. Whole steps are dropped and the fraction is
    // kept: 0.25 at a step of 0.02 and a cap of 8 leaves 0.09, which becomes 0.01.
    if (fixedAccumulator_ >= fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, double{fixed});
    // A step accepted just short of due, such as 0.0199999 against 0.02, leaves a tiny negative
    // remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Runtime::Post(std::function<void()> work) {
    // The result is ignored, so an empty function or a closed queue goes unnoticed here;
    // postQueue() gives callers the bool.
    posted_->Post(std::move(work));
}

int Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1 and are shared by all phases, so RemoveFrameHook needs no phase.
    int id = ++nextHookId_;
    hooks_[static_cast<int>(phase)].push_back(std::make_unique<Hook>(Hook{id, std::move(hook)}));
    return id;
}

void Runtime::RemoveFrameHook(int id) {
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h->id == id && !h->removed) {
                // The call-back may be running right now: it goes at compaction.
                h->removed = true;
                hooksRemoved_ = true;
            }
    // Between frames no list is being walked, so the hook can go at once. Inside a frame it is
    // only marked, and the next phase to finish sweeps it out.
    if (!inFrame_) {
        for (auto& list : hooks_) std::erase_if(list, [](auto& h) { return h->removed; });
        hooksRemoved_ = false;
    }
}

void Runtime::RunPhase(FramePhase phase) {
    int p = static_cast<int>(phase);
    auto& list = hooks_[p];
    const size_t n = list.size();  // hooks added now first run next time
    for (size_t i = 0; i < n; ++i) {
        Hook* h = list[i].get();
        if (h->removed || !h->fn) continue;
        // Hooks are heap-held, so the list may grow while one runs, and a removed hook
        // keeps its callable until the compaction below.
        Guarded(PhaseName(p), h->fn);
    }
    // Phases don't nest, so no list is being walked here and all of them can be compacted,
    // including those of other phases.
    if (hooksRemoved_) {
        for (auto& l : hooks_) std::erase_if(l, [](auto& h) { return h->removed; });
        hooksRemoved_ = false;
    }
}

void Runtime::RunPosted() {
    // Work posted by these items lands in the queue, not in running_, so the loop below can't
    // grow. The swap also hands running_'s old capacity back to the queue.
    posted_->TakeAll(running_);
    for (auto& work : running_) Guarded("posted work", work);
    running_.clear();
}

int Runtime::NextServiceSlot() {
    static std::atomic<int> next{0};
    // Relaxed order is enough, as only the uniqueness of the number matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Owns the object from the moment of the call: Service() has already released its unique_ptr, so
// each refusal must destroy the object before throwing.
void Runtime::AddServiceRaw(std::type_index key, int slot, void* object, void (*destroy)(void*)) {
    if (servicesClosed_) {
        destroy(object);
        throw std::logic_error(std::string("service ") + key.name() +
                               " asked for while the Runtime is shutting down");
    }
    if (FindServiceSlot(slot)) {
        destroy(object);
        throw std::logic_error(std::string("service ") + key.name() +
                               " made twice (its constructor asks for itself)");
    }
    // Slot numbers are shared by the whole process, so a run may skip some: slot 5 on an empty
    // table grows it to 6 entries, the first five null.
    if (slots_.size() <= static_cast<size_t>(slot)) slots_.resize(static_cast<size_t>(slot) + 1);
    services_.push_back({key, slot, object, destroy});
    slots_[static_cast<size_t>(slot)] = object;
}

}  // namespace eng
