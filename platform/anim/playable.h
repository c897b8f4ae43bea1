#pragma once
// Playable: a handle to a node of a PlayableGraph. Plain nodes, AnimationClipPlayable
// (plays one clip: its duration starts as the clip's length) and AnimationMixerPlayable
// (weighted inputs, optionally normalised). A node has a local time, a duration, a speed
// and a play state; while its graph plays, each frame adds the parent's time step times
// its speed (a paused node, and everything below it, stands still). IsDone turns true
// once the time reaches the duration; the node keeps going. A clip node fires the clip's
// events it crosses (repeating per loop for a looping clip) to the animator of the
// output it feeds, when its weight down the tree is above 0. SetTime jumps without
// firing the events in between.
// Handles are cheap values; a handle keeps its graph's memory alive, and reads invalid
// once the node or its graph is destroyed: then every call but IsValid throws
// std::logic_error.
#include <memory>

#include "platform/anim/animation_clip.h"
#include "platform/anim/playable_core.h"

namespace eng::anim {

class PlayableGraph;

class Playable {
  public:
    Playable() = default;
    static Playable Null() { return {}; }

    bool IsValid() const;
    bool IsNull() const { return !IsValid(); }
    // Disconnects the node from its parents and outputs, then invalidates every handle.
    void Destroy();
    PlayableGraph GetGraph() const;

    double GetTime() const;
    void SetTime(double time);
    double GetDuration() const;
    void SetDuration(double duration);
    double GetSpeed() const;
    void SetSpeed(double speed);
    PlayState GetPlayState() const;
    void Play();
    void Pause();
    bool IsDone() const;
    void SetDone(bool done);

    int GetInputCount() const;
    void SetInputCount(int count);
    Playable GetInput(int port) const;
    float GetInputWeight(int port) const;
    void SetInputWeight(int port, float weight);
    // Connects `source` to a new last input; returns its port.
    int AddInput(const Playable& source, int sourceOutputPort = 0, float weight = 0);

    friend bool operator==(const Playable& a, const Playable& b) { return a.node_ == b.node_; }

  protected:
    friend class PlayableGraph;
    friend class AnimationPlayableOutput;
    Playable(std::shared_ptr<detail::GraphCore> graph, std::shared_ptr<detail::NodeCore> node)
        : graph_(std::move(graph)), node_(std::move(node)) {}
    detail::NodeCore& Node() const;  // throws when not valid
    static Playable Wrap(detail::NodeCore* node);

    std::shared_ptr<detail::GraphCore> graph_;
    std::shared_ptr<detail::NodeCore> node_;
};

class AnimationClipPlayable : public Playable {
  public:
    AnimationClipPlayable() = default;
    // Throws std::logic_error for an invalid graph, std::invalid_argument for no clip.
    static AnimationClipPlayable Create(const PlayableGraph& graph, AnimationClipPtr clip);
    AnimationClipPtr GetAnimationClip() const;

  private:
    using Playable::Playable;
};

class AnimationMixerPlayable : public Playable {
  public:
    AnimationMixerPlayable() = default;
    // `inputCount` empty inputs of weight 0. With normalizeWeights the weights are taken
    // relative to their sum.
    static AnimationMixerPlayable Create(const PlayableGraph& graph, int inputCount = 0,
                                         bool normalizeWeights = false);
    bool normalizeWeights() const;

  private:
    using Playable::Playable;
};

}  // namespace eng::anim
