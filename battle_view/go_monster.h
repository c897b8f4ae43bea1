#pragma once
// GoMonster: the battle actor of one monster or tower. Everything timed advances in Tick
// (called by its manager in spawn order, once a frame, with the frame's game time): its
// skeleton, its reactions (stun, freeze, knock-back, push-back, each with its own state and
// the resume rule: the brain starts again when the last one ends and no tornado holds the
// actor), its action, its status effects and passives, then its brain.
// - Body: the skeleton's fitted collider (HalfWidth, HalfHeight x CustomHeight), the
//   skeleton read from kSkeletonFolder + ResourceName through the asset loader; a missing or
//   unparsable one refuses the spawn. Only without a resource root (bare rule tests) the
//   actor goes headless: the template's box, else kDefaultBody x scale. The front edge lies
//   HalfWidth x CustomFront ahead in the facing direction (50 in effect mode, back 30).
// - Action (interval): the skill's animation plays once, at a time scale that fits the
//   basic attack into a positive interval and never below the action speed; each strike key
//   of it (every key that is not a ready or sound key) lands one blow of attack / strikes,
//   when the skeleton steps over it. Strike counts and key kinds are taken at Init. An
//   abandoned action (a reaction, death, the win pose) strikes no more. Without a skeleton
//   the action lasts kActionSeconds / action speed (at most the interval) with one blow at
//   its middle.
// - Damaged: dodge test (attack-kind avoid first, then damage-type avoid), the damage
//   formula, the floating text, one push-back below half HP, and at 0 HP coins (not the
//   player's side), push-back 150 and death. Towers report their death after "death" and
//   0.2 s; others at once.
// - Towers and bosses ignore stuns and knock-backs once they have had
//   BOSS_STATUS_LIMIT_COUNT of them, until BOSS_STATUS_IGNORE_TIME after the limit was met.
//   A dead actor takes no stun, knock-back or tornado; Play starts nothing once the battle
//   has ended.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_define.h"
#include "battle/passive_effect_set.h"
#include "battle/status_effect_list.h"
#include "data/game_define.h"
#include "data/master_views/resource_paths.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/rx/subject.h"
#include "platform/skel/animation_state.h"
#include "player/monster_stat.h"

namespace eng {
class StableHash;
}

namespace eng {
class Transform;
namespace render {
class SpriteRenderer;
class TextMesh;
}  // namespace render
}  // namespace eng

namespace Brevik {

class BattleMain;
class GoTornado;
class SkeletonCharacter;
class TileRecord;
class MonsterAttackLoop;
class MonsterManager;
class MonsterSkill;
class OwnedMonster;
class PlayerEquipItem;

class GoMonster : public eng::Behaviour {
  public:
    using RangeType = GameDefine::AttackRangeType;
    using DamageType = GameDefine::DamageType;
    using Anchor = GameDefine::EffectAnchor;

    static constexpr float kActionSeconds = 0.4f;
    static constexpr float kBlowMoment = 0.5f;
    static constexpr float kTowerEdge = 50.0f;
    static constexpr float kKnockbackSeconds = 0.2f;
    static constexpr float kReactionRest = 0.4f;
    static constexpr float kDeathPongPower = 150.0f;
    static constexpr float kMeleeReachSlack = 20.0f;
    static constexpr float kMissileReachSlack = 60.0f;
    static constexpr std::string_view kSkeletonFolder = ResourcePaths::Skeletons;
    static constexpr eng::Vector2 kDefaultBody{40.0f, 80.0f};

    GoMonster();
    ~GoMonster() override;

    // Registers the kits' component types the actor's templates name (the body, its bar
    // and label, coins, texts); idempotent.
    static void RegisterTypes();

