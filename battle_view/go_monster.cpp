#include "battle_view/go_monster.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_main.h"
#include "battle/battle_random.h"
#include "battle/battle_skill_executor.h"
#include "battle/game_formula.h"
#include "battle/missile_manager.h"
#include "battle/monster_attack_loop.h"
#include "battle/monster_manager.h"
#include "battle/monster_skill.h"
#include "battle_view/go_missile.h"
#include "platform/core/game_object.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/render/mesh_renderer.h"
#include "player/game_math.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

using GameDefine::PassiveKind;

GoMonster::GoMonster() : passive_(this), status_(this) {}

GoMonster::~GoMonster() = default;

BattleMain* GoMonster::Battle() const {
    return manager_ ? &manager_->Battle() : nullptr;
}

MonsterManager* GoMonster::EnemyManager() const {
    BattleMain* battle = Battle();
    return battle ? battle->GetEnemyMonsterManager(manager_) : nullptr;
}

void GoMonster::InitSkeletonOnly(const OwnedMonster& data, float scale) {
    scale_ = scale;
    // The skeleton's bounds when the object draws one, else the template's box.
    eng::Vector2 size = kDefaultBody;
    if (auto* mesh = gameObject()->GetComponentInChildren<eng::render::MeshRenderer>(true)) {
        const auto bounds = mesh->bounds();
        if (bounds.size.x > 0.0f && bounds.size.y > 0.0f) size = {bounds.size.x, bounds.size.y};
    } else if (auto* box = gameObject()->GetComponent<eng::physics2d::BoxCollider2D>()) {
        if (box->size().x > 0.0f && box->size().y > 0.0f) size = box->size();
    }
    body_ = {size.x * scale, size.y * scale};
    const auto& master = data.GetMaster();
    frontOffset_ =
        master && master->CustomFront > 0.0f ? master->CustomFront * scale : body_.x * 0.5f;
}

void GoMonster::CopyBodyFrom(const GoMonster& source) {
    body_ = source.body_;
    frontOffset_ = source.frontOffset_;
    scale_ = source.scale_;
}

void GoMonster::Init(MonsterManager* manager, std::shared_ptr<OwnedMonster> data,
                     const std::vector<PlayerEquipItem>& equipment, GameDefine::SummonOrigin origin,
                     bool tower, bool boss, int extraAttack, int extraHp, bool loadSkeleton,
                     float scale) {
    manager_ = manager;
    data_ = std::move(data);
    origin_ = origin;
    isTower_ = tower;
    isBoss_ = boss;
    extraAttack_ = extraAttack;
    extraHp_ = extraHp;
    monsterEquip_ = MonsterStat(*data_, equipment, origin, extraAttack, extraHp);
    monsterIndex_ = data_->GetMonsterIndex();
    monType_ = data_->GetMonType();
    damageType_ = data_->GetDamageType();
    if (loadSkeleton) InitSkeletonOnly(*data_, scale);
    scale_ = scale;
    spawnIndex_ = manager_ ? manager_->NextSpawnIndex() : 0;
    BattleMain* battle = Battle();
    const auto& master = data_->GetMaster();
    if (battle && master) {
        battle->AddMonsterForSortOrder(master->ResourceName);
        sortOrder_ = battle->GetSortOrderByMonster(master->ResourceName);
    }
    maxHp_ = std::max(1, data_->GetHp() + monsterEquip_.GetHpBonus() + extraHp_);
    hp_ = maxHp_;

    skills_.clear();
    if (battle && master) {
        const auto& db = battle->Database();
        if (auto s = MonsterSkill::Create(this, master->SkillDefault, 0, 0, db))
            skills_.push_back(s);
        if (data_->IsSkill1Unlocked() && !master->Skill1.empty())
            if (auto s = MonsterSkill::Create(this, master->Skill1, master->Skill1Turn,
                                              master->Skill1Start, db))
                skills_.push_back(s);
        if (data_->IsSkill2Unlocked() && !master->Skill2.empty())
            if (auto s = MonsterSkill::Create(this, master->Skill2, master->Skill2Turn,
                                              master->Skill2Start, db))
                skills_.push_back(s);
    }
    passive_.Clear();
    for (const auto& p : data_->GetPassives())
        if (p) passive_.Add(std::make_shared<PassiveEffectInstance>(&passive_, this, p));

    initialised_ = true;
    if (tower)
        loop_ = std::make_unique<MonsterBehaviourRoutine>(this);
    else
        loop_ = std::make_unique<MonsterAttackLoop>(this);
}

