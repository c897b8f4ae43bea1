#include "platform/skel/animation_state.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skeleton.h"

namespace eng::skel {

namespace {

// A scale that would stick (NaN) or run time backwards is refused.
bool AcceptScale(float s, const char* what) {
    if (std::isfinite(s) && s >= 0) return true;
    log::Get("Skeleton")->warn("{} time scale {} refused (kept the previous one)", what, s);
    return false;
}

// NaN would stick (and stop the queue behind it); an infinity is allowed only where it
// means "never".
bool AcceptTime(float t, const char* what, bool infinityMeansNever = false) {
    if (std::isfinite(t) || (infinityMeansNever && t > 0 && std::isinf(t))) return true;
    log::Get("Skeleton")->warn("track entry {} {} refused (kept the previous one)", what, t);
    return false;
}

// Most entries have no handlers of their own: skip the call machinery for them.
template <class E, class... Args>
void Notify(E& event, Args&... args) {
    if (event.subscriberCount() > 0) event.Invoke(args...);
}

template <class E>
void DropHandlers(E& event) {
    if (event.subscriberCount() == 0) return;
    std::destroy_at(&event);
    std::construct_at(&event);
}

}  // namespace

void TrackEntry::SetDelay(float delay) {
    if (AcceptTime(delay, "delay")) delay_ = delay;
}
void TrackEntry::SetTrackTime(float t) {
    if (AcceptTime(t, "track time")) trackTime_ = t;
}
void TrackEntry::SetTrackEnd(float t) {
    if (AcceptTime(t, "track end", true)) trackEnd_ = t;
}
void TrackEntry::SetAnimationStart(float t) {
    if (AcceptTime(t, "animation start")) animationStart_ = t;
}
void TrackEntry::SetAnimationEnd(float t) {
    if (AcceptTime(t, "animation end")) animationEnd_ = t;
}

// Entries nobody holds, ready for reuse, and the freed blocks their handles were made in.
// A handle (TrackEntryPtr) shares the ownership of a Lease: when the last one goes, the
// entry comes back here reset, and the next handle is a new generation in a new block.
// One pool serves every state of a run (a Runtime service): each state of a packed lane
// needs a few entries only at its busiest moments (a hit reaction queued behind an
// action it interrupts), which a pool of its own would meet with new entries long after
// the start; shared, those moments even out, and a state made later (a spawn) finds
// entries waiting. Bounded: it keeps at most kMaxFree of each.
struct AnimationState::Pool {
    // A packed lane of 60 actors holds up to about three entries each at once.
    static constexpr size_t kMaxFree = 256;

    struct Lease {
        Lease(std::shared_ptr<Pool> p, std::unique_ptr<TrackEntry> e)
            : pool(std::move(p)), entry(std::move(e)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool->Recycle(std::move(entry)); }
        std::shared_ptr<Pool> pool;
        std::unique_ptr<TrackEntry> entry;
    };

