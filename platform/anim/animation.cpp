/*
 * Plays clips by moving a time value along each state and gathering the clip events it passes.
 * Advance steps the named states and the queued copies, drops finished copies, starts waiting ones
 * and only then sends the events, so receivers may call back into the component. The fresh_ flag
 * links the methods that start or move a state with Step, which then also counts an event exactly
 * at the starting time.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/animation_event_receiver.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"

namespace eng::anim {

// Enabling a queued copy by hand also ends its waiting, so StartWaiting will not set it back to 0
// later.
void AnimationState::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) waiting_ = false;
}

void AnimationState::SetTime(float time) {
    time_ = time;
    fresh_ = true;
}

// Looping states never wrap time_, so the result grows past 1: 2.5 s into a 1 s loop gives 2.5.
float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

Animation::Animation() = default;

// Time, enabled flags, queue, pending events and listeners are not taken over, and the
// AnimTickable base starts anew.
Animation::Animation(const Animation& other)
    : Behaviour(other),
      detail::AnimTickable(),
      clip_(other.clip_),
      playAutomatically_(other.playAutomatically_),
      wrapMode_(other.wrapMode_) {
    for (const auto& s : other.states_) {
        auto copy = std::make_unique<AnimationState>();
        copy->name_ = s->name_;
        copy->clip_ = s->clip_;
        copy->speed_ = s->speed_;
        copy->weight_ = s->weight_;
        copy->wrapMode_ = s->wrapMode_;
        states_.push_back(std::move(copy));
    }
}

Animation::~Animation() = default;

// Play() finds the default clip by name, so a state must exist under it; one already there is kept
// as it is.
void Animation::SetClip(AnimationClipPtr clip) {
    clip_ = clip;
    if (clip_ && !GetState(clip_->name())) AddClip(clip_);
}

void Animation::AddClip(AnimationClipPtr clip, std::string newName) {
    if (!clip) {
        log::Get("Animation")->warn("AddClip on '{}' with no clip", name());
        return;
    }
    if (newName.empty()) newName = clip->name();
    // Replacing the clip inside the existing state keeps pointers from GetState valid and
    // preserves speed, weight, wrap mode and the enabled flag.
    if (AnimationState* s = GetState(newName)) {
        s->clip_ = std::move(clip);
        s->time_ = 0;
        s->fresh_ = true;
        return;
    }
    auto state = std::make_unique<AnimationState>();
    state->name_ = std::move(newName);
    state->clip_ = std::move(clip);
    states_.push_back(std::move(state));
}

std::vector<AnimationClipPtr> Animation::clips() const {
    std::vector<AnimationClipPtr> out;
    for (const auto& s : states_) out.push_back(s->clip_);
    return out;
}

void Animation::SetClips(std::vector<AnimationClipPtr> clips) {
    for (auto& c : clips)
        if (c) AddClip(std::move(c));
}

void Animation::RemoveClip(std::string_view n) {
    std::erase_if(states_, [&](const auto& s) { return s->name_ == n; });
    std::erase_if(queue_, [&](const auto& s) { return s->name_ == n; });
}

AnimationState* Animation::GetState(std::string_view n) {
    for (auto& s : states_)
        if (s->name_ == n) return s.get();
    return nullptr;
}

bool Animation::Play(PlayMode mode) {
    if (!clip_) {
        log::Get("Animation")->warn("Play on '{}': there is no default clip", name());
        return false;
    }
    return Play(clip_->name(), mode);
}

bool Animation::Play(std::string_view n, PlayMode /*mode*/) {
    AnimationState* state = GetState(n);
    if (!state) {
        log::Get("Animation")->warn("Play on '{}': there is no clip named '{}'", name(), n);
        return false;
    }
    if (!isActiveAndEnabled()) return false;
    // One layer: playing a state stops every other one and empties the queue.
    for (auto& s : states_)
        if (s.get() != state && s->enabled_) {
            s->enabled_ = false;
            s->time_ = 0;
            s->fresh_ = true;
        }
    queue_.clear();
    // A state already playing keeps its time, so a repeated Play neither restarts it nor fires the
    // event under its head again.
    if (!state->enabled_) state->fresh_ = true;
    state->enabled_ = true;
    return true;
}

// The copy takes the original's settings as they are now; later changes to the original do not
// reach it. With nothing playing it starts within this call.
AnimationState* Animation::PlayQueued(std::string_view n, QueueMode queue, PlayMode /*mode*/) {
    AnimationState* original = GetState(n);
    if (!original) {
        log::Get("Animation")->warn("PlayQueued on '{}': there is no clip named '{}'", name(), n);
        return nullptr;
    }
    if (!isActiveAndEnabled()) return nullptr;
    auto copy = std::make_unique<AnimationState>();
    copy->name_ = original->name_;
    copy->clip_ = original->clip_;
    copy->speed_ = original->speed_;
    copy->weight_ = original->weight_;
    copy->wrapMode_ = original->wrapMode_;
    copy->clone_ = true;
    copy->queueMode_ = queue;
    copy->waiting_ = true;
    // The pointer survives growth of the queue, which moves only the unique_ptrs, but not Play or
    // Stop(), which clear it.
    AnimationState* raw = copy.get();
    queue_.push_back(std::move(copy));
    StartWaiting();
    return raw;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled_ = false;
        s->time_ = 0;
        s->fresh_ = true;
    }
    queue_.clear();
}

