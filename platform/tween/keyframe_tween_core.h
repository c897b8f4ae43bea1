#pragma once
// Internal: a Vector3 tween through offsets from its start value, one eased segment per
// offset (shakes and punches). The last offset is zero, so it ends where it began.
#include <functional>
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/value_tween_core.h"

namespace eng::tween::detail {

struct Keyframes {
    std::vector<Vector3> offsets;
    std::vector<float> durations;  // sum to the tween's duration
};

// The engine's shake: `vibrato` moves per second in random directions (each turning back
// by 180 ± randomness degrees), shrinking to nothing when fadeOut. `perAxis` scales the
// moves by strength per axis instead of its length.
Keyframes MakeShake(float duration, Vector3 strength, bool perAxis, int vibrato, float randomness,
                    bool fadeOut, std::mt19937& random);
// The engine's punch: out along `punch`, back past the start by elasticity, shrinking.
Keyframes MakePunch(float duration, Vector3 punch, int vibrato, float elasticity);

class KeyframeTweenCore final : public TweenerCore {
  public:
    KeyframeTweenCore(TweenManager& manager, std::function<Vector3()> getter,
                      std::function<void(Vector3)> setter, Keyframes keys, float duration);
    void From(bool) override {}

  protected:
    bool Startup() override;
    void Render(int cycle, float from, float to, UpdateMode mode) override;

  private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Keyframes keys_;
    Vector3 start_;
};

}  // namespace eng::tween::detail
