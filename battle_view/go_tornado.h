#pragma once
// GoTornado: the tornado of the tornado special skill. Init (side) starts the sweep from
// where it stands towards that side's tower, in game time: the battle camera zooms out
// over 0.5 s, the tornado grows to scale 1 over 0.3 s, then travels at TORNADO_SPEED,
// carrying every movable monster of the side it has passed (each attached once) until it
// passes the side's place or the tower falls; 0.2 s later it releases them all, hands
// back carried monsters that died on the way, stuns every monster of the side that can
// move, shrinks over 0.35 s and zooms the camera back to its start size over 0.5 s.
// A carried monster keeps its world position when it is taken and when it is let go.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace Brevik {

class BattleSideController;
class GoMonster;

class GoTornado : public eng::MonoBehaviour {
  public:
    enum class Phase { Idle, Growing, Travelling, Holding, Shrinking, ZoomingIn, Done };

    void Init(BattleSideController* side);
    // The stun at the release (the caster's TORNADO upgrade value; by default the player's).
    void SetStunSeconds(float seconds) { stunSeconds_ = seconds; }
    bool HasPassed(eng::Vector3 direction, eng::Vector3 point) const;
    // A tower still waiting for its first action is not moved.
    static bool IsMoveableCharacter(const GoMonster& monster);

    Phase phase() const { return phase_; }
    bool IsRunning() const { return phase_ != Phase::Idle && phase_ != Phase::Done; }
    int CarriedCount() const { return static_cast<int>(carried_.size()); }
    int AttachCount() const { return attaches_; }
    float tornadoSpeed() const { return speed_; }

    void Update() override;
    void Tick(float dt);

  private:
    void Travel(float dt);
    void Release();
    void Attach(GoMonster& monster);

    BattleSideController* side_ = nullptr;
    Phase phase_ = Phase::Idle;
    float speed_ = 300.0f;
    float wait_ = 0.0f;
    float startSize_ = 0.0f;
    float stunSeconds_ = -1.0f;
    eng::Vector3 direction_;
    eng::Ref<GoMonster> target_;
    std::vector<eng::Ref<GoMonster>> carried_;
    int attaches_ = 0;
};

}  // namespace Brevik