    template <class T>
    struct Allocator {
        using value_type = T;
        explicit Allocator(std::shared_ptr<Pool> p) : pool(std::move(p)) {}
        template <class U>
        Allocator(const Allocator<U>& other) : pool(other.pool) {}  // NOLINT: rebinding
        T* allocate(size_t n) { return static_cast<T*>(pool->TakeBlock(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { pool->GiveBlock(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return pool == other.pool;
        }
        std::shared_ptr<Pool> pool;
    };

    Pool() {
        entries.reserve(kMaxFree);
        blocks.reserve(kMaxFree);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        for (void* b : blocks) ::operator delete(b);
    }

    void Recycle(std::unique_ptr<TrackEntry> entry) {
        entry->Reset();
        if (entries.size() < kMaxFree) entries.push_back(std::move(entry));
    }
    std::unique_ptr<TrackEntry> TakeEntry() {
        if (entries.empty()) return std::make_unique<TrackEntry>();
        auto e = std::move(entries.back());
        entries.pop_back();
        return e;
    }
    void* TakeBlock(size_t bytes) {
        if (bytes == blockBytes && !blocks.empty()) {
            void* b = blocks.back();
            blocks.pop_back();
            return b;
        }
        return ::operator new(bytes);
    }
    void GiveBlock(void* b, size_t bytes) {
        if (blockBytes == 0) blockBytes = bytes;
        if (bytes == blockBytes && blocks.size() < kMaxFree) {
            blocks.push_back(b);
            return;
        }
        ::operator delete(b);
    }

    std::vector<std::unique_ptr<TrackEntry>> entries;
    std::vector<void*> blocks;
    size_t blockBytes = 0;
};

void TrackEntry::SetTimeScale(float s) {
    if (AcceptScale(s, "track entry")) timeScale_ = s;
}

void AnimationState::SetTimeScale(float s) {
    if (AcceptScale(s, "animation state")) timeScale_ = s;
}

void TrackEntry::Reset() {
    data_.reset();
    animation_ = nullptr;
    trackIndex_ = 0;
    loop_ = false;
    delay_ = 0;
    trackTime_ = 0;
    trackLast_ = nextTrackLast_ = -1;
    trackEnd_ = std::numeric_limits<float>::max();
    animationStart_ = animationEnd_ = 0;
    animationLast_ = nextAnimationLast_ = -1;
    timeScale_ = 1;
    disposed_ = false;
    left_ = false;
    next_.reset();
    // Nobody holds the entry any more: its handlers must not hear the next animation.
    DropHandlers(start_);
    DropHandlers(interrupt_);
    DropHandlers(end_);
    DropHandlers(dispose_);
    DropHandlers(complete_);
    DropHandlers(event_);
}

float TrackEntry::AnimationTime() const {
    if (loop_) {
        const float duration = animationEnd_ - animationStart_;
        if (duration == 0) return animationStart_;
        return std::fmod(trackTime_, duration) + animationStart_;
    }
    return std::min(trackTime_ + animationStart_, animationEnd_);
}

namespace {

// The run's pool of entries (a state made off any run's thread has one of its own).
struct SharedEntryPool {
    std::shared_ptr<AnimationState::Pool> pool = std::make_shared<AnimationState::Pool>();
};

std::shared_ptr<AnimationState::Pool> RunPool() {
    if (Runtime* rt = Runtime::Current()) return rt->Service<SharedEntryPool>().pool;
    return std::make_shared<AnimationState::Pool>();
}

}  // namespace

AnimationState::AnimationState(SkeletonDataPtr data)
    : data_(std::move(data)), pool_(RunPool()) {
    if (!data_) throw std::invalid_argument("an animation state needs skeleton data");
}

const Animation& AnimationState::Find(std::string_view name) const {
    const Animation* a = data_->FindAnimation(name);
    if (!a)
        throw std::invalid_argument("skeleton '" + data_->name + "' has no animation '" +
                                    std::string(name) + "'");
    return *a;
}

TrackEntryPtr& AnimationState::ExpandToIndex(int index) {
    if (index < 0)
        throw std::invalid_argument("track index must be 0 or more, got " + std::to_string(index));
    if (static_cast<size_t>(index) >= tracks_.size())
        tracks_.resize(static_cast<size_t>(index) + 1);
    return tracks_[static_cast<size_t>(index)];
}

TrackEntryPtr AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)];
}

TrackEntryPtr AnimationState::NewEntry(int trackIndex, const Animation& animation, bool loop) {
    auto lease = std::allocate_shared<Pool::Lease>(Pool::Allocator<Pool::Lease>(pool_), pool_,
                                                   pool_->TakeEntry());
    TrackEntry* raw = lease->entry.get();
    TrackEntryPtr e(std::move(lease), raw);
    e->data_ = data_;
    e->animation_ = &animation;
    e->trackIndex_ = trackIndex;
    e->loop_ = loop;
    e->animationEnd_ = animation.duration();
    return e;
}

void AnimationState::Leave(TrackEntry& entry) {
    entry.left_ = true;
}

void AnimationState::Push(Note note, const TrackEntryPtr& entry, const Event* e) {
    queue_.push_back({note, entry, e, e ? data_ : nullptr});
}

void AnimationState::DisposeNext(TrackEntry& entry) {
    TrackEntryPtr next = std::move(entry.next_);
    entry.next_.reset();
    while (next) {
        Leave(*next);
        Push(Note::Dispose, next);
        TrackEntryPtr after = std::move(next->next_);
        next->next_.reset();
        next = std::move(after);
    }
}

void AnimationState::SetCurrent(int index, TrackEntryPtr entry, bool interrupt) {
    TrackEntryPtr& slot = ExpandToIndex(index);
    TrackEntryPtr from = std::move(slot);
    slot = entry;
    if (from && interrupt) Push(Note::Interrupt, from);
    Push(Note::Start, entry);
    if (from) {
        from->next_.reset();
        Leave(*from);
        Push(Note::End, from);
    }
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                           bool loop) {
    return SetAnimation(trackIndex, Find(animationName), loop);
}

TrackEntryPtr AnimationState::SetAnimation(int trackIndex, const Animation& animation, bool loop) {
    bool interrupt = true;
    TrackEntryPtr& current = ExpandToIndex(trackIndex);
    if (current) {
        if (current->nextTrackLast_ == -1) {
            // Never applied: drop it without an interruption of what it replaced.
            TrackEntryPtr dropped = std::move(current);
            current.reset();
            Leave(*dropped);
            Push(Note::Interrupt, dropped);
            Push(Note::End, dropped);
            DisposeNext(*dropped);
            interrupt = false;
        } else {
            DisposeNext(*current);
        }
    }
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop);
    SetCurrent(trackIndex, entry, interrupt);
    Drain();
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, std::string_view animationName,
                                           bool loop, float delay) {
    return AddAnimation(trackIndex, Find(animationName), loop, delay);
}

TrackEntryPtr AnimationState::AddAnimation(int trackIndex, const Animation& animation, bool loop,
                                           float delay) {
    TrackEntry* last = ExpandToIndex(trackIndex).get();
    if (last)
        while (last->next_) last = last->next_.get();
    TrackEntryPtr entry = NewEntry(trackIndex, animation, loop);
    if (!last) {
        SetCurrent(trackIndex, entry, true);
        Drain();
    } else {
        last->next_ = entry;
        if (delay <= 0) {
            const float duration = last->animationEnd_ - last->animationStart_;
            if (duration != 0) {
                if (last->loop_)
                    delay += duration * (1 + std::floor(last->trackTime_ / duration));
                else
                    delay += std::max(duration, last->trackTime_);
            } else {
                delay = last->trackTime_;
            }
        }
    }
    entry->delay_ = delay;
    return entry;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    TrackEntryPtr current = std::move(tracks_[static_cast<size_t>(trackIndex)]);
    tracks_[static_cast<size_t>(trackIndex)].reset();
    if (!current) return;
    Leave(*current);
    Push(Note::End, current);
    DisposeNext(*current);
    Drain();
}

void AnimationState::ClearTracks() {
    const bool old = drainDisabled_;
    drainDisabled_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
    tracks_.clear();
    drainDisabled_ = old;
    Drain();
}

void AnimationState::Update(float delta) {
    if (!std::isfinite(delta) || delta < 0) delta = 0;
    delta *= timeScale_;
    // No handler runs before the Drain at the end: the track's own pointer holds the entry.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i].get();
        if (!current) continue;
        current->animationLast_ = current->nextAnimationLast_;
        current->trackLast_ = current->nextTrackLast_;
        float currentDelta = delta * current->timeScale_;
        if (current->delay_ > 0) {
            current->delay_ -= currentDelta;
            if (current->delay_ > 0) continue;
            currentDelta = -current->delay_;
            current->delay_ = 0;
        }
        if (const TrackEntryPtr& next = current->next_) {
            // Past the queued entry's delay: switch, keeping the time left over.
            const float nextTime = current->trackLast_ - next->delay_;
            if (nextTime >= 0) {
                next->delay_ = 0;
                next->trackTime_ +=
                    current->timeScale_ == 0
                        ? 0
                        : (nextTime / current->timeScale_ + delta) * next->timeScale_;
                current->trackTime_ += currentDelta;
                SetCurrent(static_cast<int>(i), TrackEntryPtr(next), true);
                continue;
            }
        } else if (current->trackLast_ >= current->trackEnd_) {
            TrackEntryPtr ended = std::move(tracks_[i]);
            tracks_[i].reset();
            Leave(*ended);
            Push(Note::End, ended);
            DisposeNext(*ended);
            continue;
        }
        current->trackTime_ += currentDelta;
    }
    Drain();
}