void Animation::Stop(std::string_view n) {
    for (auto& s : states_)
        if (s->name_ == n) {
            s->enabled_ = false;
            s->time_ = 0;
            s->fresh_ = true;
        }
    std::erase_if(queue_, [&](const auto& s) { return s->name_ == n; });
}

void Animation::Rewind() {
    // Only the time changes: enabled states play on from 0.
    for (auto* list : {&states_, &queue_})
        for (auto& s : *list) s->SetTime(0);
}

void Animation::Rewind(std::string_view n) {
    for (auto* list : {&states_, &queue_})
        for (auto& s : *list)
            if (s->name_ == n) s->SetTime(0);
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled_) return true;
    return !queue_.empty();
}

bool Animation::IsPlaying(std::string_view n) const {
    for (const auto* list : {&states_, &queue_})
        for (const auto& s : *list)
            if (s->name_ == n && (s->enabled_ || s->waiting_)) return true;
    return false;
}

WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    WrapMode w = s.wrapMode_ != WrapMode::Default ? s.wrapMode_ : wrapMode_;
    if (w == WrapMode::Default)
        w = s.clip_ && s.clip_->isLooping() ? WrapMode::Loop : WrapMode::Once;
    return w;
}

void Animation::Step(AnimationState& s, double dt) {
    if (!s.enabled_ || !s.clip_) return;
    const WrapMode wrap = EffectiveWrap(s);
    const bool loop = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    const double len = s.clip_->length();
    const double from = s.time_;
    double delta = dt * s.speed_;
    // A NaN or infinite step would spoil time_ for good, so it counts as no movement.
    if (!std::isfinite(delta)) delta = 0;
    s.time_ += delta;
    // While time stands still fresh_ stays set, so an event at the start waits for the first step
    // that moves.
    if (delta != 0) {
        detail::ForEachCrossedEvent(s.clip_->events(), len, loop, from, s.time_, s.fresh_,
                                    [&](const AnimationEvent& e) {
                                        // The entry shares ownership of the clip, which keeps the
                                        // raw pointer in the event valid even if a receiver
                                        // removes the clip.
                                        pending_.emplace_back(s.clip_, e);
                                        pending_.back().second.clip = s.clip_.get();
                                    });
        s.fresh_ = false;
    }
    // time_ stays unwrapped because the event walk tells loops apart by it: from 0.9 to 1.2 in a 1
    // s clip, an event at 0.1 is met at 1.1.
    if (loop) return;
    // Played backwards, the end is 0, so a state with negative speed must first be moved off 0 or
    // its first step ends it.
    const bool ended = delta >= 0 ? s.time_ >= len : s.time_ <= 0;
    if (!ended) return;
    if (wrap == WrapMode::ClampForever) {
        s.time_ = std::clamp(s.time_, 0.0, len);
        return;
    }
    s.enabled_ = false;
    s.time_ = 0;
    s.fresh_ = true;
}

void Animation::StartWaiting() {
    // The first waiting copy starts once nothing before it plays; PlayNow copies at once.
    bool busy = false;
    for (const auto& s : states_) busy = busy || s->enabled_;
    for (auto& q : queue_) {
        if (q->waiting_ && (q->queueMode_ == QueueMode::PlayNow || !busy)) {
            q->waiting_ = false;
            q->enabled_ = true;
            q->time_ = 0;
            q->fresh_ = true;
        }
        // A copy just started holds back those behind it: with B and C queued after A, the end of
        // A starts B, and C waits for B.
        busy = busy || q->enabled_ || q->waiting_;
    }
}

// Dispatch comes last because receivers may call Play or Stop and change the lists walked here, or
// destroy the component.
void Animation::Advance(float deltaTime) {
    for (auto& s : states_) Step(*s, deltaTime);
    for (auto& q : queue_) Step(*q, deltaTime);
    std::erase_if(queue_, [](const auto& q) { return !q->enabled_ && !q->waiting_; });
    StartWaiting();
    DispatchPending();
}

void Animation::DispatchPending() {
    // Receivers may step this animator again: their events join this loop.
    if (dispatching_) return;
    dispatching_ = true;
    // After destruction no member may be touched, so dispatching_ is not reset on this path.
    if (!detail::DispatchPendingEvents(*this, pending_, eventFired_)) return;  // destroyed
    dispatching_ = false;
}

void Animation::OnEnable() {
    AnimRegister();
    if (playAutomatically_ && clip_) Play();
}

// States and queue keep their times and resume on enabling, unless playAutomatically then plays
// the default clip, which clears the queue.
void Animation::OnDisable() {
    AnimUnregister();
}

}  // namespace eng::anim