void GoMonster::Play() {
    if (initialised_) playing_ = true;
}

void GoMonster::Stop() {
    playing_ = false;
    actionRunning_ = false;
}

void GoMonster::ChangeBossMode() {
    loop_ = std::make_unique<MonsterAttackLoop>(this);
    playing_ = true;
}

void GoMonster::SetWinPose() {
    Stop();
    winPose_ = true;
}

void GoMonster::ForceDie() {
    if (!initialised_ || deathReported_) return;
    hp_ = 0;
    Die();
}

void GoMonster::ConvertGold() {
    if (convertedToGold_) return;
    convertedToGold_ = true;
    Stop();
    SelfDestroy();
}

void GoMonster::SelfDestroy() {
    status_.Clear();
    eng::Object::Destroy(gameObject());
}

void GoMonster::Die() {
    if (deathReported_) return;
    deathReported_ = true;
    hp_ = 0;
    Stop();
    if (manager_) manager_->OnMonsterDie(this);
    if (!isTower_) SelfDestroy();
}

void GoMonster::Tick(float dt) {
    if (!initialised_ || IsDie()) return;
    if (stunRemaining_ > 0.0f) stunRemaining_ = std::max(0.0f, stunRemaining_ - dt);
    if (frozenRemaining_ > 0.0f) frozenRemaining_ = std::max(0.0f, frozenRemaining_ - dt);
    if (knockbackRemaining_ > 0.0f) {
        const float step = std::min(dt, knockbackRemaining_);
        knockbackRemaining_ -= step;
        SetPosition(GetPosition() + eng::Vector3(-DirectionSign() * knockbackSpeed_ * step, 0, 0));
    }
    if (pongRemaining_ > 0.0f) {
        const float step = std::min(dt, pongRemaining_);
        pongRemaining_ -= step;
        SetPosition(GetPosition() + eng::Vector3(-DirectionSign() * pongSpeed_ * step, 0, 0));
    }
    status_.Tick(dt);
    passive_.Tick(dt);
    if (!playing_) return;
    if (actionRunning_) {
        if (IsStatusAttacked()) {
            actionRunning_ = false;  // a stopping state cancels the blow
        } else {
            actionElapsed_ += dt;
            if (!blowDone_ && actionElapsed_ >= actionLength_ * kBlowMoment) {
                blowDone_ = true;
                Blow();
            }
            if (actionElapsed_ >= actionLength_) actionRunning_ = false;
        }
    }
    if (playing_ && loop_ && !IsDie()) loop_->Step(dt);
}

int GoMonster::Attack() const {
    if (!data_) return 0;
    const int base =
        data_->GetAttack() + monsterEquip_.GetAttackBonus() + extraAttack_ + passive_.GetAttackUp();
    const float rate = status_.GetAttackRate() + passive_.GetAttackRateUp();
    if (rate == 0.0f) return base;
    if (rate < -1.0f) return 0;
    return RoundToInt((rate + 1.0f) * static_cast<float>(base));
}

int GoMonster::Def() const {
    if (!data_) return 0;
    const int base =
        data_->GetDefense() + monsterEquip_.GetDefenseBonus() + passive_.GetDefenceUp();
    const float rate = status_.GetDefenceRate() + passive_.GetDefenceRateUp();
    return rate > 0.0f ? RoundToInt((rate + 1.0f) * static_cast<float>(base)) : base;
}

