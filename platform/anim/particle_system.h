#pragma once
// ParticleSystem: the timing of a particle effect without particles to draw. Playing, it
// emits for `duration` seconds (for ever when looping); what it emitted lives
// `startLifetime` seconds more. IsAlive is true while it emits or something it emitted
// still lives (with children: or any live system below it). A system that has stopped
// emitting and has nothing alive stops by itself and then runs its stop action.
// Stop(StopEmitting) lets the emitted particles live out; StopEmittingAndClear kills them
// at once. With playOnAwake it plays whenever its object becomes active. Time is scaled
// game time (unscaled with useUnscaledTime) times simulationSpeed.
#include "platform/anim/animation_system.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"

namespace eng::anim {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

class ParticleSystem : public Behaviour, private detail::AnimTickable {
  public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;  // without emission nothing lives past the emitting time
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);  // settings only; the copy is stopped
    ~ParticleSystem() override;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    void SetMain(const MainModule& m) { main_ = m; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    void SetEmission(const EmissionModule& e) { emission_ = e; }

    // withChildren: also every ParticleSystem on active objects below this one.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    bool IsAlive(bool withChildren = true) const;
    // Seconds since the system (re)started playing, delay excluded.
    float time() const { return static_cast<float>(time_); }
    // Whether something emitted is still alive (no counts are modelled: 0 or 1).
    int particleCount() const { return HasLiveParticles() ? 1 : 0; }

    // Runs when the system stops by itself with stop action Callback.
    eng::Event<ParticleSystem&>& stopped() { return stopped_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Playing, Paused };
    void AnimTick(float scaledDt, float unscaledDt) override;
    void Advance(double dt);
    bool HasLiveParticles() const;
    bool SelfAlive() const;
    void Restart();
    void EndEmission();
    void Finish();
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn&& fn);

    MainModule main_;
    EmissionModule emission_;
    State state_ = State::Stopped;
    bool lingering_ = false;  // stopped, with emitted particles still living out
    double delayLeft_ = 0;
    double time_ = 0;       // since emission began
    double liveUntil_ = 0;  // when the last emitted particle dies (while emitting: never)
    bool emitting_ = false;
    bool emittedAny_ = false;
    eng::Event<ParticleSystem&> stopped_;
};

}  // namespace eng::anim
