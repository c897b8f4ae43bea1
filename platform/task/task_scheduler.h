#pragma once
// TaskScheduler: the per-run service behind tasks. It polls the tasks' frame waits in
// the Runtime's tasks phase (a wait begun in frame N is first looked at in frame N+1),
// and keeps a list of every task body alive in the run: when the Runtime goes, each is
// destroyed (locals' destructors run) without being resumed, and Tasks still held read
// Canceled. Reach it as Runtime::Service<TaskScheduler>(). Frame-loop only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/routine/wait_clock.h"

namespace eng {

class Runtime;
class Time;

namespace detail {

// A task suspended on a frame wait; lives in the awaiter, inside the coroutine frame.
struct TaskWaitNode {
    std::coroutine_handle<> handle;
    bool (*poll)(void* owner, const WaitClock& clock) noexcept = nullptr;
    void* owner = nullptr;
    std::int64_t frame = 0;
    bool registered = false;
};

// Registry links of a task body (the promise's base).
struct TaskBodyLink {
    TaskBodyLink* prev = nullptr;
    TaskBodyLink* next = nullptr;
    std::coroutine_handle<> frame;
};

}  // namespace detail

class TaskScheduler {
public:
    explicit TaskScheduler(Runtime& runtime);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of Runtime::Current(); throws std::logic_error without a Runtime.
    static TaskScheduler& Current();

    const Time& time() const { return *time_; }
    bool shuttingDown() const { return shuttingDown_; }
    // Task bodies alive (started, not yet ended).
    std::size_t pendingCount() const { return bodies_; }
    std::size_t waitingCount() const { return waiting_.size(); }

    // ---- used by task awaiters and promises ----
    void AddWait(detail::TaskWaitNode* node);
    void RemoveWait(detail::TaskWaitNode* node) noexcept;
    void AddBody(detail::TaskBodyLink* link) noexcept;
    void RemoveBody(detail::TaskBodyLink* link) noexcept;
    void Defer(std::coroutine_handle<> h);

private:
    void RunTaskPhase();

    Runtime* runtime_;
    const Time* time_;
    std::vector<detail::TaskWaitNode*> waiting_, processing_;
    std::vector<std::coroutine_handle<>> deferred_, deferredProcessing_;
    detail::TaskBodyLink* head_ = nullptr;
    std::size_t bodies_ = 0;
    int hook_ = -1;
    bool inPhase_ = false;
    bool shuttingDown_ = false;
};

}  // namespace eng
