/*
 * Steps trees of playable nodes through time and sends the animation events they cross to the
 * animators of the graph's outputs. The graph core owns nodes and outputs through shared pointers,
 * while the links between them are raw pointers, so destroying a node must first clear each link
 * to it. The handle classes pair a share of the graph with a share of one node or output, and
 * their accessors check the valid flags before touching anything. Evaluation starts at each
 * output, walks down through the inputs, and delivers events only after the whole walk is over.
 */
#include "platform/anim/playable_graph.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace eng::anim {

namespace detail {

namespace {

// One event waiting for delivery. It holds its own clip pointer because the event refers to the
// clip by raw pointer, and a handler may destroy the node it came from.
struct Fired {
    Ref<Animator> target;
    AnimationClipPtr clip;
    AnimationEvent event;
};

void Process(NodeCore* node, double parentDelta, float weight, const Ref<Animator>& target,
             int stamp, std::vector<Fired>& fired) {
    // A node reachable by several paths advances once per evaluation, with the delta and weight of
    // the first path to reach it. The same test ends the recursion if nodes form a loop.
    if (node->visited == stamp) return;
    node->visited = stamp;
    // A paused node passes a delta of 0 down, so the nodes reached through it stand still too.
    const double delta = node->playState == PlayState::Playing ? parentDelta * node->speed : 0.0;
    if (delta != 0) {
        const double from = node->time;
        node->time += delta;
        // A weight of 0 or a missing target suppresses events only; the node's time still moves.
        if (node->clip && weight > 0 && target)
            ForEachCrossedEvent(*node->clip, from, node->time, node->fresh,
                                [&](const AnimationEvent& e) {
                                    fired.push_back({target, node->clip, e});
                                    fired.back().event.clip = node->clip.get();
                                });
        // Cleared by the first step that moves the node, even when no events were gathered;
        // SetTime sets it again.
        node->fresh = false;
        node->done = node->time >= node->duration;
    }
    double sum = 0;
    // Negative weights count as 0 here. Inputs weighted 1 and 3 become 0.25 and 0.75, then are
    // multiplied by this node's own weight. If the sum is 0, each input gets weight 0 but is still
    // stepped.
    if (node->normalizeWeights)
        for (const auto& in : node->inputs)
            if (in.node && in.node->valid) sum += std::max(in.weight, 0.0f);
    for (size_t i = 0; i < node->inputs.size(); ++i) {
        const auto in = node->inputs[i];
        if (!in.node || !in.node->valid) continue;
        float w = in.weight;
        if (node->normalizeWeights)
            w = sum > 0 ? static_cast<float>(std::max(w, 0.0f) / sum) : 0.0f;
        Process(in.node, delta, weight * w, target, stamp, fired);
    }
}

}  // namespace

// Depends on valid, not on playing, so a stopped graph can be stepped by hand. The new stamp marks
// all nodes as unvisited without a pass to reset them.
void GraphCore::Evaluate(double dt) {
    if (!valid) return;
    ++stamp;
    std::vector<Fired> fired;
    auto outs = outputs;  // call-backs below may add outputs
    for (const auto& o : outs)
        if (o->valid && o->source) Process(o->source, dt, o->weight, o->target, stamp, fired);
    // Handlers may change or destroy the graph here, since this loop reads only the local list and
    // no longer touches nodes or outputs.
    for (auto& f : fired) {
        Animator* a = f.target.get();
        // An earlier handler in this loop may have destroyed the animator.
        if (!a) continue;
        if (GameObject* go = a->gameObject()) SendAnimationEvent(*go, f.event);
        // The reference is read again because the handlers just run by SendAnimationEvent may have
        // destroyed the animator.
        if (Animator* still = f.target.get()) still->animationEventFired().Invoke(f.event);
    }
}

// Ports that led to the node stay in place, empty and with their weights, so the other port
// numbers do not shift. The node's own inputs are not destroyed, only unlinked.
void GraphCore::DestroyNode(NodeCore* node) {
    for (auto& n : nodes)
        for (auto& in : n->inputs)
            if (in.node == node) in.node = nullptr;
    for (auto& o : outputs)
        if (o->source == node) o->source = nullptr;
    node->valid = false;
    node->inputs.clear();
    // Comes last because it drops the graph's share, which may be the one keeping the node alive.
    std::erase_if(nodes, [node](const std::shared_ptr<NodeCore>& n) { return n.get() == node; });
}

// Handles may keep nodes and outputs alive after the lists are emptied, so each one is marked
// invalid first. A second call finds empty lists and changes nothing.
void GraphCore::Destroy() {
    for (auto& n : nodes) {
        n->valid = false;
        n->inputs.clear();
    }
    for (auto& o : outputs) {
        o->valid = false;
        o->source = nullptr;
    }
    nodes.clear();
    outputs.clear();
    valid = false;
    playing = false;
}

}  // namespace detail

