/*
 * Plays one of several clips through a single graph whose output is switched to the chosen clip's
 * node. Build makes nodes_ in the order of _animationClips, so one index serves both, and current_
 * names the node in use or is -1. Waiting works by polling Ended, which looks at current_ on each
 * check. Replacing the clips or destroying the player goes through Release, which resets all of
 * this state.
 */
#include "foundation/util/animation_clips_player.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/task/delay.h"

namespace Brevik::Util {

namespace {

// Without a Runtime this is 0 each time, which Repeat takes as no frame passed.
std::int64_t FrameNow() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt != nullptr ? rt->time().frameCount() : 0;
}

eng::Task<> WaitFor(std::function<bool()> done) {
    co_await eng::WaitUntil(std::move(done), eng::CancellationToken{});
}

}  // namespace

AnimationClipsPlayer::AnimationClipsPlayer(const AnimationClipsPlayer& other)
    : eng::Behaviour(other), _animationClips(other._animationClips) {}

void AnimationClipsPlayer::SetClips(std::vector<eng::anim::AnimationClipPtr> clips) {
    // Build reads the length of each clip and needs them non-null. Dropping one shifts the indices
    // after it: in {a, null, b}, b is played with index 1.
    std::erase(clips, nullptr);
    _animationClips = std::move(clips);
    Build();
}

void AnimationClipsPlayer::Awake() {
    Build();
}

void AnimationClipsPlayer::Build() {
    Release();
    eng::GameObject* go = gameObject();
    auto* animator = go != nullptr ? go->GetComponent<eng::anim::Animator>() : nullptr;
    graph_ = eng::anim::PlayableGraph::Create(go != nullptr ? go->name() : "AnimationClipsPlayer");
    graph_.SetTimeUpdateMode(eng::anim::DirectorUpdateMode::GameTime);
    for (const auto& clip : _animationClips) {
        nodes_.push_back(eng::anim::AnimationClipPlayable::Create(graph_, clip));
        // Ended divides by this duration, so it has to be set on each node.
        nodes_.back().SetDuration(clip->length());
    }
    output_ = eng::anim::AnimationPlayableOutput::Create(graph_, "output", animator);
}

void AnimationClipsPlayer::Release() {
    if (graph_.IsValid()) graph_.Destroy();
    graph_ = {};
    output_ = {};
    nodes_.clear();
    // With -1 Ended is true, so a wait still pending when the clips are replaced completes.
    current_ = -1;
}

bool AnimationClipsPlayer::Ended() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= nodes_.size()) return true;
    const auto& node = nodes_[static_cast<std::size_t>(current_)];
    if (!node.IsValid() || !(node.GetDuration() > 0)) return true;
    return node.GetTime() / node.GetDuration() >= 1;
}

eng::Task<> AnimationClipsPlayer::PlayAsync(int index) {
    // The test for nodes also protects the clamp, whose upper bound would be -1 on an empty list.
    if (!nodes_.empty() && graph_.IsValid()) {
        // With three nodes, index 7 plays the last one and index -1 the first.
        current_ = std::clamp(index, 0, static_cast<int>(nodes_.size()) - 1);
        auto& node = nodes_[static_cast<std::size_t>(current_)];
        node.SetTime(0);
        // A node that Stop paused would otherwise never reach its end.
        node.Play();
        // The graph is stopped while its output changes source and started again on the new node.
        graph_.Stop();
        output_.SetSourcePlayable(node);
        graph_.Play();
    }
    eng::Ref<AnimationClipsPlayer> self(this);
    // The check follows current_, not the index asked for, so if another play starts meanwhile,
    // the earlier wait ends with the newer clip.
    auto ended = [self] { return !self || self->Ended(); };
    return WaitFor(std::move(ended));
}

eng::Task<> AnimationClipsPlayer::PlayRepeatAsync(int index, eng::CancellationToken token) {
    return Repeat(eng::Ref<AnimationClipsPlayer>(this), index, std::move(token));
}

eng::Task<> AnimationClipsPlayer::Repeat(eng::Ref<AnimationClipsPlayer> self, int index,
                                         eng::CancellationToken token) {
    // The Ref is tested again after each round, because the player may be destroyed while a round
    // is awaited.
    while (self && !token.IsCancellationRequested()) {
        const std::int64_t began = FrameNow();
        co_await self->PlayAsync(index);
        // A round of no length must still give the frame loop its turn.
        if (FrameNow() == began) co_await eng::Yield();
    }
}

void AnimationClipsPlayer::Stop() {
    // This also keeps the index below in range, since current_ is 0 or more only while nodes_ has
    // an entry for it.
    if (current_ < 0 || !graph_.IsValid()) return;
    graph_.Stop();
    auto& node = nodes_[static_cast<std::size_t>(current_)];
    node.Pause();
    node.SetTime(0);
}

void AnimationClipsPlayer::OnDestroy() {
    Release();
}

void AnimationClipsPlayer::Reflect(eng::reflect::TypeBuilder<AnimationClipsPlayer>&) {}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::AnimationClipsPlayer, "AnimationClipsPlayer")