int GoMonster::Res() const {
    if (!data_) return 0;
    const int base =
        data_->GetResistance() + monsterEquip_.GetResistanceBonus() + passive_.GetResUp();
    const float rate = passive_.GetResRateUp();
    return rate > 0.0f ? RoundToInt((rate + 1.0f) * static_cast<float>(base)) : base;
}

float GoMonster::HpRate() const {
    return maxHp_ > 0 ? static_cast<float>(hp_) / static_cast<float>(maxHp_) : 0.0f;
}

float GoMonster::ActionSpeed() const {
    return 1.0f + buffSpeed_ + passive_.GetSpeedRateUp();
}

float GoMonster::AttackSpeed() const {
    if (!data_) return 1.0f;
    const float ms =
        static_cast<float>(data_->GetAttackSpeed() - monsterEquip_.GetAttackSpeedBonus());
    return std::max(0.1f, ms * 0.001f) / std::max(0.1f, ActionSpeed());
}

float GoMonster::MoveSpeed() const {
    if (!data_) return 0.0f;
    const float base =
        static_cast<float>(data_->GetMoveSpeed() + monsterEquip_.GetMoveSpeedBonus());
    return std::max(0.0f, base * (1.0f + passive_.GetSpeedRateUp()));
}

float GoMonster::AttackRange() const {
    if (!data_) return 0.0f;
    return (data_->GetAttackRange() + monsterEquip_.GetRangeBonus()) *
           (1.0f + passive_.GetRangeRateUp());
}

bool GoMonster::IsMiss(RangeType range, DamageType type) {
    BattleMain* battle = Battle();
    if (!battle) return false;
    PassiveKind rangeKind;
    switch (range) {
        case RangeType::MELEE:
            rangeKind = PassiveKind::MeleeAvoid;
            break;
        case RangeType::RANGE:
            rangeKind = PassiveKind::RangeAvoid;
            break;
        default:
            rangeKind = PassiveKind::SplashAvoid;
            break;
    }
    const int first = passive_.GetValueOfKind(rangeKind);
    if (first > 0 && battle->Random().Roll(static_cast<float>(first))) return true;
    if (type == DamageType::PHYSICAL || type == DamageType::MAGIC) {
        const int second = passive_.GetValueOfKind(
            type == DamageType::PHYSICAL ? PassiveKind::PhysicalAvoid : PassiveKind::MagicAvoid);
        if (second > 0 && battle->Random().Roll(static_cast<float>(second))) return true;
    }
    return false;
}

void GoMonster::Damaged(RangeType range, DamageType type, int amount, bool /*critical*/) {
    if (!initialised_ || IsDie()) return;
    if (IsMiss(range, type)) {
        ++missCount_;
        return;
    }
    const int lost = GameFormula::GetDamageTaken(range, type, amount, *this);
    hp_ -= lost;
    if (hp_ <= 0) Die();
}

void GoMonster::Heal(int amount) {
    if (!initialised_ || IsDie() || amount <= 0) return;
    hp_ = static_cast<int>(std::min<long long>(static_cast<long long>(hp_) + amount, maxHp_));
}

void GoMonster::HealBySkilll(float rate) {
    if (!initialised_ || IsDie()) return;
    BattleMain* battle = Battle();
    const float add = battle ? battle->Constants().healCustomAddFactor : 10.0f;
    Heal(RoundToInt(static_cast<float>(maxHp_) * rate + add * rate));
}

void GoMonster::Stun(float seconds) {
    if (IgnoresStatus() || IsDie()) return;
    stunRemaining_ = seconds;
}

void GoMonster::Frozen(float seconds) {
    if (IsDie()) return;
    stunRemaining_ = 0.0f;
    frozenRemaining_ = seconds;
}