namespace {
[[noreturn]] void Invalid(const char* what) {
    throw std::logic_error(std::string(what) +
                           " is not valid (never created, or destroyed, or its graph destroyed)");
}
}  // namespace

// ---- Playable ----

bool Playable::IsValid() const {
    return graph_ && graph_->valid && node_ && node_->valid;
}

// Accessors go through this check, so an invalid handle throws std::logic_error instead of
// reaching a null or destroyed node.
detail::NodeCore& Playable::Node() const {
    if (!IsValid()) Invalid("the playable");
    return *node_;
}

// Turns a raw link back into a shared handle by searching the graph's node list, so the cost grows
// with the number of nodes. The result stays invalid until the caller fills in graph_; a null or
// destroyed node gives an empty handle.
Playable Playable::Wrap(detail::NodeCore* node) {
    if (!node || !node->valid || !node->graph) return {};
    for (const auto& n : node->graph->nodes)
        if (n.get() == node) {
            // The caller adds its own share of the graph.
            Playable p;
            p.node_ = n;
            return p;
        }
    return {};
}

void Playable::Destroy() {
    if (!IsValid()) return;
    graph_->DestroyNode(node_.get());
}

PlayableGraph Playable::GetGraph() const {
    // Called only for its exception on an invalid handle.
    Node();
    return PlayableGraph(graph_);
}

double Playable::GetTime() const {
    return Node().time;
}
// Jumps without firing the events in between. The time is not clamped, and a time equal to the
// duration already counts as done.
void Playable::SetTime(double time) {
    auto& n = Node();
    n.time = time;
    n.fresh = true;
    n.done = n.time >= n.duration;
}
double Playable::GetDuration() const {
    return Node().duration;
}
void Playable::SetDuration(double duration) {
    auto& n = Node();
    n.duration = duration;
    // A node at time 3 that was done with duration 2 is no longer done once the duration becomes
    // 5.
    n.done = n.time >= n.duration;
}
double Playable::GetSpeed() const {
    return Node().speed;
}
void Playable::SetSpeed(double speed) {
    Node().speed = speed;
}
PlayState Playable::GetPlayState() const {
    return Node().playState;
}
void Playable::Play() {
    Node().playState = PlayState::Playing;
}
void Playable::Pause() {
    Node().playState = PlayState::Paused;
}
bool Playable::IsDone() const {
    return Node().done;
}
// The value holds until SetTime, SetDuration or a step that moves the node works it out again.
void Playable::SetDone(bool done) {
    Node().done = done;
}

int Playable::GetInputCount() const {
    return static_cast<int>(Node().inputs.size());
}
// Shrinking drops the connections on the highest ports; a negative count is taken as 0.
void Playable::SetInputCount(int count) {
    Node().inputs.resize(static_cast<size_t>(std::max(count, 0)));
}

namespace {
// The reference points into the input vector, so it must not be kept across a call that adds or
// resizes ports.
detail::NodeCore::Input& InputAt(detail::NodeCore& n, int port) {
    if (port < 0 || static_cast<size_t>(port) >= n.inputs.size())
        throw std::out_of_range("input port " + std::to_string(port) +
                                " does not exist (the node has " + std::to_string(n.inputs.size()) +
                                ")");
    return n.inputs[static_cast<size_t>(port)];
}
}  // namespace

