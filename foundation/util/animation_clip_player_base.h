#pragma once
// AnimationClipPlayerBase: a component that plays animation clips on its object's
// animator through a small playable graph of its own, on scaled game time, without a
// state machine. Times are seconds; the normalised time is time / length. A player
// without a clip does nothing and reads 0. The graph goes with the player.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/task/task.h"

namespace Brevik::Util {

class AnimationClipPlayerBase : public eng::Behaviour {
  public:
    // Plays from the start; completes on the first frame at which the normalised time
    // reaches 1 (at once for a clip of no length; a destroyed player ends the wait).
    virtual eng::Task<> PlayAsync() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // Plays on from the current time.
    virtual void Restart() = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual float NormalizedTime() const = 0;
    virtual void SetNormalizedTime(float value) = 0;
    virtual float Time() const = 0;
    virtual void SetTime(float time) = 0;
    virtual float Length() const = 0;
    virtual bool IsPlaying() const = 0;

  protected:
    AnimationClipPlayerBase() = default;
    AnimationClipPlayerBase(const AnimationClipPlayerBase& other) : eng::Behaviour(other) {}

    // Completes on the first frame (update phase) at which the player's normalised time
    // reaches the end (forwards: >= 1, else <= 0); at once when its length is 0 or below.
    static eng::Task<> WaitForEnd(eng::Ref<AnimationClipPlayerBase> self, bool forwards);
};

}  // namespace Brevik::Util