void GoMonster::Knockback(float power) {
    if (IgnoresStatus() || IsDie() || power <= 0.0f) return;
    knockbackRemaining_ = kKnockbackSeconds;
    knockbackSpeed_ = power / kKnockbackSeconds;
}

void GoMonster::Pongback(float power) {
    if (IsPongAttackING() || IsDie()) return;
    stunRemaining_ = 0.0f;
    pongRemaining_ = kPongbackSeconds;
    pongSpeed_ = power / kPongbackSeconds;
    if (manager_) manager_->RefreshFrontMonster(this);
}

bool GoMonster::IsStatusAttacked() const {
    return IsStun() || IsFrozen() || IsKnockback() || IsPongAttackING();
}

void GoMonster::SetEffectMode(int hp) {
    effectMode_ = true;
    maxHp_ = std::max(1, hp);
    hp_ = maxHp_;
}

void GoMonster::AddPassive(const PassiveEffectSet::Instance& instance) {
    if (!instance || !instance->Passive().AppliesToType(monType_)) return;
    if (instance->Passive().GetKind() == PassiveKind::StartHpRecovery) {
        // A one-time heal on arrival, never kept.
        if (GoMonster* source = instance->Source())
            Heal(RoundToInt(static_cast<float>(instance->Passive().GetValue()) * 0.01f *
                            static_cast<float>(source->MaxHP())));
        return;
    }
    passive_.Add(instance);
}

void GoMonster::AddPassive(const std::vector<PassiveEffectSet::Instance>& instances) {
    for (const auto& i : instances) AddPassive(i);
}

eng::Vector3 GoMonster::GetPosition() const {
    return transform()->position();
}
void GoMonster::SetPosition(eng::Vector3 p) {
    transform()->SetPosition(p);
}

eng::Vector3 GoMonster::GetFrontPosition() const {
    const float offset = isTower_ ? kTowerEdge : frontOffset_;
    return GetPosition() + eng::Vector3(DirectionSign() * offset, 0, 0);
}

eng::Vector3 GoMonster::GetBackPosition() const {
    const float offset = isTower_ ? kTowerEdge : frontOffset_;
    return GetPosition() - eng::Vector3(DirectionSign() * offset, 0, 0);
}

eng::Vector3 GoMonster::GetPositoin(Anchor anchor) const {
    const eng::Vector3 p = GetPosition();
    switch (anchor) {
        case Anchor::CENTER:
        case Anchor::BONE_1:
        case Anchor::BONE_2:
            return p + eng::Vector3(0, body_.y * 0.5f, 0);
        case Anchor::TOP:
            return p + eng::Vector3(0, body_.y, 0);
        default:
            return p;
    }
}

eng::Vector3 GoMonster::GetPositoin(Anchor anchor, eng::Vector3 point) const {
    const eng::Vector3 a = GetPositoin(anchor);
    return {point.x, a.y, a.z};
}

void GoMonster::Move(float dt) {
    moving_ = true;
    SetPosition(GetPosition() + eng::Vector3(DirectionSign() * MoveSpeed() * dt, 0, 0));
}

bool GoMonster::IsInMonsterByAttackRange() const {
    const MonsterSkill* skill = CurrentSkill();
    return IsInMonsterByAttackRange(AttackRange() + (skill ? skill->GetCustomRange() : 0.0f));
}

bool GoMonster::IsInMonsterByAttackRange(float range) const {
    MonsterManager* enemy = EnemyManager();
    GoMonster* front = enemy ? enemy->GetFrontMonster() : nullptr;
    if (!front || front->IsDie()) return false;
    // Negative: the enemy has passed this actor, which counts as in reach.
    const float d = (front->GetFrontPosition().x - GetFrontPosition().x) * DirectionSign();
    return d <= range;
}

