#pragma once
// AnimationState: tracks of skeleton animations. Each track plays one TrackEntry and may
// hold a queue of entries to follow it. Update(delta) moves time (times the state's and
// each entry's timeScale); Apply(skeleton) fires what the step crossed. Notifications,
// on the entry first and then on the state: start (an entry becomes current),
// interrupt (it is replaced), end (it leaves its track; dispose follows), dispose,
// complete (a loop or the animation finished: once per loop for a looping entry, once
// for the other), event (a key of the event timeline, during Apply).
//  - SetAnimation replaces the track's current entry (and drops its queue).
//  - AddAnimation queues after the last entry: with delay > 0, that many seconds after
//    the previous entry starts; with delay <= 0, when the previous one ends (its next
//    loop end when it loops) plus the delay. Time left over from the frame carries into
//    the queued entry.
//  - A non-looping entry holds its last frame until replaced or cleared.
// Poses are not blended (mixes are instant): a replaced entry ends at once.
// Handlers may set, add and clear animations: what they cause is delivered after them,
// in order. A handler may also destroy the owner of the state (and its skeleton): a state
// held by a shared_ptr keeps itself, and the companion set with KeepAliveWith, alive
// until the delivery in progress is over. A handler that throws loses its own
// notification only; the state stays usable.
// A step that crosses several loops fires every loop's events in order and one completion
// per loop, at most kMaxLoopsPerStep loops per step (the latest ones).
// Time scales (entry, state) must be finite and not negative: anything else is refused
// (the previous scale stays, with a warning), so time never runs backwards; 0 pauses.
// Entries are shared (TrackEntryPtr) so a holder may keep one after it ends. An entry
// that has left its track delivers nothing more (an entry replaced from its own handler
// loses the rest of that step's events and completions). Once no TrackEntryPtr holds
// it, its storage is reused by a later Set/AddAnimation of any state of the same run
// (a bounded store the run's states share), handlers dropped, so steady loops of
// animations, across a lane of states, allocate nothing; each reuse is a new generation:
// a weak_ptr to the old entry reads expired, never the new one.
// Times (track time, track end, delay, animation start and end) must be numbers: NaN is
// refused, as are infinities except a track end of +infinity (never).
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/skel/skeleton_data.h"

namespace eng::skel {

class AnimationState;
class Skeleton;

class TrackEntry {
  public:
    int trackIndex() const { return trackIndex_; }
    const Animation& animation() const { return *animation_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // While current: seconds before its time starts moving. While queued: see AddAnimation.
    float delay() const { return delay_; }
    void SetDelay(float delay);
    float trackTime() const { return trackTime_; }
    void SetTrackTime(float t);
    // The track clears itself once trackTime passes this (default: never).
    float trackEnd() const { return trackEnd_; }
    void SetTrackEnd(float t);
    float animationStart() const { return animationStart_; }
    void SetAnimationStart(float t);
    float animationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float t);
    // The time within the animation (wrapped when looping, held at the end otherwise).
    float AnimationTime() const;
    float timeScale() const { return timeScale_; }
    // Refused (kept, logged) when not finite or negative.
    void SetTimeScale(float s);
    // The entry queued after this one, or null.
    TrackEntry* next() const { return next_.get(); }
    // True once the animation has played through once.
    bool IsComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }
    // True once it has left its track (ended or dropped from a queue).
    bool isDisposed() const { return disposed_; }

    eng::Event<TrackEntry&>& onStart() { return start_; }
    eng::Event<TrackEntry&>& onInterrupt() { return interrupt_; }
    eng::Event<TrackEntry&>& onEnd() { return end_; }
    eng::Event<TrackEntry&>& onDispose() { return dispose_; }
    eng::Event<TrackEntry&>& onComplete() { return complete_; }
    eng::Event<TrackEntry&, const Event&>& onEvent() { return event_; }

