#pragma once
// BattleSkillExecutor: the effects of skill hits: timed multi-hits, splash, missile impacts,
// criticals, HP steal, stun and knock-back, and laying special skills. Its timed hits wait
// in game time: the battle ticks it once per frame (Tick), in start order. Constants are
// read at construction; nothing is looked up or allocated per hit in steady play.
// - A critical whose rate is 0 or below after the passive fallback counts at rate 1 (a
//   critical never sends less than a normal hit's amount of 0).
#include <memory>
#include <utility>
#include <vector>

#include "battle/battle_define.h"
#include "data/game_define.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace Brevik {

class BattleRandom;
class GoMonster;
class MasterDatabase;
class MonsterManager;
class MonsterSkill;

class BattleSkillExecutor {
  public:
    using RangeType = GameDefine::AttackRangeType;
    using DamageType = GameDefine::DamageType;

    BattleSkillExecutor(const MasterDatabase& database, BattleRandom& random);

    void Init() {}
    void StartHit(eng::Vector3 point, RangeType range, DamageType type, int damage,
                  GoMonster* target, MonsterManager* manager, std::shared_ptr<MonsterSkill> skill,
                  float delay, int hitCount, float interval);
    void StartMissileHit(DamageType type, int damage, eng::Vector3 point, MonsterManager* manager,
                         std::shared_ptr<MonsterSkill> skill, float delay, int hitCount,
                         float interval);
    // Advances the waiting hits by dt seconds of game time.
    void Tick(float dt);
    void Clear() { pending_.clear(); }
    int PendingCount() const { return static_cast<int>(pending_.size()); }

    void HitAt(eng::Vector3 point, RangeType range, DamageType type, int damage, GoMonster* target,
               MonsterManager* manager, const MonsterSkill& skill);
    void MissileHitAt(DamageType type, int damage, eng::Vector3 point, MonsterManager* manager,
                      const MonsterSkill& skill);
    void SplashHit(GoMonster* originTarget, eng::Vector3 point, DamageType type, int damage,
                   eng::Vector3 centre, MonsterManager* manager, const MonsterSkill& skill);
    void HitTarget(eng::Vector3 point, RangeType range, DamageType type, GoMonster* victim,
                   int damage, const MonsterSkill& skill, float factor);
    void ApplyStatusHit(GoMonster* victim, const MonsterSkill& skill);

    void ApplySpecialToOwnSide(GoMonster* caster, const MonsterSkill& skill);
    void ApplySpecialToTarget(GoMonster* target, const MonsterSkill& skill);
    void ApplySpecialAtPoint(MonsterManager* manager, eng::Vector3 point,
                             const MonsterSkill& skill);

    // Names the actor code uses for the same operations.
    void ApplyHit(eng::Vector3 point, RangeType range, DamageType type, int damage,
                  GoMonster* target, MonsterManager* manager, std::shared_ptr<MonsterSkill> skill,
                  float delay, int hitCount, float interval) {
        StartHit(point, range, type, damage, target, manager, std::move(skill), delay, hitCount,
                 interval);
    }
    void ApplyDamage(eng::Vector3 point, RangeType range, DamageType type, GoMonster* victim,
                     int damage, const MonsterSkill& skill) {
        HitTarget(point, range, type, victim, damage, skill, 1.0f);
    }
    void ApplyOwnBuff(GoMonster* caster, const MonsterSkill& skill) {
        ApplySpecialToOwnSide(caster, skill);
    }
    void ApplyTargetBuff(GoMonster* target, const MonsterSkill& skill) {
        ApplySpecialToTarget(target, skill);
    }
    void ApplyTargetBuffAt(MonsterManager* manager, eng::Vector3 point, const MonsterSkill& skill) {
        ApplySpecialAtPoint(manager, point, skill);
    }

    BattleRandom& Random() const { return *random_; }
    void SetRandom(BattleRandom& random) { random_ = &random; }
    float BossStatusReduce() const { return bossStatusReduce_; }

  private:
    struct Pending {
        bool missile = false;
        eng::Vector3 point;
        RangeType range = RangeType::MELEE;
        DamageType type = DamageType::DEFAULT;
        int perHit = 0;
        int remaining = 0;
        float wait = 0.0f;
        float interval = 0.0f;
        eng::Ref<GoMonster> target;
        MonsterManager* manager = nullptr;
        std::shared_ptr<MonsterSkill> skill;
    };
    void Start(Pending pending, int damage, float delay, int hitCount);
    void RunHit(Pending& pending);

    BattleRandom* random_;
    float splashReduceCount_;
    float splashReduceRate_;
    bool towerIgnoreSplash_;
    float bossStatusReduce_;
    std::vector<Pending> pending_;
    std::vector<Pending> starting_;
    std::vector<GoMonster*> scratch_;
};

}  // namespace Brevik
