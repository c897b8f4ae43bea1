#pragma once
// PassiveEffectInstance: one passive applied in a battle by one source monster, with its own
// timer; one instance is shared by every set that holds it. PassiveEffectSet: the instances
// bearing on one monster, with the sums and maxima the damage formula, the stat getters and
// the skill rolls read. Queries allocate nothing: they filter the (small) list on each call.
// An instance matches a query when it is not ended, is of the kind, its source is alive,
// and its passive's condition holds for the set's owner. Same-species sources count once.
#include <memory>
#include <vector>

#include "battle/monster_passive_skill.h"
#include "platform/core/ref.h"

namespace Brevik {

class GoMonster;
class PassiveEffectSet;

class PassiveEffectInstance : public std::enable_shared_from_this<PassiveEffectInstance> {
  public:
    PassiveEffectInstance(PassiveEffectSet* set, GoMonster* source,
                          std::shared_ptr<const MonsterPassiveSkill> passive);
    virtual ~PassiveEffectInstance() = default;

    virtual void SetEnded(bool ended) { ended_ = ended; }
    virtual bool IsEnded() const { return ended_; }
    virtual void Tick(float dt);
    virtual void AttachLoopEffect() {}
    virtual void DetachEffect() {}
    virtual void End();

    const MonsterPassiveSkill& Passive() const { return *passive_; }
    const std::shared_ptr<const MonsterPassiveSkill>& PassivePtr() const { return passive_; }
    // Null once the source actor is gone.
    GoMonster* Source() const;
    int SourceId() const { return sourceId_; }
    float Elapsed() const { return elapsed_; }

  private:
    PassiveEffectSet* set_;
    eng::Ref<GoMonster> source_;
    int sourceId_;
    std::shared_ptr<const MonsterPassiveSkill> passive_;
    bool ended_ = false;
    float elapsed_ = 0.0f;
};

class PassiveEffectSet {
  public:
    using Instance = std::shared_ptr<PassiveEffectInstance>;
    using Kind = GameDefine::PassiveKind;

    explicit PassiveEffectSet(GoMonster* owner) : owner_(owner) {}

    GoMonster* GetOwner() const { return owner_; }
    void Add(Instance instance);
    void Remove(PassiveEffectInstance* instance);
    // Ends and drops every instance of that source (keyed by the source's instance id).
    void RemoveBySource(int sourceInstanceId);
    void Clear();
    // Ticks the instances whose source is the owner (a team-mate's are ticked by their own
    // source's set).
    void Tick(float dt);
    void Advance(float seconds) { Tick(seconds); }
    bool HasKind(Kind kind) const;
    bool IsOwnInstance(const PassiveEffectInstance& instance) const;
    std::vector<Instance> GetOwnTeamPassives() const;
    std::vector<Instance> GetOwnLastingTeamPassives() const;
    void GetOwnTeamPassives(std::vector<Instance>& out, bool lastingOnly) const;
    const std::vector<Instance>& Instances() const { return instances_; }

    int GetValueOfKind(Kind kind) const;
    int GetMaxValue2OfKind(Kind kind) const;

    float GetAttackRateUp() const;
    int GetAttackUp() const;
    float GetDefenceRateUp() const;
    int GetDefenceUp() const;
    float GetResRateUp() const;
    int GetResUp() const;
    float GetRangeRateUp() const;
    float GetSpeedRateUp() const;
    int GetCriticalProbUp() const;
    float GetCriticalRateUp() const;
    int GetKnockbackProbUp() const;
    int GetKnockbackPowerUp() const;
    int GetStunProbUp() const;
    float GetStunTime() const;
    int GetHpStealProbUp() const;
    float GetHpStealRateUp() const;

  private:
    bool Matches(const PassiveEffectInstance& instance, Kind kind) const;

    GoMonster* owner_;
    std::vector<Instance> instances_;
};

}  // namespace Brevik