  private:
    friend class AnimationState;
    void Reset();
    SkeletonDataPtr data_;  // keeps the animation alive
    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    float delay_ = 0;
    float trackTime_ = 0, trackLast_ = -1, nextTrackLast_ = -1;
    float trackEnd_ = std::numeric_limits<float>::max();
    float animationStart_ = 0, animationEnd_ = 0;
    float animationLast_ = -1, nextAnimationLast_ = -1;
    float timeScale_ = 1;
    bool disposed_ = false;
    bool left_ = false;  // off its track: its pending events and completions are dropped
    std::shared_ptr<TrackEntry> next_;
    eng::Event<TrackEntry&> start_, interrupt_, end_, dispose_, complete_;
    eng::Event<TrackEntry&, const Event&> event_;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState : public std::enable_shared_from_this<AnimationState> {
  public:
    static constexpr int kMaxLoopsPerStep = 64;

    explicit AnimationState(SkeletonDataPtr data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    void Update(float delta);
    // Fires the events and completions of the last Update; false when no track played.
    bool Apply(Skeleton& skeleton);

    // Throw std::invalid_argument for an animation the skeleton lacks or a negative track.
    TrackEntryPtr SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    TrackEntryPtr SetAnimation(int trackIndex, const Animation& animation, bool loop);
    TrackEntryPtr AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                               float delay);
    TrackEntryPtr AddAnimation(int trackIndex, const Animation& animation, bool loop, float delay);
    void ClearTracks();
    void ClearTrack(int trackIndex);
    // The current entry of the track, or null.
    TrackEntryPtr GetCurrent(int trackIndex) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    float timeScale() const { return timeScale_; }
    // Refused (kept, logged) when not finite or negative.
    void SetTimeScale(float s);
    // Something else a delivery keeps alive (the skeleton of the owner), held weakly.
    void KeepAliveWith(std::weak_ptr<const void> companion) { companion_ = std::move(companion); }

    eng::Event<TrackEntry&>& onStart() { return start_; }
    eng::Event<TrackEntry&>& onInterrupt() { return interrupt_; }
    eng::Event<TrackEntry&>& onEnd() { return end_; }
    eng::Event<TrackEntry&>& onDispose() { return dispose_; }
    eng::Event<TrackEntry&>& onComplete() { return complete_; }
    eng::Event<TrackEntry&, const Event&>& onEvent() { return event_; }

    struct Pool;  // the storage of entries nobody holds, and of their handles

  private:
    enum class Note { Start, Interrupt, End, Dispose, Complete, Event };
    struct Queued {
        Note note;
        TrackEntryPtr entry;
        const Event* event;
        SkeletonDataPtr keep;  // the event lives in the data
    };

    const Animation& Find(std::string_view name) const;
    TrackEntryPtr& ExpandToIndex(int index);
    TrackEntryPtr NewEntry(int trackIndex, const Animation& animation, bool loop);
    void SetCurrent(int index, TrackEntryPtr entry, bool interrupt);
    void DisposeNext(TrackEntry& entry);
    void QueueLoopingEvents(const TrackEntryPtr& entry);
    void QueueEvents(const TrackEntryPtr& entry, float animationTime,
                     const std::vector<const Event*>& fired);
    void Leave(TrackEntry& entry);
    void Push(Note note, const TrackEntryPtr& entry, const Event* e = nullptr);
    void Drain();

    SkeletonDataPtr data_;
    std::vector<TrackEntryPtr> tracks_;
    float timeScale_ = 1;
    std::vector<Queued> queue_;
    std::vector<const Event*> fired_;   // scratch of Apply, kept to spare allocations
    std::shared_ptr<Pool> pool_;
    std::weak_ptr<const void> companion_;
    bool draining_ = false;
    bool drainDisabled_ = false;
    eng::Event<TrackEntry&> start_, interrupt_, end_, dispose_, complete_;
    eng::Event<TrackEntry&, const Event&> event_;
};

}  // namespace eng::skel
