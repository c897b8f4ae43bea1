#pragma once
// PlayableGraph: nodes (Playable) wired into outputs. A playing graph is stepped every
// frame by the AnimationSystem on game time, unscaled time, or (Manual) only by
// Evaluate. AnimationPlayableOutput feeds a node into an Animator: the node tree's clip
// events go to that animator's object (the pose itself is not modelled). Stop halts the
// stepping (node times stay); Destroy invalidates the graph, its nodes and outputs.
// A graph lives while it plays or while any handle to it (or to one of its nodes or
// outputs) exists. A default-made handle is invalid; calls on an invalid graph other
// than IsValid / Destroy throw std::logic_error.
#include <memory>
#include <string>

#include "platform/anim/playable.h"

namespace eng::anim {

class Animator;
class AnimationPlayableOutput;

class PlayableGraph {
  public:
    PlayableGraph() = default;
    static PlayableGraph Create(std::string name = "PlayableGraph");

    bool IsValid() const { return core_ && core_->valid; }
    void Destroy();
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Steps the graph now by `deltaTime` seconds, whatever its update mode.
    void Evaluate(float deltaTime = 0);

    void SetTimeUpdateMode(DirectorUpdateMode mode);
    DirectorUpdateMode GetTimeUpdateMode() const;
    const std::string& GetEditorName() const;

    int GetPlayableCount() const;
    int GetOutputCount() const;
    AnimationPlayableOutput GetOutput(int index) const;

    // Wires `source` into `destination`'s input port (which must exist and be free).
    void Connect(const Playable& source, int sourceOutputPort, const Playable& destination,
                 int destinationInputPort);
    void Disconnect(const Playable& destination, int inputPort);

    friend bool operator==(const PlayableGraph& a, const PlayableGraph& b) {
        return a.core_ == b.core_;
    }

  private:
    friend class Playable;
    friend class AnimationClipPlayable;
    friend class AnimationMixerPlayable;
    friend class AnimationPlayableOutput;
    explicit PlayableGraph(std::shared_ptr<detail::GraphCore> core) : core_(std::move(core)) {}
    detail::GraphCore& Core() const;  // throws when not valid

    std::shared_ptr<detail::GraphCore> core_;
};

class AnimationPlayableOutput {
  public:
    AnimationPlayableOutput() = default;
    static AnimationPlayableOutput Create(const PlayableGraph& graph, std::string name,
                                          Animator* target);

    bool IsOutputValid() const { return graph_ && graph_->valid && out_ && out_->valid; }
    const std::string& GetName() const;
    Animator* GetTarget() const;
    void SetTarget(Animator* target);
    Playable GetSourcePlayable() const;
    void SetSourcePlayable(const Playable& source, int port = 0);
    float GetWeight() const;
    void SetWeight(float weight);

  private:
    friend class PlayableGraph;
    AnimationPlayableOutput(std::shared_ptr<detail::GraphCore> graph,
                            std::shared_ptr<detail::OutputCore> out)
        : graph_(std::move(graph)), out_(std::move(out)) {}
    detail::OutputCore& Out() const;

    std::shared_ptr<detail::GraphCore> graph_;
    std::shared_ptr<detail::OutputCore> out_;
};

// The one-clip graph: a game-time graph named after the animator's object, with a clip
// node feeding an output into `animator`, playing. `graph` receives it.
AnimationClipPlayable PlayClip(Animator& animator, AnimationClipPtr clip, PlayableGraph& graph);

}  // namespace eng::anim