namespace {

// The event keys in (lastTime, time], wrapping once when time went back (a loop).
void FireEvents(const Animation& a, float lastTime, float time, std::vector<const Event*>& out) {
    const auto& keys = a.events();
    if (keys.empty()) return;
    if (lastTime > time) {
        FireEvents(a, lastTime, std::numeric_limits<float>::max(), out);
        lastTime = -1;
    } else if (lastTime >= keys.back().time) {
        return;
    }
    if (time < keys.front().time) return;
    for (const auto& k : keys)
        if (k.time > lastTime && k.time <= time) out.push_back(&k);
}

}  // namespace

void AnimationState::QueueEvents(const TrackEntryPtr& entry, float animationTime,
                                 const std::vector<const Event*>& fired) {
    const float animationStart = entry->animationStart_, animationEnd = entry->animationEnd_;
    const float duration = animationEnd - animationStart;
    const float trackLastWrapped = std::fmod(entry->trackLast_, duration);
    // Events before the wrap (or the completion), then the completion, then the rest.
    size_t i = 0;
    for (; i < fired.size(); ++i) {
        const Event* e = fired[i];
        if (e->time < trackLastWrapped) break;
        if (e->time > animationEnd) continue;
        Push(Note::Event, entry, e);
    }
    bool complete;
    if (entry->loop_)
        complete = duration == 0 || trackLastWrapped > std::fmod(entry->trackTime_, duration);
    else
        complete = animationTime >= animationEnd && entry->animationLast_ < animationEnd;
    if (complete) Push(Note::Complete, entry);
    for (; i < fired.size(); ++i) {
        if (fired[i]->time < animationStart) continue;
        Push(Note::Event, entry, fired[i]);
    }
}

