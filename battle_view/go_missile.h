#pragma once
// GoMissile: a projectile in flight, headless, in four movement kinds. Ticked by the
// missile manager in spawn order; on arrival it calls the skill executor (a hit on the live
// target it reached, else an impact at its own position) and hands itself back.
// - Linear: straight at the target's anchor, following it, at Velocity (600 without one).
// - Trajectory: an arc to the point the target stood at launch; MoveTypeVaue is its height.
// - Direct: arrives in the next frame.
// - LinearPenetration: straight along the lane to the launch point of the target, not
//   following it; it impacts where it ends.
#include <memory>
#include <vector>

#include "data/game_define.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace Brevik {

class GoMonster;
class MissileManager;
class MonsterManager;
class MonsterSkill;

class GoMissile : public eng::Behaviour {
  public:
    static constexpr float kDefaultVelocity = 600.0f;
    static constexpr float kReachDistance = 50.0f;

    void Init(GoMonster* owner, std::shared_ptr<MonsterSkill> skill, GoMonster* target,
              MonsterManager* enemyManager, int damage, GameDefine::DamageType type);
    void SetManager(MissileManager* manager) { missileManager_ = manager; }
    virtual GameDefine::MissileMoveType Kind() const = 0;
    // One frame of flight; false once it has arrived (and handed itself back).
    bool Tick(float dt);
    bool IsFlying() const { return flying_; }
    // The pool list this object returns to (the manager's, keyed by template name).
    std::vector<eng::Ref<eng::GameObject>>* poolList = nullptr;

  protected:
    // Moves; true on arrival.
    virtual bool Fly(float dt) = 0;
    eng::Vector3 TargetPoint() const;
    bool MoveTowards(eng::Vector3 goal, float dt);
    float Velocity() const { return velocity_; }

    eng::Vector3 start_;
    eng::Vector3 goal_;
    float elapsed_ = 0.0f;
    float flightTime_ = 0.0f;
    float arcHeight_ = 0.0f;

  private:
    void Arrive();

    MissileManager* missileManager_ = nullptr;
    std::shared_ptr<MonsterSkill> skill_;
    eng::Ref<GoMonster> owner_;
    eng::Ref<GoMonster> target_;
    MonsterManager* enemyManager_ = nullptr;
    int damage_ = 0;
    GameDefine::DamageType type_ = GameDefine::DamageType::DEFAULT;
    float velocity_ = kDefaultVelocity;
    bool flying_ = false;
};

class GoMissileLinear final : public GoMissile {
  public:
    GameDefine::MissileMoveType Kind() const override {
        return GameDefine::MissileMoveType::Linear;
    }

  protected:
    bool Fly(float dt) override;
};

class GoMissileTrajectory final : public GoMissile {
  public:
    GameDefine::MissileMoveType Kind() const override {
        return GameDefine::MissileMoveType::Trajectory;
    }

  protected:
    bool Fly(float dt) override;
};

class GoMissileDirect final : public GoMissile {
  public:
    GameDefine::MissileMoveType Kind() const override {
        return GameDefine::MissileMoveType::Direct;
    }

  protected:
    bool Fly(float dt) override;
};

class GoMissileLinearPenetration final : public GoMissile {
  public:
    GameDefine::MissileMoveType Kind() const override {
        return GameDefine::MissileMoveType::LinearPenetration;
    }

  protected:
    bool Fly(float dt) override;
};

}  // namespace Brevik
