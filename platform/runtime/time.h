#pragma once
// Frame time of a run, updated by Runtime::Tick at the start of each frame.
//  unscaledDeltaTime  the frame's dt as given to Tick
//  deltaTime          min(dt, maximumDeltaTime) * timeScale
//  time / timeSinceLevelLoad  sums of deltaTime (the latter reset on scene load)
//  unscaledTime       sum of unscaledDeltaTime
//  realtimeSinceStartup  the clock's monotonic time since the Runtime was made
//  frameCount         frames begun (1 during the first frame); 64 bits, it never wraps
//  timeScale          0 or more; a negative scale is taken as 0 and a NaN or infinite one
//                     is refused (the previous one stays), both logged
//  fixedDeltaTime     the fixed step (settable; a value that is not positive and finite is
//                     refused); during FixedUpdate and fixed-step hooks deltaTime reads it
//  maximumDeltaTime   the cap on deltaTime; a value that is not positive (or NaN) is
//                     refused (the previous one stays) and logged; infinity means no cap
//  fixedStepCount     fixed steps run since start
#include <algorithm>
#include <cstdint>

namespace eng {

class Runtime;

class Time {
  public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    std::int64_t frameCount() const { return frameCount_; }
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float realtimeSinceStartup() const;
    double realtimeSinceStartupAsDouble() const;
    float timeSinceLevelLoad() const { return static_cast<float>(timeSinceLevelLoad_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) {
        if (dt > 0 && dt <= 1e6f) fixedDeltaTime_ = dt;
    }
    long long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float dt);

    // Called by the scene manager when a scene becomes active.
    void ResetLevelLoadTime() { timeSinceLevelLoad_ = 0; }

  private:
    friend class Runtime;
    explicit Time(const Runtime& runtime) : runtime_(&runtime) {}
    void BeginFrame(float dt);

    const Runtime* runtime_;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
    std::int64_t frameCount_ = 0;
    double time_ = 0, unscaledTime_ = 0, timeSinceLevelLoad_ = 0;
    long long fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
