#pragma once
// Waits for routines and tasks on skeleton animation:
//   co_await WaitForAnimationComplete(entry);   // its next completion (or its end, with
//                                               // includeEnd); over at once for an entry
//                                               // that is gone, or finished and not looping
//   co_await WaitForTrackEntryEnd(entry);       // until it leaves its track
//   co_await WaitForSkeletonEvent(state, "hit"); // the next event of that name
#include <string>
#include <utility>

#include "platform/core/event.h"
#include "platform/routine/custom_yield_instruction.h"
#include "platform/skel/animation_state.h"

namespace eng::skel {

class WaitForAnimationComplete : public CustomYieldInstruction {
  public:
    explicit WaitForAnimationComplete(TrackEntryPtr entry, bool includeEnd = false)
        : entry_(std::move(entry)) {
        if (!entry_ || entry_->isDisposed() || (!entry_->loop() && entry_->IsComplete())) {
            done_ = true;
            return;
        }
        complete_ = entry_->onComplete().Subscribe([this](TrackEntry&) { done_ = true; });
        if (includeEnd) end_ = entry_->onEnd().Subscribe([this](TrackEntry&) { done_ = true; });
    }
    bool keepWaiting() override { return !done_; }

  private:
    TrackEntryPtr entry_;
    bool done_ = false;
    eng::Connection complete_, end_;
};

class WaitForTrackEntryEnd : public CustomYieldInstruction {
  public:
    explicit WaitForTrackEntryEnd(TrackEntryPtr entry) : entry_(std::move(entry)) {
        if (!entry_ || entry_->isDisposed()) {
            done_ = true;
            return;
        }
        end_ = entry_->onEnd().Subscribe([this](TrackEntry&) { done_ = true; });
        dispose_ = entry_->onDispose().Subscribe([this](TrackEntry&) { done_ = true; });
    }
    bool keepWaiting() override { return !done_; }

  private:
    TrackEntryPtr entry_;
    bool done_ = false;
    eng::Connection end_, dispose_;
};

class WaitForSkeletonEvent : public CustomYieldInstruction {
  public:
    // `state` must outlive the subscription or end it by going away (both are safe).
    WaitForSkeletonEvent(AnimationState& state, std::string eventName)
        : name_(std::move(eventName)) {
        event_ = state.onEvent().Subscribe([this](TrackEntry&, const Event& e) {
            if (e.name() == name_) done_ = true;
        });
    }
    bool keepWaiting() override { return !done_; }

  private:
    std::string name_;
    bool done_ = false;
    eng::Connection event_;
};

}  // namespace eng::skel
