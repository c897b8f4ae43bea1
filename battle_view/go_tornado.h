#pragma once
// GoTornado: the tornado special skill on the lane. Init (side) starts it at the other
// side's tower, moving at `speed` towards the given side's tower in game time; every live
// monster of that side it passes is knocked back once with `power`. It sweeps on past that
// tower over the spawn point (kBeyondTower), then removes its object.
#include <set>

#include "platform/routine/mono_behaviour.h"

namespace Brevik {

class BattleSideController;

class GoTornado : public eng::MonoBehaviour {
  public:
    static constexpr float kBeyondTower = 100.0f;

    void Init(BattleSideController* side, float speed = 300.0f, float power = 200.0f);
    bool IsRunning() const { return side_ != nullptr; }
    float X() const { return x_; }
    int HitCount() const { return static_cast<int>(hit_.size()); }

    void Update() override;
    void Tick(float dt);

  private:
    BattleSideController* side_ = nullptr;
    float x_ = 0, endX_ = 0, direction_ = 1, speed_ = 300, power_ = 200;
    std::set<int> hit_;
};

}  // namespace Brevik
