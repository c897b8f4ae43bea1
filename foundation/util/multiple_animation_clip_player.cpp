/*
 * Plays one clip at a time out of a list, through an animation graph where each clip has its own
 * node feeding one mixer. EnsureMixer builds the graph on first need, and Release tears it down
 * when the clips change or the component is destroyed. SetClipIndex picks a clip by giving its
 * node the full weight, after which playing, pausing and seeking act on that node. Clips, nodes
 * and mixer inputs share one order, so current_ indexes all three. Plain queries never build the
 * graph and answer zero or false while no clip is chosen.
 */
#include "foundation/util/multiple_animation_clip_player.h"

#include <algorithm>
#include <utility>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"

namespace Brevik::Util {

// Copies the clip list but not the graph; the copy builds its own on first use, so releasing one
// player leaves the other running.
MultipleAnimationClipPlayer::MultipleAnimationClipPlayer(const MultipleAnimationClipPlayer& other)
    : AnimationClipPlayerBase(other), _animationClips(other._animationClips) {}

// The old graph goes first because its nodes match the old list by index. Null clips are dropped,
// which moves later ones down: of {a, null, b}, b gets index 1.
void MultipleAnimationClipPlayer::SetClips(std::vector<eng::anim::AnimationClipPtr> clips) {
    Release();
    std::erase(clips, nullptr);
    _animationClips = std::move(clips);
}

// False only when there are no clips. A fresh graph has no clip chosen yet: current_ stays -1
// until SetClipIndex.
bool MultipleAnimationClipPlayer::EnsureMixer() {
    if (mixer_.IsValid()) return true;
    if (_animationClips.empty()) return false;
    Release();
    eng::GameObject* go = gameObject();
    auto* animator = go != nullptr ? go->GetComponent<eng::anim::Animator>() : nullptr;
    graph_ = eng::anim::PlayableGraph::Create(go != nullptr ? go->name()
                                                            : "MultipleAnimationClipPlayer");
    graph_.SetTimeUpdateMode(eng::anim::DirectorUpdateMode::GameTime);
    const int count = static_cast<int>(_animationClips.size());
    mixer_ = eng::anim::AnimationMixerPlayable::Create(graph_, count, true);
    for (int i = 0; i < count; ++i) {
        nodes_.push_back(eng::anim::AnimationClipPlayable::Create(
            graph_, _animationClips[static_cast<std::size_t>(i)]));
        // Clip i goes to input i, which SetClipIndex relies on when it sets the weights.
        graph_.Connect(nodes_.back(), 0, mixer_, i);
    }
    auto output = eng::anim::AnimationPlayableOutput::Create(graph_, "output", animator);
    output.SetSourcePlayable(mixer_);
    graph_.Play();
    return true;
}

// Emptying the mixer handle is what makes the next EnsureMixer build again. The choice of clip is
// lost too.
void MultipleAnimationClipPlayer::Release() {
    if (graph_.IsValid()) graph_.Destroy();
    graph_ = {};
    mixer_ = {};
    nodes_.clear();
    current_ = -1;
}

const eng::anim::AnimationClipPlayable* MultipleAnimationClipPlayer::Current() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= nodes_.size()) return nullptr;
    const auto& node = nodes_[static_cast<std::size_t>(current_)];
    return node.IsValid() ? &node : nullptr;
}

// The cast only removes the const added by as_const; the node belongs to this non-const object.
eng::anim::AnimationClipPlayable* MultipleAnimationClipPlayer::Current() {
    return const_cast<eng::anim::AnimationClipPlayable*>(std::as_const(*this).Current());
}

void MultipleAnimationClipPlayer::SetClipIndex(int index) {
    if (!EnsureMixer()) return;
    // With three clips, 7 becomes 2 and -1 becomes 0. EnsureMixer has returned true, so there is
    // at least one node and the upper bound is not below 0.
    current_ = std::clamp(index, 0, static_cast<int>(nodes_.size()) - 1);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        mixer_.SetInputWeight(static_cast<int>(i), static_cast<int>(i) == current_ ? 1.0f : 0.0f);
        nodes_[i].SetTime(0);
        nodes_[i].SetDuration(_animationClips[i]->length());
        // Every node, the chosen one included, ends rewound and paused: choosing a clip does not
        // start it.
        nodes_[i].Pause();
    }
}

