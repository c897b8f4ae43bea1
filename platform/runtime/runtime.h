#pragma once
// Runtime: everything global of one run (clock, time, application facts, the object
// World, per-run services). Runtime::Current() is the one alive Runtime of this thread.
// Tick(dt) runs one frame in a fixed order:
//   time, Input hooks, SceneLoad hooks, fixed steps, Start, Update, Routines hooks, Tasks
//   hooks then posted work, Tweens hooks, LateUpdate, EndOfFrame hooks, the destroy queue,
//   Render hooks.
// Fixed steps: the frame's scaled time is added to an accumulator, and while a whole
// Time::fixedDeltaTime is due (at most maxFixedStepsPerFrame times; the excess is dropped)
// one step runs: every FixedUpdate, then the FixedStep hooks (the physics step). Time
// scale 0 runs none.
// Post() is the one thread-safe entry: the work runs in the first posted-work phase that
// begins after Post returns (work posted from the posted-work phase waits for the next
// frame). Hooks of a phase run in the order they were added; a hook added during its own
// phase first runs the next time round; removing one (even itself) during a phase is safe.
// Exceptions escaping hooks, posted work or behaviour call-backs are logged, not rethrown.
// Services: Service<T>() makes T on first use, as T(Runtime&) or T(), and they are
// destroyed with the Runtime in reverse order of creation (after every scene's objects).
#include <functional>
#include <memory>
#include <thread>
#include <typeindex>
#include <vector>

#include "platform/core/world.h"
#include "platform/runtime/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/frame_profile.h"
#include "platform/runtime/post_queue.h"
#include "platform/runtime/runtime_options.h"
#include "platform/runtime/time.h"

namespace eng {

enum class FramePhase { Input, SceneLoad, Routines, Tasks, Tweens, EndOfFrame, Render, FixedStep };
inline constexpr int kFramePhaseCount = 8;

class ManualClock;

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The alive Runtime of this thread, or nullptr.
    static Runtime* Current();

    // One frame; dt in seconds of real time (negative counts as 0). Not re-entrant.
    void Tick(float dt);
    // Thread-safe.
    void Post(std::function<void()> work);
    // For threads that may outlive the Runtime.
    std::shared_ptr<PostQueue> postQueue() const { return posted_; }

    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    template <class T>
    T& Service();
    // The service if it exists already, else nullptr.
    template <class T>
    T* FindService() const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Application& application() { return *application_; }
    Clock& clock() const { return *clock_; }
    World& world() { return *world_; }

    // True on the thread that made the Runtime.
    bool OnFrameThread() const { return std::this_thread::get_id() == frameThread_; }
    bool inFrame() const { return inFrame_; }
    bool usesManualClock() const { return manualClock_ != nullptr; }

    // Adds each frame's time per segment to `profile` (null stops); returns the previous one.
    FrameProfile* SetProfile(FrameProfile* profile) {
        FrameProfile* old = profile_;
        profile_ = profile;
        return old;
    }

  private:
    struct Hook {
        int id;
        std::function<void()> fn;
        bool removed = false;
    };
    struct ServiceEntry {
        std::type_index key;
        int slot;
        void* object;
        void (*destroy)(void*);
    };
    // Each service type's index into slots_, handed out on its first use in the process
    // (a number per type, no run state): a look-up is a bounds check and a load.
    static int NextServiceSlot();
    template <class T>
    static int ServiceSlot() {
        static const int slot = NextServiceSlot();
        return slot;
    }
    void* FindServiceSlot(int slot) const {
        return static_cast<size_t>(slot) < slots_.size() ? slots_[static_cast<size_t>(slot)]
                                                         : nullptr;
    }

    void RunPhase(FramePhase phase);
    void RunPosted();
    void RunFixedSteps();
    void Mark(FrameSegment segment);
    void AddServiceRaw(std::type_index key, int slot, void* object, void (*destroy)(void*));

    RuntimeOptions options_;
    std::shared_ptr<Clock> clock_;
    ManualClock* manualClock_ = nullptr;
    double startMonotonic_ = 0;
    double fixedAccumulator_ = 0;
    FrameProfile* profile_ = nullptr;
    double markTime_ = 0;
    std::unique_ptr<World> world_;
    Time time_;
    std::unique_ptr<Application> application_;
    std::shared_ptr<PostQueue> posted_;
    std::vector<std::function<void()>> running_;
    std::vector<std::unique_ptr<Hook>> hooks_[kFramePhaseCount];
    int nextHookId_ = 0;
    bool hooksRemoved_ = false;
    std::vector<void*> slots_;  // by ServiceSlot<T>(); null where none was made
    std::vector<ServiceEntry> services_;
    bool servicesClosed_ = false;
    bool inFrame_ = false;
    std::thread::id frameThread_;
    Runtime* previous_ = nullptr;

    friend class Time;
};

template <class T>
T& Runtime::Service() {
    const int slot = ServiceSlot<T>();
    if (void* existing = FindServiceSlot(slot)) return *static_cast<T*>(existing);
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Runtime&>) {
        made = std::make_unique<T>(*this);
    } else {
        made = std::make_unique<T>();
    }
    // T's constructor may have made other services first: they outlive T.
    T* raw = made.release();
    AddServiceRaw(std::type_index(typeid(T)), slot, raw,
                  [](void* p) { delete static_cast<T*>(p); });
    return *raw;
}

template <class T>
T* Runtime::FindService() const {
    return static_cast<T*>(FindServiceSlot(ServiceSlot<T>()));
}

}  // namespace eng