    // False: the spawn is refused (with a resource root, the skeleton is missing or cannot
    // be read; the error names it). The caller destroys the object.
    bool Init(MonsterManager* manager, std::shared_ptr<OwnedMonster> data,
              const std::vector<PlayerEquipItem>& equipment, GameDefine::SummonOrigin origin,
              bool tower, bool boss, int extraAttack, int extraHp, bool loadSkeleton, float scale);
    bool InitSkeletonOnly(const OwnedMonster& data, float scale);
    // Takes a template's body size (the copy of a cached template).
    void CopyBodyFrom(const GoMonster& source);
    bool IsInitialised() const { return initialised_; }
    SkeletonCharacter* character() const { return character_.get(); }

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
    // CurHp / MaxHP as the last blow or heal left it (unclamped).
    float HpRate() const { return hpRate_; }
    eng::rx::Observable<float> OnDamaged() const { return onDamaged_; }
    eng::rx::Observable<float> OnUpdateHp() const { return onUpdateHp_; }
    float HalfWidth() const { return halfWidth_; }
    float HalfHeight() const { return halfHeight_; }
    float HeightScale() const { return heightScale_; }
    int StatusHitCount() const { return statusHitCount_; }
    bool IsPlayerSide() const { return isPlayerSide_; }
    bool IsDie() const { return hp_ <= 0 && initialised_; }
    // Dead, and the death animation (and a tower's last wait) is over.
    bool IsDeathOver() const { return deathOver_; }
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
    void HealRate(float rate);
    void UpdateHpBar();
    // Links the HP to a saved dungeon tile (a tile without HP takes the actor's).
    void SetDungeonLink(TileRecord& tile);
    void Stun(float seconds);
    void Frozen(float seconds);
    void Knockback(float power);
    void Pongback(float power);
    bool IsStun() const { return stun_.running; }
    // The pose is held (the thaw's last 0.5 s still keep the brain idle).
    bool IsFrozen() const { return frozen_.running && frozen_.phase == 0; }
    bool IsKnockback() const { return knockback_.running; }
    bool IsPongAttackING() const { return pong_.running; }
    bool IsStatusAttacked() const;
    // A tower or boss past the status limit: stuns and knock-backs are ignored.
    bool IsStatusIgnore() const;
    bool IgnoresStatus() const { return IsStatusIgnore(); }
    void CheckStatusLimit();
    bool IsStatusLimitRunning() const { return statusLimitRemaining_ > 0.0f; }
    // The tornado carries the actor (its brain idles) until released.
    void SetTornadoAttach(GoTornado* tornado);
    void SetTornadoDettach();
    bool IsTornadoMode() const { return tornadoMode_; }
    // Whether the brain is still a tower's waiting brain.
    bool IsWaitingTower() const;
    void SetEffectMode(int hp);
    void AddBuff(const std::shared_ptr<const SpecialSkillState>& state) { status_.AddBuff(state); }
    void AddPassive(const PassiveEffectSet::Instance& instance);
    void AddPassive(const std::vector<PassiveEffectSet::Instance>& instances);
    void SetActionSpeedByBuff(float rate);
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
    void Idle();
    bool IsMoving() const { return moving_; }
    bool IsInMonsterByAttackRange() const;
    bool IsInMonsterByAttackRange(float range) const;
    bool IsInMonsterByAttackRange(const GoMonster* target, float extra) const;
    bool IsTowerBehind() const;
    // The point lies behind the side's own tower (past it, seen from the lane).
    bool IsTowerBehind(eng::Vector3 point) const;
    eng::Vector3 GetCurrentAttackRangePosition() const;

    // Actions.
    bool IsCurrentTurnSkill() const;
    MonsterSkill* PickTurnSkill() const;
    MonsterSkill* currentTurnSkill() const { return currentTurnSkill_; }
    // Starts one action; its end is IsActionRunning() turning false.
    void Action(float interval);
    bool IsActionRunning() const { return actionRunning_; }
    // The time scale the running action's animation plays at (0 without one).
    float ActionTimeScale() const;
    // The strike keys of a skill's animation (0: it deals nothing).
    int StrikeCount(const MonsterSkill& skill) const;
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

    void Update() override;

  private:
    // What the actor knows of one skill's animation, taken at Init.
    struct SkillAnimation {
        const MonsterSkill* skill = nullptr;
        const eng::skel::Animation* animation = nullptr;
        int strikes = 0;
        bool hasReady = false;
        bool hasSe1 = false;
    };
    // One reaction's state; `running` is its handle.
    struct Reaction {
        bool running = false;
        float remaining = 0.0f;  // of the current phase
        int phase = 0;
    };
    struct Path {
        eng::Vector3 points[5];
        float firstSeconds = 0.0f, secondSeconds = 0.0f, elapsed = 0.0f;
        bool active = false;
    };

