#pragma once
// GoMonster: the battle actor of one monster or tower, headless. Everything timed is a state
// with its own timer, advanced by Tick (called by its manager in list order, once a frame,
// with the frame's game time): stun, freeze, knock-back and push-back, its action, its
// attack loop, its status effects and passives.
// - Body: from the skeleton's renderer bounds when the object carries one, else the
//   template's box collider, else kDefaultBody x scale. The front edge is CustomFront world
//   units (at scale 1) ahead in the facing direction (half the body width without it); a
//   tower's front and back edges are 50 units out.
// - Action (interval): one blow. It lasts min(kActionSeconds / action speed, interval) and
//   its blow lands at kBlowMoment of that (until animation events drive it): the skill's
//   special skill on the own side, then a melee hit on the enemy front monster in reach,
//   the special at the attack point when out of reach, or a missile.
// - Damaged: dodge test (range-kind avoid first, then damage-type avoid), then the damage
//   formula; reaching 0 HP reports the death to the manager once.
// - Heals never raise HP above the maximum.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_define.h"
#include "battle/passive_effect_set.h"
#include "battle/status_effect_list.h"
#include "data/game_define.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "player/monster_stat.h"

namespace eng {
class StableHash;
}

namespace Brevik {

class BattleMain;
class MonsterAttackLoop;
class MonsterManager;
class MonsterSkill;
class OwnedMonster;
class PlayerEquipItem;

class GoMonster final : public eng::Behaviour {
  public:
    using RangeType = GameDefine::AttackRangeType;
    using DamageType = GameDefine::DamageType;
    using Anchor = GameDefine::EffectAnchor;

    static constexpr float kActionSeconds = 0.4f;
    static constexpr float kBlowMoment = 0.5f;
    static constexpr float kTowerEdge = 50.0f;
    static constexpr float kKnockbackSeconds = 0.25f;
    static constexpr float kPongbackSeconds = 0.5f;
    static constexpr eng::Vector2 kDefaultBody{40.0f, 80.0f};

    GoMonster();
    ~GoMonster() override;

    void Init(MonsterManager* manager, std::shared_ptr<OwnedMonster> data,
              const std::vector<PlayerEquipItem>& equipment, GameDefine::SummonOrigin origin,
              bool tower, bool boss, int extraAttack, int extraHp, bool loadSkeleton, float scale);
    void InitSkeletonOnly(const OwnedMonster& data, float scale);
    // Takes a template's body size (the copy of a cached template).
    void CopyBodyFrom(const GoMonster& source);
    bool IsInitialised() const { return initialised_; }

    void Tick(float dt);
    void Play();
    void Stop();
    void ChangeBossMode();
    void SetWinPose();
    bool IsWinPose() const { return winPose_; }
    void ForceDie();
    void SelfDestroy();
    // Drops the monster as gold ("se_get_coin_1"): it stops and destroys itself without a
    // death (its manager takes it off the list).
    void ConvertGold();
    bool IsConvertedToGold() const { return convertedToGold_; }

    // Stats.
    int Attack() const;
    int Def() const;
    int Res() const;
    int MaxHP() const { return maxHp_; }
    int CurHp() const { return hp_; }
    float HpRate() const;
    bool IsDie() const { return hp_ <= 0 && initialised_; }
    bool IsTower() const { return isTower_; }
    bool isBoss() const { return isBoss_; }
    bool IsEffectMode() const { return effectMode_; }
    // Seconds between actions.
    float AttackSpeed() const;
    float ActionSpeed() const;
    float MoveSpeed() const;
    float AttackRange() const;
    int GetMonsterIndex() const { return monsterIndex_; }
    GameDefine::MonsterTypeKind GetMonType() const { return monType_; }
    int GetSoulPoint() const { return soulPoint_; }
    void SetSoulPoint(int points) { soulPoint_ = points; }
    int SpawnIndex() const { return spawnIndex_; }
    GameDefine::SummonOrigin Origin() const { return origin_; }

    // Hits and heals.
    void Damaged(RangeType range, DamageType type, int amount, bool critical);
    bool IsMiss(RangeType range, DamageType type);
    void Heal(int amount);
    void HealBySkilll(float rate);
    void Stun(float seconds);
    void Frozen(float seconds);
    void Knockback(float power);
    void Pongback(float power);
    bool IsStun() const { return stunRemaining_ > 0.0f; }
    bool IsFrozen() const { return frozenRemaining_ > 0.0f; }
    bool IsKnockback() const { return knockbackRemaining_ > 0.0f; }
    bool IsPongAttackING() const { return pongRemaining_ > 0.0f; }
    bool IsStatusAttacked() const;
    bool IgnoresStatus() const { return isTower_; }
    void SetEffectMode(int hp);
    void AddBuff(const std::shared_ptr<const SpecialSkillState>& state) { status_.AddBuff(state); }
    void AddPassive(const PassiveEffectSet::Instance& instance);
    void AddPassive(const std::vector<PassiveEffectSet::Instance>& instances);
    void SetActionSpeedByBuff(float rate) { buffSpeed_ = rate; }
    float BuffSpeed() const { return buffSpeed_; }

