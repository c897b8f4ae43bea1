#pragma once
// Behaviour: a component with an enabled flag and the engine's life-cycle call-backs.
//  Awake        once, when the object is first active in the hierarchy (at AddComponent,
//               Instantiate or activation), even if the behaviour is disabled.
//  OnEnable     whenever it becomes enabled and active in the hierarchy; OnDisable when it
//               stops being either (and before OnDestroy).
//  Start        once, before its first Update, in the frame's Start phase. A behaviour
//               enabled during Update or later in a frame starts in the next frame.
//  Update, LateUpdate  every frame while enabled and active, after Start.
//  FixedUpdate  once per fixed step (the Runtime runs k of them in a frame whose scaled
//               time holds k steps of Time::fixedDeltaTime, before Update and before each
//               physics step), while enabled and active, from the frame after Start.
//  OnDestroy    when destroyed, if Awake ran.
//  OnApplicationPause/Focus/Quit  application events, to enabled and active behaviours.
// Updates run from a dense list kept by the World (registered on enable, removed on
// disable or destroy), so a type that does not override Update or LateUpdate costs
// nothing per frame. An exception escaping a call-back is logged and the frame goes on.
#include <cstdint>
#include <type_traits>

#include "platform/core/component.h"

namespace eng {

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Life-cycle call-backs; the engine calls them, game code overrides them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    enum Callbacks : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    // Which per-frame call-backs the type overrides (set by AddComponent<T>).
    void SetFrameCallbacks(std::uint8_t mask) { frameCallbacks_ = mask; }
    std::uint8_t frameCallbacks() const { return frameCallbacks_; }

    // The object stopped being active in the hierarchy, whether or not this behaviour was
    // enabled. For engine-side hosts (routines) that must react even when a subclass
    // overrides OnDisable without calling its base.
    virtual void OnHierarchyDeactivated() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  protected:
    Behaviour() = default;
    // Copies the enabled flag and call-back mask; life-cycle state starts fresh.
    Behaviour(const Behaviour& other);

  private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    std::uint8_t frameCallbacks_ = kUpdate | kLateUpdate | kFixedUpdate;
    int startSlot_ = -1;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int fixedSlot_ = -1;
};

namespace detail {
// Whether T overrides Update / LateUpdate / FixedUpdate; a member we cannot see counts as
// overridden.
template <class T>
constexpr std::uint8_t FrameCallbacksOf() {
    std::uint8_t mask = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>)
            mask |= Behaviour::kUpdate;
    } else {
        mask |= Behaviour::kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::kLateUpdate;
    } else {
        mask |= Behaviour::kLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::kFixedUpdate;
    } else {
        mask |= Behaviour::kFixedUpdate;
    }
    return mask;
}
}  // namespace detail

}  // namespace eng

#include "platform/core/game_object.h"