// An existing port with nothing connected gives an invalid handle, while a port out of range
// throws.
Playable Playable::GetInput(int port) const {
    Playable p = Wrap(InputAt(Node(), port).node);
    if (p.node_) p.graph_ = graph_;
    return p;
}
float Playable::GetInputWeight(int port) const {
    return InputAt(Node(), port).weight;
}
void Playable::SetInputWeight(int port, float weight) {
    InputAt(Node(), port).weight = weight;
}

// Appends a new port even when earlier ones are free, and returns its index: a node with 2 ports
// returns 2.
int Playable::AddInput(const Playable& source, int /*sourceOutputPort*/, float weight) {
    auto& n = Node();
    auto& s = source.Node();
    if (s.graph != n.graph) throw std::logic_error("cannot connect playables of different graphs");
    n.inputs.push_back({&s, weight});
    return static_cast<int>(n.inputs.size()) - 1;
}

AnimationClipPlayable AnimationClipPlayable::Create(const PlayableGraph& graph,
                                                    AnimationClipPtr clip) {
    auto& g = graph.Core();
    if (!clip) throw std::invalid_argument("AnimationClipPlayable needs a clip");
    auto node = std::make_shared<detail::NodeCore>();
    // A raw back pointer, because the graph owns the node and a shared one would form a cycle that
    // never frees either.
    node->graph = &g;
    node->kind = detail::NodeCore::Kind::Clip;
    // Copied at creation, so a later SetDuration changes this node and not the clip.
    node->duration = clip->length();
    node->clip = std::move(clip);
    g.nodes.push_back(node);
    return AnimationClipPlayable(graph.core_, node);
}

AnimationClipPtr AnimationClipPlayable::GetAnimationClip() const {
    return Node().clip;
}

AnimationMixerPlayable AnimationMixerPlayable::Create(const PlayableGraph& graph, int inputCount,
                                                      bool normalizeWeights) {
    auto& g = graph.Core();
    auto node = std::make_shared<detail::NodeCore>();
    node->graph = &g;
    node->kind = detail::NodeCore::Kind::Mixer;
    node->normalizeWeights = normalizeWeights;
    // The ports start unconnected, and a negative count gives none.
    node->inputs.resize(static_cast<size_t>(std::max(inputCount, 0)));
    g.nodes.push_back(node);
    return AnimationMixerPlayable(graph.core_, node);
}

bool AnimationMixerPlayable::normalizeWeights() const {
    return Node().normalizeWeights;
}

// ---- PlayableGraph ----

PlayableGraph PlayableGraph::Create(std::string name) {
    auto core = std::make_shared<detail::GraphCore>();
    core->name = std::move(name);
    return PlayableGraph(std::move(core));
}

detail::GraphCore& PlayableGraph::Core() const {
    if (!IsValid()) Invalid("the playable graph");
    return *core_;
}

void PlayableGraph::Destroy() {
    if (core_) core_->Destroy();
}

// Without a current AnimationSystem only the flag is set, and time moves only through Evaluate.
void PlayableGraph::Play() {
    auto& g = Core();
    g.playing = true;
    if (AnimationSystem* s = AnimationSystem::Current()) s->AddGraph(core_);
}

void PlayableGraph::Stop() {
    Core().playing = false;
}
bool PlayableGraph::IsPlaying() const {
    return Core().playing;
}
void PlayableGraph::Evaluate(float deltaTime) {
    Core().Evaluate(deltaTime);
}
void PlayableGraph::SetTimeUpdateMode(DirectorUpdateMode mode) {
    Core().mode = mode;
}
DirectorUpdateMode PlayableGraph::GetTimeUpdateMode() const {
    return Core().mode;
}
const std::string& PlayableGraph::GetEditorName() const {
    return Core().name;
}
int PlayableGraph::GetPlayableCount() const {
    return static_cast<int>(Core().nodes.size());
}
int PlayableGraph::GetOutputCount() const {
    return static_cast<int>(Core().outputs.size());
}

