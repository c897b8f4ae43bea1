#pragma once
// Animator: plays an AnimatorController on its object. Each frame (AnimationSystem) every
// layer advances its state by the frame's scaled time (unscaled with UnscaledTime) times
// the animator's and the state's speed, fires the clip events it passes (to the object's
// AnimationEventReceiver components, after the step), and takes the first transition
// whose conditions hold: any-state transitions first, then the state's own in order;
// an exit time counts when the step crosses it. Taking a transition consumes the
// triggers it tested; a trigger that no transition takes stays set. A transition with a
// duration keeps both states running (IsInTransition) until it ends; no other transition
// interrupts it. Disabling the animator (or its object) forgets its state and parameters
// unless keepAnimatorStateOnDisable; swapping the controller starts afresh.
// Parameters are set and read by name or by hash; an unknown name, or a value of another
// type, is logged as a warning and changes nothing; so is a float that is not finite.
// A receiver or observer of events that throws is logged; the other events go on.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_state_info.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace eng::anim {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

class Animator : public Behaviour, private detail::AnimTickable {
  public:
    Animator();
    // Copies the controller and the settings; the state starts afresh.
    Animator(const Animator& other);
    ~Animator() override;
    Animator& operator=(const Animator&) = delete;

    static int StringToHash(std::string_view name) { return anim::StringToHash(name); }

    const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
    // Starts the new controller at its default states with default parameters.
    void SetRuntimeAnimatorController(AnimatorControllerPtr controller);
    bool isInitialized() const { return controller_ != nullptr; }

    float speed() const { return speed_; }
    // A speed that is not finite is refused (logged; the speed stays).
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Parameters (of the controller; empty without one).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    bool HasParameter(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;

    // Layers and states. A layer index out of range gives an empty state info.
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination during a transition, else an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateId) const;

    // Jumps to a state (name, or "<layer>.<state>") at once, ending any transition. Layer
    // -1 takes the first layer that has it. normalizedTime -infinity keeps the time when
    // the state is the current one, else starts it at 0.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Default states, default parameters.
    void Rebind();
    // Advances by `deltaTime` seconds now (times speed), as a frame would.
    void Update(float deltaTime);
    using Behaviour::Update;

    // Every clip event the animator fires, after its receivers (observers, tools, tests).
    eng::Event<const AnimationEvent&>& animationEventFired() { return eventFired_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int current = -1;
        double time = 0;  // seconds of state time, unwrapped
        bool fresh = true;
        int next = -1;
        double nextTime = 0;
        bool nextFresh = true;
        double transitionElapsed = 0;
        double transitionDuration = 0;
    };

    void AnimTick(float scaledDt, float unscaledDt) override;
    int Param(std::string_view name, AnimatorControllerParameterType want, const char* op) const;
    int ParamById(int id, AnimatorControllerParameterType want, const char* op) const;
    void SetParam(int index, ParamValue v);
    ParamValue GetParam(int index) const;
    void StepLayer(size_t layer, double dt);
    double StateRate(const AnimatorState& s) const;
    void Advance(const AnimatorState& s, double& time, bool& fresh, double dt);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    AnimatorStateInfo Info(size_t layer, int state, double time) const;
    void DispatchPending();

    AnimatorControllerPtr controller_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool resetOnEnable_ = false;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    std::vector<std::pair<AnimationClipPtr, AnimationEvent>> pending_;
    bool dispatching_ = false;
    eng::Event<const AnimationEvent&> eventFired_;
};

}  // namespace eng::anim
