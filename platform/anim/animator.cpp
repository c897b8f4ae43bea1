/*
 * Runs an animator controller's state machine: per layer it keeps a current state, an optional
 * next state and their times, and moves them as parameters and exit times allow. Setters write to
 * params_, and the values take effect when AnimTick or a direct Update steps the layers. StepLayer
 * advances the states, which queues crossed clip events in pending_, and then picks transitions.
 * Events go out after all layers have stepped, so a receiver may call Play or swap the controller
 * without disturbing a layer in mid-step. params_ and layers_ run parallel to the controller's own
 * lists, and Rebind rebuilds both.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/animation_event_receiver.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/log/log.h"

namespace eng::anim {

namespace {

using PT = AnimatorControllerParameterType;

std::shared_ptr<spdlog::logger> AnimatorLog() {
    return log::Get("Animator");
}

// Whether moving from prevN to curN (normalized) passes the exit time, and where. Below
// 1 the exit time comes round every loop.
bool ExitCrossed(double prevN, double curN, double exitTime, bool fresh, double& at) {
    // Time that runs backwards crosses no exit time.
    if (curN < prevN) return false;
    if (exitTime < 1) {
        const double base = prevN - exitTime;
        // k is the first loop whose exit point lies beyond prevN: with exitTime 0.75 and prevN
        // 1.5, base is 0.75, k is 1 and `at` is 1.75, so a step to 1.8 crosses it. A prevN exactly
        // on the point counts as already past it, unless the state is fresh and starts there; then
        // k steps back by one. The max keeps negative times from giving an exit point before the
        // first loop.
        double k = std::floor(base) + 1;
        if (fresh && base == std::floor(base)) k -= 1;
        at = std::max(k, 0.0) + exitTime;
    } else {
        // From 1 up the exit time is a single point that doesn't repeat: 2.5 is met once, halfway
        // through the third pass.
        at = exitTime;
    }
    const bool after = fresh ? at >= prevN : at > prevN;
    return after && at <= curN;
}

}  // namespace

Animator::Animator() = default;

// A copy takes the settings but not the running state: parameters and layers start from the
// controller's defaults, and it joins the animation system through its own OnEnable.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      detail::AnimTickable(),
      controller_(other.controller_),
      speed_(other.speed_),
      updateMode_(other.updateMode_),
      keepStateOnDisable_(other.keepStateOnDisable_) {
    Rebind();
}

Animator::~Animator() = default;

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
    // Setting the same controller again keeps parameters and states as they are.
    if (controller == controller_) return;
    controller_ = std::move(controller);
    Rebind();
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    static const std::vector<AnimatorControllerParameter> kNone;
    return controller_ ? controller_->parameters() : kNone;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// Entry i of params_ and layers_ belongs to entry i of the controller's lists; the unchecked
// indexing elsewhere depends on that. Without a controller both stay empty.
void Animator::Rebind() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    for (const auto& layer : controller_->layers()) {
        LayerRun run;
        run.current = layer.defaultState;
        layers_.push_back(run);
    }
}

// ---- parameters ----

namespace {
// One way only: SetBool and GetBool accept a trigger, while SetTrigger on a plain bool is refused,
// and ints and floats don't convert into each other.
bool Fits(PT have, PT want) {
    if (have == want) return true;
    // A trigger is a bool that transitions reset.
    return want == PT::Bool && have == PT::Trigger;
}
}  // namespace

// Turns a name into an index into params_, or logs the reason and returns -1, which the setters
// skip. `op` is the caller's name for the log.
int Animator::Param(std::string_view name, PT want, const char* op) const {
    if (!controller_) {
        AnimatorLog()->warn("{} '{}' on '{}': the animator has no controller", op, name,
                            this->name());
        return -1;
    }
    int index = controller_->FindParameter(name);
    if (index < 0) {
        AnimatorLog()->warn("{}: parameter '{}' does not exist on '{}'", op, name, this->name());
        return -1;
    }
    PT have = controller_->parameters()[static_cast<size_t>(index)].type;
    if (!Fits(have, want)) {
        AnimatorLog()->warn("{}: parameter '{}' on '{}' is a {}, not a {}", op, name, this->name(),
                            ToString(have), ToString(want));
        return -1;
    }
    return index;
}

int Animator::ParamById(int id, PT want, const char* op) const {
    if (!controller_) {
        AnimatorLog()->warn("{} (hash {}) on '{}': the animator has no controller", op, id,
                            this->name());
        return -1;
    }
    int index = controller_->FindParameterByHash(id);
    if (index < 0) {
        AnimatorLog()->warn("{}: no parameter with hash {} on '{}'", op, id, this->name());
        return -1;
    }
    const auto& p = controller_->parameters()[static_cast<size_t>(index)];
    // Going through the name version keeps the type check in one place.
    return Param(p.name, want, op);
}

void Animator::SetParam(int index, ParamValue v) {
    if (index >= 0 && static_cast<size_t>(index) < params_.size())
        params_[static_cast<size_t>(index)] = v;
}

// A failed lookup arrives here as -1 and gets a value-initialised ParamValue, so a getter still
// returns something after the warning.
Animator::ParamValue Animator::GetParam(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < params_.size())
        return params_[static_cast<size_t>(index)];
    return {};
}

// The flag stays up across frames until a transition that tests it is taken, or until
// ResetTrigger, SetBool or Rebind lowers it.
void Animator::SetTrigger(std::string_view name) {
    int i = Param(name, PT::Trigger, "SetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::SetTrigger(int id) {
    int i = ParamById(id, PT::Trigger, "SetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = Param(name, PT::Trigger, "ResetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}
void Animator::ResetTrigger(int id) {
    int i = ParamById(id, PT::Trigger, "ResetTrigger");
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    int i = Param(name, PT::Bool, "SetBool");
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}
void Animator::SetBool(int id, bool value) {
    int i = ParamById(id, PT::Bool, "SetBool");
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    return GetParam(Param(name, PT::Bool, "GetBool")).b;
}
bool Animator::GetBool(int id) const {
    return GetParam(ParamById(id, PT::Bool, "GetBool")).b;
}
void Animator::SetInteger(std::string_view name, int value) {
    int i = Param(name, PT::Int, "SetInteger");
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}
void Animator::SetInteger(int id, int value) {
    int i = ParamById(id, PT::Int, "SetInteger");
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    return GetParam(Param(name, PT::Int, "GetInteger")).i;
}
int Animator::GetInteger(int id) const {
    return GetParam(ParamById(id, PT::Int, "GetInteger")).i;
}
// Negative speeds are accepted and reverse the animator's time; a refused value leaves the old
// speed in place.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        AnimatorLog()->warn("SetSpeed on '{}': {} refused", name(), speed);
        return;
    }
    speed_ = speed;
}

// A NaN bound to a state's speed would reach the event walk.
static bool FiniteFloat(float value, std::string_view param, const std::string& owner) {
    if (std::isfinite(value)) return true;
    AnimatorLog()->warn("SetFloat '{}' on '{}': {} refused", param, owner, value);
    return false;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!FiniteFloat(value, name, this->name())) return;
    int i = Param(name, PT::Float, "SetFloat");
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}
void Animator::SetFloat(int id, float value) {
    // The lookup comes later, so the id stands in for the name in this warning.
    if (!FiniteFloat(value, std::to_string(id), name())) return;
    int i = ParamById(id, PT::Float, "SetFloat");
    if (i >= 0) params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    return GetParam(Param(name, PT::Float, "GetFloat")).f;
}
float Animator::GetFloat(int id) const {
    return GetParam(ParamById(id, PT::Float, "GetFloat")).f;
}

// ---- layers and states ----

int Animator::layerCount() const {
    return controller_ ? static_cast<int>(controller_->layers().size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layers()[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

// `layer` must be valid. A negative state gives a default info, which is how
// GetNextAnimatorStateInfo answers outside a transition.
AnimatorStateInfo Animator::Info(size_t layer, int state, double time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const auto& s = controller_->layers()[layer].states[static_cast<size_t>(state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.length = s.length();
    // Not wrapped at the end of a loop: 5 seconds into a 2 second state reads 2.5.
    info.normalizedTime = static_cast<float>(time / s.length());
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? params_[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    info.loop = s.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const auto& run = layers_[static_cast<size_t>(layer)];
    return Info(static_cast<size_t>(layer), run.current, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const auto& run = layers_[static_cast<size_t>(layer)];
    return Info(static_cast<size_t>(layer), run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
    return layers_[static_cast<size_t>(layer)].next >= 0;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return out;
    const auto& run = layers_[static_cast<size_t>(layer)];
    if (run.current < 0) return out;
    const auto& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.current)];
    // The outgoing state's share, falling as the transition runs: 0.1 into a 0.4 transition gives
    // 1 - 0.25 = 0.75. The incoming state isn't listed.
    float weight = 1;
    if (run.next >= 0 && run.transitionDuration > 0)
        weight =
            static_cast<float>(1.0 - std::min(1.0, run.transitionElapsed / run.transitionDuration));
    if (s.motion) out.push_back({s.motion, weight});
    return out;
}

bool Animator::HasState(int layer, int stateId) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return controller_->layers()[static_cast<size_t>(layer)].FindStateByHash(stateId) >= 0;
}

// A negative `layer` searches the layers in order and starts the state in the first one that has
// it; the others are left alone.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        AnimatorLog()->warn("Play '{}' on '{}': the animator has no controller", stateName, name());
        return;
    }
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        int s = controller_->layers()[static_cast<size_t>(i)].FindState(stateName);
        if (s < 0) continue;
        auto& run = layers_[static_cast<size_t>(i)];
        // Negative infinity means "don't restart": a state that is already current keeps its time,
        // and another one starts at 0. Either way a transition in progress is dropped.
        const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
        run.next = -1;
        if (keep && run.current == s) return;
        run.current = s;
        // Stored time isn't normalized: 0.5 in a 2 second state becomes 1.
        run.time =
            (keep ? 0.0 : normalizedTime) *
            controller_->layers()[static_cast<size_t>(i)].states[static_cast<size_t>(s)].length();
        // Makes an exit time exactly at the start position count in the next step.
        run.fresh = true;
        return;
    }
    AnimatorLog()->warn("Play: state '{}' could not be found on '{}'", stateName, name());
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!controller_) {
        AnimatorLog()->warn("Play (hash {}) on '{}': the animator has no controller", stateNameHash,
                            name());
        return;
    }
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        const auto& l = controller_->layers()[static_cast<size_t>(i)];
        int s = l.FindStateByHash(stateNameHash);
        // Passes the layer found, not the one asked for, so the name search can't settle on a
        // different layer.
        if (s >= 0) return Play(l.states[static_cast<size_t>(s)].name, i, normalizedTime);
    }
    AnimatorLog()->warn("Play: no state with hash {} on '{}'", stateNameHash, name());
}

// ---- stepping ----

double Animator::StateRate(const AnimatorState& s) const {
    // The animator's own speed_ is already in dt and must not be multiplied in here. A state speed
    // of 1.5 with a parameter of 2 gives a rate of 3.
    double m = s.speedParameter >= 0 ? params_[static_cast<size_t>(s.speedParameter)].f : 1.0;
    return static_cast<double>(s.speed) * m;
}

void Animator::Advance(const AnimatorState& s, double& time, bool& fresh, double dt) {
    double delta = dt * StateRate(s);
    // Finite factors can still overflow when multiplied; the state then stands still for this step
    // instead of carrying a broken time forward.
    if (!std::isfinite(delta)) delta = 0;
    const double from = time;
    time += delta;
    if (s.motion && delta != 0)
        detail::ForEachCrossedEvent(*s.motion, from, time, fresh, [&](const AnimationEvent& e) {
            pending_.emplace_back(s.motion, e);
            // The event has a bare clip pointer, so the queue entry keeps s.motion beside it.
            pending_.back().second.clip = s.motion.get();
        });
    // A step of no length, as when paused, leaves the state fresh, so its start position still
    // counts once time moves.
    if (delta != 0) fresh = false;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // All conditions must hold, so an empty list passes. The parameter indices are used unchecked
    // and must fit the controller.
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        const PT type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
        const double value = type == PT::Float ? v.f : static_cast<double>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is a float and is rounded to compare whole numbers: 2.6 matches 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Each hop advances the state by `remaining`, then looks for a transition. If one was due partway
// through the step, the time after that point goes to the destination in the next hop.
void Animator::StepLayer(size_t index, double dt) {
    const auto& layer = controller_->layers()[index];
    auto& run = layers_[index];
    if (run.current < 0) return;
    double remaining = dt;
    bool sourceDone = false;  // the source already took this step (carried-over time)
    // A few hops per frame at most: zero-length states chained by exit times must not
    // spin the frame.
    for (int hop = 0; hop < 8; ++hop) {
        const AnimatorState& cur = layer.states[static_cast<size_t>(run.current)];
        if (run.next >= 0) {
            // On the hop right after a transition begins, the source has already moved by the full
            // step; advancing it again would count that time twice and repeat its events.
            if (!sourceDone) Advance(cur, run.time, run.fresh, remaining);
            Advance(layer.states[static_cast<size_t>(run.next)], run.nextTime, run.nextFresh,
                    remaining);
            // Measured in the animator's time, not the state's rate, and as an absolute value, so
            // a negative speed still completes the transition.
            run.transitionElapsed += std::fabs(remaining);
            if (run.transitionElapsed >= run.transitionDuration) {
                run.current = run.next;
                run.time = run.nextTime;
                run.fresh = run.nextFresh;
                run.next = -1;
            }
            // No transition is looked for while one is running, so it can't be interrupted by
            // another; Play can still end it.
            return;
        }
        const double len = cur.length();
        const double prevN = run.time / len;
        // Advance clears the flag, and the exit time test below needs its value from before the
        // step.
        const bool wasFresh = run.fresh;
        Advance(cur, run.time, run.fresh, remaining);
        const double curN = run.time / len;
        const double rateN = StateRate(cur) / len;

        const AnimatorStateTransition* chosen = nullptr;
        double leftover = 0;
        auto consider = [&](const AnimatorStateTransition& t, bool any) {
            // Without this, an any-state transition would restart its own destination on every
            // step for as long as its conditions hold.
            if (any && t.destinationState == run.current && !t.canTransitionToSelf) return false;
            if (!ConditionsHold(t)) return false;
            leftover = 0;
            if (t.hasExitTime) {
                double at = 0;
                if (!ExitCrossed(prevN, curN, t.exitTime, wasFresh, at)) return false;
                // Converts the overshoot back to animator time. With a length of 2, rate 1 and a
                // step from 1.4 to 1.9, an exit time of 0.75 is passed at 0.75 of a curN of 0.95;
                // rateN is 0.5, so leftover is 0.2 / 0.5 = 0.4.
                if (rateN > 0) leftover = (curN - at) / rateN;
            }
            chosen = &t;
            return true;
        };
        // Any-state transitions go before the state's own, and within each list the first match
        // wins, so list order is priority.
        for (const auto& t : layer.anyStateTransitions)
            if (consider(t, true)) break;
        if (!chosen)
            for (const auto& t : cur.transitions)
                if (consider(t, false)) break;
        if (!chosen) return;

        // Only the chosen transition's triggers are used up. Layers share params_ and step in
        // index order, so a trigger taken by layer 0 is already down when layer 1 is stepped.
        for (const auto& c : chosen->conditions)
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == PT::Trigger)
                params_[static_cast<size_t>(c.parameter)].b = false;
        const AnimatorState& dest = layer.states[static_cast<size_t>(chosen->destinationState)];
        // A duration that isn't fixed is a fraction of the source state's length: 0.25 of a 2
        // second state is 0.5.
        const double duration =
            chosen->hasFixedDuration ? chosen->duration : chosen->duration * len;
        if (duration <= 0) {
            run.current = chosen->destinationState;
            run.time = static_cast<double>(chosen->offset) * dest.length();
            run.fresh = true;
            sourceDone = false;
        } else {
            run.next = chosen->destinationState;
            run.nextTime = static_cast<double>(chosen->offset) * dest.length();
            run.nextFresh = true;
            run.transitionElapsed = 0;
            run.transitionDuration = duration;
            sourceDone = true;
        }
        // Keeps rounding from handing the destination more time than this step had.
        leftover = std::clamp(leftover, 0.0, std::fabs(remaining));
        // Transitions without an exit time have nothing left over, so their destination first
        // moves in the next step.
        if (leftover <= 0) return;
        remaining = leftover;
    }
}

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    double dt = static_cast<double>(deltaTime) * speed_;
    // An infinite or NaN frame time becomes a step of zero; transitions are still checked.
    if (!std::isfinite(dt)) dt = 0;
    for (size_t i = 0; i < layers_.size(); ++i) StepLayer(i, dt);
    DispatchPending();
}

void Animator::AnimTick(float scaledDt, float unscaledDt) {
    Update(updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt);
}

void Animator::DispatchPending() {
    // Receivers may step this animator again: their events join this loop.
    if (dispatching_) return;
    dispatching_ = true;
    // `this` is gone here, so not even dispatching_ may be written.
    if (!detail::DispatchPendingEvents(*this, pending_, eventFired_)) return;  // destroyed
    dispatching_ = false;
}

void Animator::OnEnable() {
    // The reset waits until now, so a disabled animator can still be asked for its last state.
    // Parameters set while it was disabled are lost when the reset runs.
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        Rebind();
    }
    AnimRegister();
}

void Animator::OnDisable() {
    // Leaves the system's list, so frames no longer step it; a direct Update call still would.
    AnimUnregister();
    if (!keepStateOnDisable_) resetOnEnable_ = true;
}

}  // namespace eng::anim
