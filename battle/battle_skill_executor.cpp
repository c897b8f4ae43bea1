/*
 * Turns a skill's hit into damage, effects and buffs on monsters. StartHit and StartMissileHit
 * pack a hit into a Pending record; Start runs what is due at once and leaves the rest to Tick.
 * Each due hit goes through HitAt or MissileHitAt, then straight or by way of SplashHit to
 * HitTarget, where criticals, damage, HP steal, status effects and the damaged-target buff are
 * settled in that order. The three ApplySpecial methods stand apart from this path and lay buffs
 * directly. They share one scratch list with SplashHit.
 */
#include "battle/battle_skill_executor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle_random.h"
#include "battle/monster_manager.h"
#include "battle/monster_skill.h"
#include "battle_view/go_monster.h"
#include "data/master_database.h"
#include "platform/core/math.h"
#include "player/game_math.h"

namespace Brevik {

using GameDefine::CommonValueKey;
using GameDefine::EffectAnchor;
using Target = GameDefine::SpecialSkillTarget;

BattleSkillExecutor::BattleSkillExecutor(const MasterDatabase& database, BattleRandom& random)
    : random_(&random),
      splashReduceCount_(
          static_cast<float>(database.GetCommonInt(CommonValueKey::SPLASH_REDUCE_COUNT, 8))),
      splashReduceRate_(database.GetCommonFloat(CommonValueKey::SPLASH_REDUCE_RATE, 0.7f)),
      towerIgnoreSplash_(database.GetCommonInt(CommonValueKey::TOWER_IGNORE_SPLASH_ATTACK, 0) == 1),
      bossStatusReduce_(database.GetCommonFloat(CommonValueKey::BOSS_STATUS_ATTACK_REDUCE, 0.5f)) {
    // Room for the usual number of waiting hits and splash victims, so the lists need not grow in
    // the middle of a battle.
    pending_.reserve(256);
    starting_.reserve(64);
    scratch_.reserve(64);
}

void BattleSkillExecutor::StartHit(eng::Vector3 point, RangeType range, DamageType type, int damage,
                                   GoMonster* target, MonsterManager* manager,
                                   std::shared_ptr<MonsterSkill> skill, float delay, int hitCount,
                                   float interval) {
    Pending p;
    p.point = point;
    p.range = range;
    p.type = type;
    p.target = target;
    // A raw pointer that is used again at every later hit: the manager has to outlive the wait, or
    // the waiting hits must be cleared first. The skill is held by shared ownership and lives
    // until its last hit.
    p.manager = manager;
    p.skill = std::move(skill);
    p.interval = interval;
    Start(std::move(p), damage, delay, hitCount);
}

void BattleSkillExecutor::StartMissileHit(DamageType type, int damage, eng::Vector3 point,
                                          MonsterManager* manager,
                                          std::shared_ptr<MonsterSkill> skill, float delay,
                                          int hitCount, float interval) {
    // No target is stored: the victim is looked up around the point when each hit lands, so
    // monsters that move during the delay can leave or enter the impact.
    Pending p;
    p.missile = true;
    p.point = point;
    p.range = RangeType::RANGE;
    p.type = type;
    p.manager = manager;
    p.skill = std::move(skill);
    p.interval = interval;
    Start(std::move(p), damage, delay, hitCount);
}

void BattleSkillExecutor::Start(Pending p, int damage, float delay, int hitCount) {
    // RunHit dereferences the skill unchecked, so a record without one must not get past here.
    if (!p.skill || hitCount <= 0) return;  // a hit count of 0 or less deals nothing
    // Integer division drops the remainder: 100 damage over 3 hits gives 33 each, 99 in all, and 2
    // damage over 3 hits gives 0 each.
    p.perHit = hitCount > 1 ? damage / hitCount : damage;
    p.remaining = hitCount;
    p.wait = delay > 0.0f ? delay : 0.0f;
    // As a routine: runs at once up to its first wait.
    while (p.wait <= 0.0f && p.remaining > 0) RunHit(p);
    // Parked in a second list because a hit that runs inside Tick may start another one, and
    // growing pending_ there would invalidate the loop over it. The record joins pending_ at the
    // next Tick.
    if (p.remaining > 0) starting_.push_back(std::move(p));
}

void BattleSkillExecutor::RunHit(Pending& p) {
    --p.remaining;
    if (p.missile) {
        MissileHitAt(p.type, p.perHit, p.point, p.manager, *p.skill);
    } else {
        HitAt(p.point, p.range, p.type, p.perHit, p.target.get(), p.manager, *p.skill);
    }
    // Added to the wait, not assigned, so a late frame does not stretch the series. With an
    // interval of 0.1 and a wait of 0.1, a step of 0.25 leaves -0.15: one hit lands, the wait
    // becomes -0.05, a second lands, and 0.05 remains. With no interval the wait stays at or below
    // 0 and the remaining hits land in the same loop.
    if (p.interval > 0.0f) p.wait += p.interval;
}

void BattleSkillExecutor::Tick(float dt) {
    for (auto& s : starting_) pending_.push_back(std::move(s));
    starting_.clear();
    for (auto& p : pending_) {
        if (p.remaining <= 0) continue;
        p.wait -= dt;
        while (p.wait <= 0.0f && p.remaining > 0) RunHit(p);
    }
    // Removed after the loop so that nothing shifts during it; the survivors keep their start
    // order.
    std::erase_if(pending_, [](const Pending& p) { return p.remaining <= 0; });
}

void BattleSkillExecutor::HitAt(eng::Vector3 point, RangeType range, DamageType type, int damage,
                                GoMonster* target, MonsterManager* manager,
                                const MonsterSkill& skill) {
    if (skill.GetSplashRange() > 0.0f) {
        // A splash is centred on the target's current centre, so it has no place to land without
        // one. The point passed along is used for the hit effects.
        if (!target) return;
        SplashHit(target, point, type, damage, target->GetPositoin(EffectAnchor::CENTER), manager,
                  skill);
    } else {
        HitTarget(point, range, type, target, damage, skill, 1.0f);
    }
}

void BattleSkillExecutor::MissileHitAt(DamageType type, int damage, eng::Vector3 point,
                                       MonsterManager* manager, const MonsterSkill& skill) {
    if (skill.GetSplashRange() > 0.0f) {
        // The null origin target marks this splash as a missile's, which is what lets SplashHit
        // spare towers.
        SplashHit(nullptr, point, type, damage, point, manager, skill);
        return;
    }
    if (!manager) return;
    const EffectAnchor anchor =
        skill.GetMissile() ? skill.GetMissile()->TargetAnchor() : EffectAnchor::CENTER;
    GoMonster* nearest = manager->FindNearest(point, anchor);
    if (!nearest) return;
    const eng::Vector3 p = nearest->GetPositoin(anchor);
    // The point is lifted to the target's height, and the distance is then taken over x and z.
    // Offsets of 30 and 40 make exactly 50, which is already a miss.
    const eng::Vector3 flat(point.x, p.y, point.z);
    const float dx = flat.x - p.x, dz = flat.z - p.z;
    if (std::sqrt(dx * dx + dz * dz) < 50.0f)  // the height difference is ignored
        HitTarget(point, RangeType::RANGE, type, nearest, damage, skill, 1.0f);
}

void BattleSkillExecutor::SplashHit(GoMonster* originTarget, eng::Vector3 point, DamageType type,
                                    int damage, eng::Vector3 centre, MonsterManager* manager,
                                    const MonsterSkill& skill) {
    if (!manager) return;
    std::vector<GoMonster*> victims;
    victims.swap(scratch_);  // a nested splash (none today) would get its own list
    manager->FindMonstersInRange(centre, EffectAnchor::CENTER, skill.GetSplashRange(), nullptr,
                                 victims);
    // The more victims, the less each one takes. With a count of 8 and a rate of 0.7, one victim
    // takes full damage; 4 victims give t = 3/7, a reduction of 0.3 and a factor of 0.7; 8 victims
    // are left with 0.3 each. A tower skipped below still counts as a victim here.
    const float t =
        eng::Mathf::InverseLerp(1.0f, splashReduceCount_, static_cast<float>(victims.size()));
    const float reduction = eng::Mathf::Lerp(0.0f, splashReduceRate_, t);
    for (GoMonster* victim : victims) {
        // Towers are spared from missile splashes when the setting is on; a splash around a chosen
        // target still reaches them.
        if (towerIgnoreSplash_ && !originTarget && victim->IsTower()) continue;
        HitTarget(point, RangeType::SPLASH, type, victim, damage, skill, 1.0f - reduction);
    }
    // The emptied buffer goes back with its capacity, so the next splash can reuse it.
    victims.clear();
    scratch_.swap(victims);
}

void BattleSkillExecutor::HitTarget(eng::Vector3 point, RangeType range, DamageType type,
                                    GoMonster* victim, int damage, const MonsterSkill& skill,
                                    float factor) {
    // Later hits of a series fall through here once the victim is dead, without even an effect.
    if (!victim || victim->IsDie()) return;
    victim->ShowEffect(skill.GetHitFx(), skill.GetHitFxAnchor(), point);
    if (skill.GetMaster().SkillRate == 0) return;  // effect only

    GoMonster* owner = skill.GetOwner();
    // A delayed hit can outlive its owner. The damage still lands, but the owner's critical
    // passive and the healing need a living owner.
    const bool ownerAlive = owner && !owner->IsDie();
    const float skillRate = skill.GetSkillRate();
    const bool critical = skill.RollCritical(*random_, victim);
    int amount;
    if (critical) {
        victim->ShowEffect("fx_flash_hit_1", skill.GetHitFxAnchor(), point);
        // The skill's own rate comes first, then the owner's passive, then 1. With skill rate 1.5,
        // damage 100, splash factor 0.7 and critical rate 2 the amount is 210, against 105 for a
        // plain hit.
        float rate = skill.GetCriticalRate();
        if (rate <= 0.0f && ownerAlive) rate = owner->passive().GetCriticalRateUp();
        if (rate <= 0.0f) rate = 1.0f;  // a critical never deals less than a plain hit
        amount = RoundToInt(skillRate * static_cast<float>(damage) * factor * rate);
        victim->Damaged(range, type, amount, true);
    } else {
        amount = RoundToInt(skillRate * static_cast<float>(damage) * factor);
        victim->Damaged(range, type, amount, false);
    }

    if (skill.RollHpSteal(*random_, victim)) {
        if (critical)
            victim->ShowEffect("fx_flash_hit_1", skill.GetHitFxAnchor(), point);
        else
            victim->ShowEffect("fx_flash_hit_1", skill.GetHitFxAnchor());
        // Checked again because the owner may have died since ownerAlive was read, for instance as
        // a result of the damage just dealt.
        if (ownerAlive && !owner->IsDie()) {
            float steal = skill.GetHpStealRate();
            if (steal <= 0.0f) steal = owner->passive().GetHpStealRateUp();
            // The heal is a share of the amount sent, not of the HP the victim really lost: 0.1 of
            // 210 heals 21, even if the victim had less left.
            owner->Heal(RoundToInt(steal * static_cast<float>(amount)));
        }
    }
    ApplyStatusHit(victim, skill);
    const auto& special = skill.GetSpecialSkill();
    // Special skills with any other target kind are left to the ApplySpecial methods.
    if (special && special->GetTarget() == Target::DamagedTarget && !victim->IsDie())
        victim->AddBuff(special);
}

void BattleSkillExecutor::ApplyStatusHit(GoMonster* victim, const MonsterSkill& skill) {
    // HitTarget calls this right after the damage, which may have killed the victim.
    if (!victim || victim->IsDie()) return;
    GoMonster* owner = skill.GetOwner();
    // A stunned victim is not rolled for again, so a running stun is not restarted from here. The
    // knock-back below is rolled either way.
    if (!victim->IsStun() && skill.RollStun(*random_, victim, bossStatusReduce_)) {
        victim->ShowEffect("fx_hit_stun", skill.GetHitFxAnchor());
        float time = skill.GetStunTime();
        // The passive counts here even if the owner has died, unlike the critical and HP steal
        // passives. If it gives nothing either, a successful roll still stuns for 1.
        if (time <= 0.0f && owner) time = owner->passive().GetStunTime();
        if (time <= 0.0f) time = 1.0f;
        victim->Stun(time);
    }
    if (skill.RollKnockback(*random_, victim, bossStatusReduce_)) {
        victim->ShowEffect("fx_hit_knockback", skill.GetHitFxAnchor());
        float power = skill.GetKnockbackPower();
        // There is no last default as for the stun: with no power from skill or passive, the value
        // is passed on as it is.
        if (power <= 0.0f && owner)
            power = static_cast<float>(owner->passive().GetKnockbackPowerUp());
        victim->Knockback(power);
    }
}

// Handles the target kinds on the caster's own side and ignores the rest, so a skill aimed at the
// other side passes through without effect.
void BattleSkillExecutor::ApplySpecialToOwnSide(GoMonster* caster, const MonsterSkill& skill) {
    const auto& special = skill.GetSpecialSkill();
    if (!special || !caster) return;
    MonsterManager* own = caster->manager();
    // Death is checked when the buff is given, not when the list is collected, since an earlier
    // buff in the same loop may have changed things.
    auto give = [&](GoMonster* m) {
        if (m && !m->IsDie()) m->AddBuff(special);
    };
    switch (special->GetTarget()) {
        case Target::Me:
            give(caster);
            break;
        case Target::OurAll:
            if (own) own->ForEachLive(give);
            break;
        case Target::OurRange:
            if (own) {
                scratch_.clear();
                own->FindMonstersAround(caster, special->GetRange(), nullptr, scratch_);
                for (auto* m : scratch_) give(m);
            }
            break;
        case Target::OurFront:
            if (own) {
                GoMonster* front = own->GetFrontMonster();
                // With a range, the buff goes to the monsters found around the front one; without
                // a range, to the front one alone. With no front monster, give drops the null.
                if (front && special->GetRange() > 0.0f) {
                    scratch_.clear();
                    own->FindMonstersAround(front, special->GetRange(), nullptr, scratch_);
                    for (auto* m : scratch_) give(m);
                } else {
                    give(front);
                }
            }
            break;
        default:
            break;
    }
}

void BattleSkillExecutor::ApplySpecialToTarget(GoMonster* target, const MonsterSkill& skill) {
    const auto& special = skill.GetSpecialSkill();
    if (!special || !target) return;
    // Taken from the target, so range and all mean the monsters on the target's side.
    MonsterManager* theirs = target->manager();
    auto give = [&](GoMonster* m) {
        if (m && !m->IsDie()) m->AddBuff(special);
    };
    switch (special->GetTarget()) {
        case Target::Target:
            give(target);
            break;
        case Target::TargetRange:
            if (theirs) {
                scratch_.clear();
                theirs->FindMonstersAround(target, special->GetRange(), nullptr, scratch_);
                for (auto* m : scratch_) give(m);
            }
            break;
        case Target::TargetAll:
            if (theirs) theirs->ForEachLive(give);
            break;
        default:
            break;
    }
}

void BattleSkillExecutor::ApplySpecialAtPoint(MonsterManager* manager, eng::Vector3 point,
                                              const MonsterSkill& skill) {
    const auto& special = skill.GetSpecialSkill();
    if (!special || !manager) return;
    auto give = [&](GoMonster* m) {
        if (m && !m->IsDie()) m->AddBuff(special);
    };
    switch (special->GetTarget()) {
        case Target::Target:
            // No actor was aimed at, so the monster nearest to the point stands in as the target.
            give(manager->FindNearest(point, EffectAnchor::CENTER));
            break;
        case Target::TargetRange:
            scratch_.clear();
            manager->FindMonstersInRange(point, EffectAnchor::CENTER, special->GetRange(), nullptr,
                                         scratch_);
            for (auto* m : scratch_) give(m);
            break;
        case Target::TargetAll:
            manager->ForEachLive(give);
            break;
        default:
            break;
    }
}

}  // namespace Brevik
