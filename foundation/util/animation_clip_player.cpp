/*
 * Drives one clip through a private playable graph that is built on demand. Operations that change
 * playback go through EnsureNode first, while the reading ones accept a missing node and give 0 or
 * false. The async plays start the node and then poll its normalised time through the base class's
 * WaitForEnd. Release drops graph and node together, so the next operation builds them afresh.
 */
#include "foundation/util/animation_clip_player.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"

namespace Brevik::Util {

// Graph, node and enabledOnce_ keep their defaults, so a copy can still play automatically on its
// own first enable.
AnimationClipPlayer::AnimationClipPlayer(const AnimationClipPlayer& other)
    : AnimationClipPlayerBase(other),
      _playAutomatically(other._playAutomatically),
      _animationClip(other._animationClip) {}

void AnimationClipPlayer::SetClip(eng::anim::AnimationClipPtr clip) {
    // Setting the same clip again keeps the graph, and with it the current time and speed.
    if (clip == _animationClip) return;
    Release();
    _animationClip = std::move(clip);
}

bool AnimationClipPlayer::EnsureNode() {
    if (node_.IsValid()) return true;
    if (!_animationClip) return false;
    // Clears away a graph whose node is no longer valid before a new one takes its place.
    Release();
    eng::GameObject* go = gameObject();
    auto* animator = go != nullptr ? go->GetComponent<eng::anim::Animator>() : nullptr;
    graph_ = eng::anim::PlayableGraph::Create(go != nullptr ? go->name() : "AnimationClipPlayer");
    graph_.SetTimeUpdateMode(eng::anim::DirectorUpdateMode::GameTime);
    node_ = eng::anim::AnimationClipPlayable::Create(graph_, _animationClip);
    auto output = eng::anim::AnimationPlayableOutput::Create(graph_, "output", animator);
    output.SetSourcePlayable(node_);
    graph_.Play();
    // The graph runs from here on, but the paused node holds its time until a caller plays it.
    node_.Pause();
    return true;
}

void AnimationClipPlayer::Release() {
    // Destroying the graph takes the node with it, so no orphan graph is stepped.
    if (graph_.IsValid()) graph_.Destroy();
    graph_ = {};
    node_ = {};
}

void AnimationClipPlayer::Play() {
    if (!EnsureNode()) return;
    if (node_.GetSpeed() <= 0) node_.SetSpeed(1);
    node_.SetTime(0);
    node_.Play();
}

// Not a coroutine itself, so Play has already run when the task is returned.
eng::Task<> AnimationClipPlayer::PlayAsync() {
    Play();
    return WaitForEnd(eng::Ref<AnimationClipPlayerBase>(this), true);
}

eng::Task<> AnimationClipPlayer::PlayBackwardsAsync() {
    return Backwards(eng::Ref<AnimationClipPlayer>(this));
}

// Static and given a Ref by value, so the coroutine can notice that the player was destroyed
// during the wait.
eng::Task<> AnimationClipPlayer::Backwards(eng::Ref<AnimationClipPlayer> self) {
    if (!self || !self->EnsureNode()) co_return;
    // A speed of 2 becomes -2 for the way back and is 2 again after the last line.
    self->node_.SetSpeed(-self->node_.GetSpeed());
    self->SetNormalizedTime(1);
    self->node_.Play();
    co_await WaitForEnd(eng::Ref<AnimationClipPlayerBase>(self.get()), false);
    // During the wait the player may have been destroyed, or SetClip may have released the node.
    if (!self || !self->node_.IsValid()) co_return;
    // Pausing comes before the speed is turned back, so the node rests at the start instead of
    // running forwards again.
    self->node_.Pause();
    self->node_.SetSpeed(-self->node_.GetSpeed());
}

void AnimationClipPlayer::Stop() {
    if (!EnsureNode()) return;
    node_.SetTime(0);
    node_.Pause();
}

void AnimationClipPlayer::Pause() {
    if (EnsureNode()) node_.Pause();
}

void AnimationClipPlayer::Restart() {
    if (EnsureNode()) node_.Play();
}

void AnimationClipPlayer::SetSpeed(float speed) {
    if (EnsureNode()) node_.SetSpeed(speed);
}

float AnimationClipPlayer::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? Time() / length : 0.0f;
}

void AnimationClipPlayer::SetNormalizedTime(float value) {
    if (!EnsureNode()) return;
    // For a clip of 4 s, 0.25 sets 1 s and 1.5 is clamped to the end at 4 s.
    node_.SetTime(static_cast<double>(Length()) * std::clamp(value, 0.0f, 1.0f));
}

float AnimationClipPlayer::Time() const {
    return node_.IsValid() ? static_cast<float>(node_.GetTime()) : 0.0f;
}

void AnimationClipPlayer::SetTime(float time) {
    if (EnsureNode()) node_.SetTime(time);
}

float AnimationClipPlayer::Length() const {
    return _animationClip ? _animationClip->length() : 0.0f;
}

bool AnimationClipPlayer::IsPlaying() const {
    return node_.IsValid() && node_.GetPlayState() == eng::anim::PlayState::Playing;
}

void AnimationClipPlayer::OnEnable() {
    // Enabling the object again later neither restarts the clip nor moves its time.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (_playAutomatically) Play();
}

void AnimationClipPlayer::OnDestroy() {
    Release();
}

void AnimationClipPlayer::Reflect(eng::reflect::TypeBuilder<AnimationClipPlayer>& t) {
    t.Field("_playAutomatically", &AnimationClipPlayer::_playAutomatically);
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::AnimationClipPlayer, "AnimationClipPlayer")
