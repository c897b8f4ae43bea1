#pragma once
// The shared state behind PlayableGraph, Playable and AnimationPlayableOutput handles.
// Internal to the kit. A graph owns its nodes and outputs; handles own the graph (so a
// node handle keeps its graph alive) and the node or output they name.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/ref.h"

namespace eng::anim {

class Animator;

enum class PlayState { Paused, Playing };
// What time drives a graph or a director: scaled game time, unscaled time, or only
// explicit Evaluate calls.
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

namespace detail {

struct GraphCore;

struct NodeCore {
    enum class Kind { Plain, Clip, Mixer };
    GraphCore* graph = nullptr;  // owner; valid while any handle or the graph lives
    Kind kind = Kind::Plain;
    bool valid = true;
    AnimationClipPtr clip;
    double time = 0;
    bool fresh = true;  // an event exactly at `time` still fires on the next advance
    double duration = std::numeric_limits<double>::max();
    double speed = 1;
    PlayState playState = PlayState::Playing;
    bool done = false;
    bool normalizeWeights = false;
    struct Input {
        NodeCore* node = nullptr;
        float weight = 0;
    };
    std::vector<Input> inputs;
    int visited = -1;
};

struct OutputCore {
    GraphCore* graph = nullptr;
    bool valid = true;
    std::string name;
    Ref<Animator> target;
    NodeCore* source = nullptr;
    float weight = 1;
};

struct GraphCore {
    std::string name;
    bool valid = true;
    bool playing = false;
    bool registered = false;  // in the AnimationSystem's list
    DirectorUpdateMode mode = DirectorUpdateMode::GameTime;
    std::vector<std::shared_ptr<NodeCore>> nodes;
    std::vector<std::shared_ptr<OutputCore>> outputs;
    int stamp = 0;

    // Advances every node reachable from an output by dt (times speeds down the tree) and
    // fires the clip events crossed by nodes with weight, to the outputs' animators.
    void Evaluate(double dt);
    void DestroyNode(NodeCore* node);
    void Destroy();
};

}  // namespace detail
}  // namespace eng::anim
