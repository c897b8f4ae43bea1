#pragma once
// FrameScheduler: the per-run service that drives the kit's frame streams (timers,
// every-update streams, value watchers). Its tasks step once per frame in the Routines
// phase (right after Update), starting with the frame after the one they were added in.
// A task that throws is logged and stopped, the others go on. No threads.
#include <cstdint>
#include <memory>

#include "platform/rx/live_list.h"
#include "platform/rx/subscription.h"

namespace eng {
class Runtime;
class Time;
}  // namespace eng

namespace eng::rx {

class FrameScheduler {
  public:
    // Work stepped once per frame until it stops itself or is disposed.
    class Task : public detail::Disposable {
      public:
        virtual void Step(const Time& time) = 0;
        void Dispose() final { Stop(); }
        bool alive = true;
        std::size_t liveSlot = 0;

      protected:
        // Stops stepping; safe from inside Step.
        void Stop();

      private:
        friend class FrameScheduler;
        std::weak_ptr<detail::LiveList<Task>> list_;
        std::int64_t addedInFrame_ = 0;
    };

    explicit FrameScheduler(Runtime& runtime);
    ~FrameScheduler();
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // The scheduler of Runtime::Current(); throws std::logic_error when there is none.
    static FrameScheduler& Current();

    Subscription Add(std::shared_ptr<Task> task);

    Runtime& runtime() const { return runtime_; }
    std::size_t taskCount() const { return tasks_->size(); }

  private:
    void RunFrame();

    Runtime& runtime_;
    std::shared_ptr<detail::LiveList<Task>> tasks_;
    int hookId_ = 0;
};

}  // namespace eng::rx