void AnimationState::QueueLoopingEvents(const TrackEntryPtr& entry) {
    // Track time does not wrap: loop k covers [k * duration, (k + 1) * duration).
    const double start = entry->animationStart_, end = entry->animationEnd_;
    const double duration = end - start;
    const double now = entry->trackTime_, last = entry->trackLast_;
    const auto nowLoop = static_cast<long long>(std::floor(now / duration));
    const double nowIn = now - static_cast<double>(nowLoop) * duration;
    long long lastLoop;
    double lastIn;
    if (last < 0) {
        lastLoop = 0;
        lastIn = -1;  // never applied: a key at 0 fires
    } else if (now < last) {
        lastLoop = nowLoop;  // moved back by hand: a seek fires nothing
        lastIn = nowIn;
    } else {
        lastLoop = static_cast<long long>(std::floor(last / duration));
        lastIn = last - static_cast<double>(lastLoop) * duration;
    }
    if (nowLoop - lastLoop > kMaxLoopsPerStep) {
        lastLoop = nowLoop - kMaxLoopsPerStep;
        lastIn = -1;
    }
    const auto& keys = entry->animation_->events();
    for (long long k = lastLoop; k <= nowLoop; ++k) {
        const double lower = k == lastLoop ? lastIn : -1;
        const double upper = k == nowLoop ? nowIn : std::numeric_limits<double>::infinity();
        for (const auto& key : keys) {
            if (key.time < start || key.time > end) continue;
            const double t = key.time - start;
            if (t > lower && t <= upper) Push(Note::Event, entry, &key);
        }
        if (k < nowLoop) Push(Note::Complete, entry);
    }
}

bool AnimationState::Apply(Skeleton& /*skeleton*/) {
    bool applied = false;
    std::vector<const Event*>& fired = fired_;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // Handlers run only in the Drain below: the track's pointer holds the entry.
        const TrackEntryPtr& current = tracks_[i];
        if (!current || current->delay_ > 0) continue;
        applied = true;
        float animationLast = current->animationLast_;
        float animationTime = current->AnimationTime();
        const float duration = current->animationEnd_ - current->animationStart_;
        if (current->loop_ && duration > 0) {
            QueueLoopingEvents(current);
            current->nextAnimationLast_ = animationTime;
            current->nextTrackLast_ = current->trackTime_;
            continue;
        }
        float lastTime = animationLast, time = animationTime;
        if (current->loop_ && duration != 0) {
            time = std::fmod(time, duration);
            if (lastTime > 0) lastTime = std::fmod(lastTime, duration);
        }
        fired.clear();
        FireEvents(*current->animation_, lastTime, time, fired);
        QueueEvents(current, animationTime, fired);
        current->nextAnimationLast_ = animationTime;
        current->nextTrackLast_ = current->trackTime_;
    }
    Drain();
    return applied;
}

void AnimationState::Drain() {
    if (draining_ || drainDisabled_ || queue_.empty()) return;
    // A handler may destroy the owner (state and skeleton): keep both to the end.
    const std::shared_ptr<AnimationState> self = weak_from_this().lock();
    const std::shared_ptr<const void> companion = companion_.lock();
    draining_ = true;
    // A handler that throws loses its own notification only; the state stays usable.
    struct Guard {
        AnimationState& s;
        size_t& i;
        ~Guard() {
            if (!s.draining_) return;
            s.queue_.erase(
                s.queue_.begin(),
                s.queue_.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, s.queue_.size())));
            s.draining_ = false;
        }
    };
    size_t i = 0;
    Guard guard{*this, i};
    // Handlers may queue more: they go out in this same loop, in order.
    for (; i < queue_.size(); ++i) {
        // Moved out: handlers may queue more (and so move the list).
        const Queued q = std::move(queue_[i]);
        TrackEntry& e = *q.entry;
        switch (q.note) {
            case Note::Start:
                Notify(e.start_, e);
                Notify(start_, e);
                break;
            case Note::Interrupt:
                Notify(e.interrupt_, e);
                Notify(interrupt_, e);
                break;
            case Note::End:
                Notify(e.end_, e);
                Notify(end_, e);
                [[fallthrough]];
            case Note::Dispose:
                if (!e.disposed_) {
                    e.disposed_ = true;
                    Notify(e.dispose_, e);
                    Notify(dispose_, e);
                }
                break;
            case Note::Complete:
                if (e.left_) break;  // replaced during this delivery
                Notify(e.complete_, e);
                Notify(complete_, e);
                break;
            case Note::Event:
                if (e.left_) break;
                Notify(e.event_, e, *q.event);
                Notify(event_, e, *q.event);
                break;
        }
    }
    queue_.clear();
    draining_ = false;
}

}  // namespace eng::skel