    // Lane.
    void SetDirection(GameDefine::Direction direction) { direction_ = direction; }
    GameDefine::Direction GetDirection() const { return direction_; }
    float DirectionSign() const { return direction_ == GameDefine::Direction::LEFT ? -1.0f : 1.0f; }
    eng::Vector3 GetPosition() const;
    void SetPosition(eng::Vector3 p);
    eng::Vector3 GetFrontPosition() const;
    eng::Vector3 GetBackPosition() const;
    eng::Vector3 GetCenterPosition() const { return GetPositoin(Anchor::CENTER); }
    eng::Vector3 GetPositoin(Anchor anchor) const;
    eng::Vector3 GetPositoin(Anchor anchor, eng::Vector3 point) const;
    eng::Vector2 BodySize() const { return body_; }
    void Move(float dt);
    void Idle() { moving_ = false; }
    bool IsMoving() const { return moving_; }
    bool IsInMonsterByAttackRange() const;
    bool IsInMonsterByAttackRange(float range) const;
    bool IsTowerBehind() const;

    // Actions.
    bool IsCurrentTurnSkill() const;
    // Starts one action; its end is IsActionRunning() turning false.
    void Action(float interval);
    bool IsActionRunning() const { return actionRunning_; }
    int ActionCount() const { return actionCount_; }
    const std::vector<std::shared_ptr<MonsterSkill>>& Skills() const { return skills_; }
    MonsterAttackLoop* Loop() const { return loop_.get(); }

    // Effects (headless: counted, attached ones are child objects).
    void ShowEffect(std::string_view name, Anchor anchor);
    void ShowEffect(std::string_view name, Anchor anchor, eng::Vector3 point);
    eng::GameObject* AttachEffect(const std::string& name, Anchor anchor);
    int EffectShowCount() const { return effectShows_; }
    int MissCount() const { return missCount_; }

    PassiveEffectSet& passive() { return passive_; }
    const PassiveEffectSet& passive() const { return passive_; }
    StatusEffectList& status() { return status_; }
    const MonsterStat& monsterEquip() const { return monsterEquip_; }
    const OwnedMonster& Data() const { return *data_; }
    const std::shared_ptr<OwnedMonster>& DataPtr() const { return data_; }
    MonsterManager* manager() const { return manager_; }
    BattleMain* Battle() const;

    void HashInto(eng::StableHash& hash) const;

  private:
    void Die();
    void Blow();
    MonsterSkill* CurrentSkill() const;
    MonsterManager* EnemyManager() const;

    MonsterManager* manager_ = nullptr;
    std::shared_ptr<OwnedMonster> data_;
    MonsterStat monsterEquip_;
    PassiveEffectSet passive_;
    StatusEffectList status_;
    std::vector<std::shared_ptr<MonsterSkill>> skills_;
    std::unique_ptr<MonsterAttackLoop> loop_;
    GameDefine::SummonOrigin origin_ = GameDefine::SummonOrigin::BoardStart;
    GameDefine::MonsterTypeKind monType_ = GameDefine::MonsterTypeKind::DEFAULT;
    GameDefine::DamageType damageType_ = GameDefine::DamageType::DEFAULT;
    GameDefine::Direction direction_ = GameDefine::Direction::RIGHT;
    eng::Vector2 body_ = kDefaultBody;
    float scale_ = 1.0f;
    float frontOffset_ = 20.0f;
    int monsterIndex_ = 0;
    int hp_ = 0;
    int maxHp_ = 0;
    int extraAttack_ = 0;
    int extraHp_ = 0;
    int soulPoint_ = 0;
    int spawnIndex_ = 0;
    int sortOrder_ = 0;
    bool initialised_ = false;
    bool playing_ = false;
    bool isTower_ = false;
    bool isBoss_ = false;
    bool effectMode_ = false;
    bool winPose_ = false;
    bool deathReported_ = false;
    bool convertedToGold_ = false;
    bool moving_ = false;
    float stunRemaining_ = 0.0f;
    float frozenRemaining_ = 0.0f;
    float knockbackRemaining_ = 0.0f;
    float knockbackSpeed_ = 0.0f;
    float pongRemaining_ = 0.0f;
    float pongSpeed_ = 0.0f;
    float buffSpeed_ = 0.0f;
    // The action under way.
    bool actionRunning_ = false;
    bool blowDone_ = false;
    float actionElapsed_ = 0.0f;
    float actionLength_ = 0.0f;
    int actionCount_ = 0;
    std::shared_ptr<MonsterSkill> actionSkill_;
    int effectShows_ = 0;
    int missCount_ = 0;
};

}  // namespace Brevik