void MultipleAnimationClipPlayer::Play() {
    if (!EnsureMixer()) return;
    if (current_ < 0) SetClipIndex(0);
    // A speed of zero or less would keep the clip from advancing, so it goes back to 1.
    if (mixer_.GetSpeed() <= 0) mixer_.SetSpeed(1);
    auto& node = nodes_[static_cast<std::size_t>(current_)];
    // Play starts from the beginning each time; Restart is the call that goes on from the current
    // time.
    node.SetTime(0);
    node.Play();
}

void MultipleAnimationClipPlayer::Play(int index) {
    SetClipIndex(index);
    Play();
}

eng::Task<> MultipleAnimationClipPlayer::PlayAsync() {
    // Playback starts during this call, not when the task is awaited.
    Play();
    return WaitForEnd(eng::Ref<AnimationClipPlayerBase>(this), true);
}

eng::Task<> MultipleAnimationClipPlayer::PlayAsync(int index) {
    SetClipIndex(index);
    return PlayAsync();
}

void MultipleAnimationClipPlayer::Stop() {
    if (auto* node = Current()) {
        node->SetTime(0);
        node->Pause();
    }
}

void MultipleAnimationClipPlayer::Pause() {
    if (auto* node = Current()) node->Pause();
}

void MultipleAnimationClipPlayer::Restart() {
    if (auto* node = Current()) node->Play();
}

void MultipleAnimationClipPlayer::SetSpeed(float speed) {
    // The speed sits on the mixer, so it holds across clip changes but is lost when SetClips
    // releases the graph.
    if (EnsureMixer()) mixer_.SetSpeed(speed);
}

void MultipleAnimationClipPlayer::SetNormalizedTime(int index, float value) {
    if (!EnsureMixer()) return;
    // The test for a negative current_ is needed although index may equal it:
    // SetNormalizedTime(float) passes -1 when nothing is chosen, and without the test -1 would
    // index nodes_.
    if (current_ < 0 || index != current_) SetClipIndex(index);
    auto& node = nodes_[static_cast<std::size_t>(current_)];
    // For a clip of 2 seconds, 0.5 seeks to second 1 and holds that pose.
    node.SetTime(node.GetDuration() * value);
    node.Pause();
}

float MultipleAnimationClipPlayer::NormalizedTime() const {
    const auto* node = Current();
    // Written as a negation so that a NaN duration also gives 0, along with zero, which would
    // otherwise be divided by.
    if (node == nullptr || !(node->GetDuration() > 0)) return 0.0f;
    return static_cast<float>(node->GetTime() / node->GetDuration());
}

void MultipleAnimationClipPlayer::SetNormalizedTime(float value) {
    // Nothing chosen yet (-1) selects the first clip.
    SetNormalizedTime(current_, value);
}

float MultipleAnimationClipPlayer::Time() const {
    const auto* node = Current();
    return node != nullptr ? static_cast<float>(node->GetTime()) : 0.0f;
}

void MultipleAnimationClipPlayer::SetTime(float time) {
    if (auto* node = Current()) node->SetTime(time);
}

float MultipleAnimationClipPlayer::Length() const {
    if (Current() == nullptr) return 0.0f;
    return _animationClips[static_cast<std::size_t>(current_)]->length();
}

bool MultipleAnimationClipPlayer::IsPlaying() const {
    const auto* node = Current();
    return node != nullptr && node->GetPlayState() == eng::anim::PlayState::Playing;
}

void MultipleAnimationClipPlayer::OnDestroy() {
    Release();
}

void MultipleAnimationClipPlayer::Reflect(eng::reflect::TypeBuilder<MultipleAnimationClipPlayer>&) {
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::MultipleAnimationClipPlayer, "MultipleAnimationClipPlayer")