    void Die();
    void Blow(float multiplier);
    void AbandonAction();
    void StopBrain();
    void ResumeIfIdle();
    void EndAction();
    void StepReactions(float dt);
    void StepDeath(float dt);
    void StepPath(float dt);
    void StartPath(eng::Vector3 start, eng::Vector3 target, float power, float seconds);
    // A tower (headlessIfMissing) keeps a headless body when its skeleton cannot be read.
    bool BindSkeleton(float scale, bool loadSkeleton, bool headlessIfMissing = false);
    void AdoptBody();
    void OnSkillEvent(eng::skel::TrackEntry& entry, const eng::skel::Event& event);
    const SkillAnimation* FindSkillAnimation(const MonsterSkill* skill) const;
    void SetLoopAnimation(const char* name);
    void PlayHitReaction(float idleDelay);
    void PlaySound(std::string_view name) const;
    eng::Vector3 TopPoint() const;
    eng::Vector3 OwnTowerX(eng::Vector3 target) const;
    bool InReach(const GoMonster* target, float reach) const;
    MonsterSkill* CurrentSkill() const;
    MonsterManager* EnemyManager() const;
    void ShowHpBar(bool show, eng::Vector3 scale);
    void DropKillReward(int count, bool fromGold);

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
    float frontFactor_ = 1.0f;
    float halfWidth_ = kDefaultBody.x * 0.5f;
    float halfHeight_ = kDefaultBody.y * 0.5f;
    float heightScale_ = 1.0f;
    float hpRate_ = 1.0f;
    int bonusAttack_ = 0;
    int bonusHp_ = 0;
    int statusHitCount_ = 0;
    float statusLimitRemaining_ = 0.0f;
    bool isPlayerSide_ = false;
    bool halfHpPushed_ = false;
    bool tornadoMode_ = false;
    bool deathOver_ = false;
    bool deathStarted_ = false;
    bool selfDestroyed_ = false;
    float deathWait_ = 0.0f;
    int deathPhase_ = 0;
    float fade_ = 0.0f;
    eng::Ref<SkeletonCharacter> character_;
    eng::skel::TrackEntryPtr deathEntry_;
    eng::Connection skeletonEvents_;
    const eng::skel::EventData* readyKey_ = nullptr;
    const eng::skel::EventData* se1Key_ = nullptr;
    const eng::skel::EventData* se2Key_ = nullptr;
    std::vector<SkillAnimation> skillAnimations_;
    eng::Ref<eng::render::SpriteRenderer> hpbar_;
    eng::Ref<eng::render::TextMesh> level_;
    float levelShown_ = 0.0f;
    bool hpBarShown_ = false;
    eng::Ref<eng::GameObject> towerEffect_;
    eng::Vector3 towerEffectBase_{};
    float effectClock_ = 0.0f;
    float shakeRemaining_ = 0.0f;
    // The effect's point, kept until its clock, shake or base change (every missile of a
    // frame asks for it).
    mutable eng::Vector3 effectPoint_{};
    mutable bool effectPointKept_ = false;
    eng::Ref<eng::GameObject> stunEffect_;
    eng::Ref<eng::GameObject> frozenEffect_;
    eng::rx::Subject<float> onDamaged_;
    eng::rx::Subject<float> onUpdateHp_;
    Reaction stun_, frozen_, knockback_, pong_;
    eng::Vector3 knockFrom_{}, knockTo_{};
    float knockElapsed_ = 0.0f;
    Path path_;
    float delayedSound_ = -1.0f;
    std::string_view delayedSoundName_;
    std::string effectPath_;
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
    float buffSpeed_ = 0.0f;
    // The action under way.
    bool actionRunning_ = false;
    bool blowDone_ = false;
    float actionElapsed_ = 0.0f;
    float actionLength_ = 0.0f;
    int actionCount_ = 0;
    std::shared_ptr<MonsterSkill> actionSkill_;
    MonsterSkill* currentTurnSkill_ = nullptr;
    eng::skel::TrackEntryPtr actionEntry_;
    float actionMultiplier_ = 0.0f;
    int effectShows_ = 0;
    int missCount_ = 0;
};

}  // namespace Brevik