bool GoMonster::IsTowerBehind() const {
    if (isTower_ || !manager_) return false;
    GoMonster* tower = manager_->GetTowerMonster();
    if (!tower) return false;
    return (GetPosition().x - tower->GetBackPosition().x) * DirectionSign() < 0.0f;
}

MonsterSkill* GoMonster::CurrentSkill() const {
    for (std::size_t i = 1; i < skills_.size(); ++i)
        if (skills_[i]->IsReady()) return skills_[i].get();
    return skills_.empty() ? nullptr : skills_.front().get();
}

bool GoMonster::IsCurrentTurnSkill() const {
    const MonsterSkill* skill = CurrentSkill();
    return skill && !skills_.empty() && skill != skills_.front().get();
}

void GoMonster::Action(float interval) {
    actionSkill_ = nullptr;
    for (std::size_t i = 1; i < skills_.size() && !actionSkill_; ++i)
        if (skills_[i]->IsReady()) actionSkill_ = skills_[i];
    if (!actionSkill_ && !skills_.empty()) actionSkill_ = skills_.front();
    for (auto& s : skills_) s->CountAttack();
    if (actionSkill_) actionSkill_->ResetCount();
    ++actionCount_;
    actionRunning_ = true;
    blowDone_ = false;
    actionElapsed_ = 0.0f;
    actionLength_ = std::min(kActionSeconds / std::max(0.1f, ActionSpeed()), interval);
    if (actionSkill_ && actionSkill_->GetMaster().SkillRate == 0 && loop_)
        loop_->RefreshAttackTimer();
}

void GoMonster::Blow() {
    BattleMain* battle = Battle();
    if (!battle || !actionSkill_) return;
    auto& executor = battle->battleFunc();
    const auto skill = actionSkill_;
    executor.ApplySpecialToOwnSide(this, *skill);
    MonsterManager* enemyManager = EnemyManager();
    if (!enemyManager) return;
    GoMonster* front = enemyManager->GetFrontMonster();
    const bool inReach = front && !front->IsDie() && IsInMonsterByAttackRange();
    if (const auto& missile = skill->GetMissile()) {
        if (!front || front->IsDie()) return;
        const auto& m = missile->GetMaster();
        GoMissile* shot =
            battle->missile().Spawn(m.Missile.empty() ? m.MissileId : m.Missile,
                                    missile->MoveType(), GetPositoin(missile->GetSelfAnchor()));
        if (shot) shot->Init(this, skill, front, enemyManager, Attack(), damageType_);
        return;
    }
    if (inReach) {
        executor.ApplySpecialToTarget(front, *skill);
        executor.StartHit(front->GetPositoin(Anchor::CENTER), RangeType::MELEE, damageType_,
                          Attack(), front, enemyManager, skill, 0.0f, 1, 0.0f);
    } else {
        const eng::Vector3 point =
            GetFrontPosition() + eng::Vector3(DirectionSign() * AttackRange(), 0, 0);
        executor.ApplySpecialAtPoint(enemyManager, point, *skill);
    }
}

void GoMonster::ShowEffect(std::string_view name, Anchor) {
    if (!name.empty()) ++effectShows_;
}

void GoMonster::ShowEffect(std::string_view name, Anchor, eng::Vector3) {
    if (!name.empty()) ++effectShows_;
}

eng::GameObject* GoMonster::AttachEffect(const std::string& name, Anchor anchor) {
    if (name.empty()) return nullptr;
    auto* effect = eng::GameObject::Create(name, transform());
    effect->transform()->SetPosition(GetPositoin(anchor));
    return effect;
}

void GoMonster::HashInto(eng::StableHash& hash) const {
    const auto p = GetPosition();
    hash.Add(spawnIndex_).Add(monsterIndex_).Add(hp_).Add(maxHp_).Add(p.x).Add(p.y);
    hash.Add(stunRemaining_).Add(knockbackRemaining_).Add(actionCount_).Add(IsDie());
}

}  // namespace Brevik