AnimationPlayableOutput PlayableGraph::GetOutput(int index) const {
    auto& g = Core();
    if (index < 0 || static_cast<size_t>(index) >= g.outputs.size())
        throw std::out_of_range("output " + std::to_string(index) + " does not exist");
    return AnimationPlayableOutput(core_, g.outputs[static_cast<size_t>(index)]);
}

void PlayableGraph::Connect(const Playable& source, int /*sourceOutputPort*/,
                            const Playable& destination, int destinationInputPort) {
    auto& g = Core();
    auto& s = source.Node();
    auto& d = destination.Node();
    if (s.graph != &g || d.graph != &g)
        throw std::logic_error("cannot connect playables of another graph");
    if (destinationInputPort < 0) throw std::out_of_range("input port must be 0 or more");
    // A port past the end is created along with those before it: connecting port 3 on a node with
    // 1 port leaves it with 4.
    if (static_cast<size_t>(destinationInputPort) >= d.inputs.size())
        d.inputs.resize(static_cast<size_t>(destinationInputPort) + 1);
    auto& in = d.inputs[static_cast<size_t>(destinationInputPort)];
    if (in.node && in.node->valid)
        throw std::logic_error("input port " + std::to_string(destinationInputPort) +
                               " is already connected");
    // Only the link is written, so a weight set on the port beforehand is kept.
    in.node = &s;
}

// Leaves the port and its weight in place. A port out of range is ignored, not reported.
void PlayableGraph::Disconnect(const Playable& destination, int inputPort) {
    auto& d = destination.Node();
    if (inputPort >= 0 && static_cast<size_t>(inputPort) < d.inputs.size())
        d.inputs[static_cast<size_t>(inputPort)].node = nullptr;
}

// ---- AnimationPlayableOutput ----

AnimationPlayableOutput AnimationPlayableOutput::Create(const PlayableGraph& graph,
                                                        std::string name, Animator* target) {
    auto& g = graph.Core();
    auto out = std::make_shared<detail::OutputCore>();
    out->graph = &g;
    out->name = std::move(name);
    // The target may be null; the tree under this output then advances without gathering events.
    out->target = Ref<Animator>(target);
    g.outputs.push_back(out);
    return AnimationPlayableOutput(graph.core_, out);
}

detail::OutputCore& AnimationPlayableOutput::Out() const {
    if (!IsOutputValid()) Invalid("the playable output");
    return *out_;
}

const std::string& AnimationPlayableOutput::GetName() const {
    return Out().name;
}
Animator* AnimationPlayableOutput::GetTarget() const {
    return Out().target.get();
}
void AnimationPlayableOutput::SetTarget(Animator* target) {
    Out().target = Ref<Animator>(target);
}

Playable AnimationPlayableOutput::GetSourcePlayable() const {
    Playable p = Playable::Wrap(Out().source);
    if (p.node_) p.graph_ = graph_;
    return p;
}

void AnimationPlayableOutput::SetSourcePlayable(const Playable& source, int /*port*/) {
    auto& o = Out();
    // An invalid handle, such as a default-made one, is the way to detach the source.
    if (!source.IsValid()) {
        o.source = nullptr;
        return;
    }
    auto& s = source.Node();
    if (s.graph != o.graph) throw std::logic_error("the source playable belongs to another graph");
    o.source = &s;
}

float AnimationPlayableOutput::GetWeight() const {
    return Out().weight;
}
void AnimationPlayableOutput::SetWeight(float weight) {
    Out().weight = weight;
}

AnimationClipPlayable PlayClip(Animator& animator, AnimationClipPtr clip, PlayableGraph& graph) {
    graph = PlayableGraph::Create(animator.gameObject() ? animator.gameObject()->name()
                                                        : "PlayableGraph");
    graph.SetTimeUpdateMode(DirectorUpdateMode::GameTime);
    auto playable = AnimationClipPlayable::Create(graph, std::move(clip));
    auto output = AnimationPlayableOutput::Create(graph, "Animation", &animator);
    output.SetSourcePlayable(playable);
    // Starts last, when the clip node and output are already wired for the system's first step.
    graph.Play();
    return playable;
}

}  // namespace eng::anim
