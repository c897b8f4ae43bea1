#pragma once
// AnimationSystem: the per-run service that advances animation. Each frame, in the
// Tweens phase (after Update and routines, before LateUpdate), it steps the playable
// directors, then every enabled Animator, Animation and ParticleSystem (in the order they
// were enabled), then every playing PlayableGraph. Scaled or unscaled time per object.
// Components register themselves on enable and leave on disable or destruction; adding
// and removing during the step is safe (newcomers first run next frame), and removing is
// constant time. A call-back that throws (an event receiver, a graph's) is caught and
// logged at its boundary; the other objects of the step go on.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {
class Runtime;
}

namespace eng::anim {

class AnimationSystem;

namespace detail {
struct GraphCore;

// Something the system steps once per frame. It joins the current Runtime's system with
// AnimRegister (nothing happens without a Runtime) and leaves with AnimUnregister; the
// destructor leaves too.
class AnimTickable {
  public:
    virtual void AnimTick(float scaledDt, float unscaledDt) = 0;
    bool animRegistered() const { return system_ != nullptr; }

  protected:
    AnimTickable() = default;
    AnimTickable(const AnimTickable&) {}
    AnimTickable& operator=(const AnimTickable&) = delete;
    ~AnimTickable();
    void AnimRegister(bool early = false);
    void AnimUnregister();

  private:
    friend class eng::anim::AnimationSystem;
    AnimationSystem* system_ = nullptr;
    size_t slot_ = 0;  // index in its list: leaving is constant time
    bool early_ = false;
};
}  // namespace detail

class AnimationSystem {
  public:
    explicit AnimationSystem(Runtime& runtime);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The service of Runtime::Current(), made on first use; null without a Runtime.
    static AnimationSystem* Current();

    // One step: what the frame hook runs. Tests may call it to step by hand.
    void Step(float scaledDt, float unscaledDt);

    // Entries being stepped (directors, components, graphs), for tests and benchmarks.
    size_t tickableCount() const;
    size_t graphCount() const;

    // ---- used by the kit's components and graphs ----
    void Add(detail::AnimTickable* t, bool early = false);
    void Remove(detail::AnimTickable* t);
    void AddGraph(std::shared_ptr<detail::GraphCore> graph);

  private:
    struct List {
        std::vector<detail::AnimTickable*> items;
        size_t holes = 0;
        bool iterating = false;
        void Run(float scaledDt, float unscaledDt);
        void Remove(detail::AnimTickable* t);
        void Compact();
    };

    Runtime& runtime_;
    int hook_ = -1;
    List early_;
    List normal_;
    std::vector<std::shared_ptr<detail::GraphCore>> graphs_;
    bool steppingGraphs_ = false;
};

}  // namespace eng::anim
