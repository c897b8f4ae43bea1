#pragma once
// MonsterAttackLoop: the per-frame decision of a monster: walk, stand and wait, or act.
// One Step per frame (the actor calls it from its Tick). MonsterBehaviourRoutine keeps a
// tower standing until the battle has gone on long enough or an enemy comes close, then
// gives an enemy-stage tower (a boss) an attack loop; a tower in effect mode never changes.
namespace Brevik {

class GoMonster;

class MonsterAttackLoop {
  public:
    explicit MonsterAttackLoop(GoMonster* monster);
    virtual ~MonsterAttackLoop() = default;

    virtual void Step(float dt);
    void RefreshAttackTimer();
    float AttackTimer() const { return attackTimer_; }
    bool IsFinished() const { return finished_; }

  protected:
    GoMonster* monster_;
    float attackTimer_;
    bool finished_ = false;

  private:
    bool waitingAction_ = false;
    bool actionWasSkill_ = false;
    bool refreshed_ = false;
    float actionStart_ = 0.0f;
    float actionInterval_ = 0.0f;

    friend class GoMonster;
};

class MonsterBehaviourRoutine final : public MonsterAttackLoop {
  public:
    using MonsterAttackLoop::MonsterAttackLoop;
    void Step(float dt) override;

  private:
    bool started_ = false;
    int changeTime_ = 20;
    float wait_ = 0.0f;
};

}  // namespace Brevik
