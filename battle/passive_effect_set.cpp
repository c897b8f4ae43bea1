/*
 * Keeps the passives that bear on one monster and turns them into the bonus figures a battle
 * reads. Instances enter through Add; Tick ages those the owner itself gave, and one whose time is
 * up calls back into its set's Remove, which ends it and then drops it. One instance can sit in
 * several sets, so its ended flag is what silences it in the sets that still hold it. The bonus
 * getters at the end are built on GetValueOfKind and GetMaxValue2OfKind, which filter with Matches
 * on each call, so a bonus follows the sources' life and the conditions without being stored.
 */
#include "battle/passive_effect_set.h"

#include <algorithm>
#include <utility>

#include "battle_view/go_monster.h"

namespace Brevik {

using Kind = GameDefine::PassiveKind;

// The source's id is copied here because the source reference can turn null later; the ownership
// test and RemoveBySource go by this id. It is 0 when there is no source.
PassiveEffectInstance::PassiveEffectInstance(PassiveEffectSet* set, GoMonster* source,
                                             std::shared_ptr<const MonsterPassiveSkill> passive)
    : set_(set),
      source_(source),
      sourceId_(source ? source->GetInstanceID() : 0),
      passive_(std::move(passive)) {}

GoMonster* PassiveEffectInstance::Source() const {
    return source_.get();
}

void PassiveEffectInstance::Tick(float dt) {
    // An apply time of 0 or less means no time limit: such an instance stays until a set removes
    // it.
    if (ended_ || passive_->GetApplyTime() <= 0.0f) return;
    elapsed_ += dt;
    if (elapsed_ >= passive_->GetApplyTime()) {
        // An ended instance never matches again. Removing may free this instance when the
        // set held its last reference, so nothing here touches it afterwards.
        ended_ = true;
        if (set_) set_->Remove(this);
    }
}

// Also reached from Tick through Remove, so ended_ may already be true here. DetachEffect does
// nothing unless a subclass overrides it.
void PassiveEffectInstance::End() {
    ended_ = true;
    elapsed_ = 0.0f;
    DetachEffect();
}

void PassiveEffectSet::Add(Instance instance) {
    if (instance) instances_.push_back(std::move(instance));
}

// Matches by address, and an instance this set does not hold is left alone: it is not ended
// either.
void PassiveEffectSet::Remove(PassiveEffectInstance* instance) {
    auto it = std::find_if(instances_.begin(), instances_.end(),
                           [&](const Instance& held) { return held.get() == instance; });
    if (it == instances_.end()) return;
    Instance keep = *it;  // the instance may be ticking itself right now
    keep->End();
    instances_.erase(it);
}

void PassiveEffectSet::RemoveBySource(int sourceInstanceId) {
    // Two passes, so that each End runs while the list is still whole; erasing inside the loop
    // would break its iterators.
    for (auto& held : instances_)
        if (held->SourceId() == sourceInstanceId) held->End();
    std::erase_if(instances_,
                  [&](const Instance& held) { return held->SourceId() == sourceInstanceId; });
}

void PassiveEffectSet::Clear() {
    // The list is emptied before any End runs, so an override of End or DetachEffect that looks at
    // this set finds no instances, and the local copy keeps them alive meanwhile.
    auto copy = std::move(instances_);
    instances_.clear();
    for (auto& held : copy) held->End();
}

void PassiveEffectSet::Tick(float dt) {
    // By index: a timed instance removes itself from this list while it ticks.
    for (std::size_t i = 0; i < instances_.size();) {
        PassiveEffectInstance* held = instances_[i].get();
        // The size tells whether the instance removed itself. With three instances, if the one at
        // index 1 expires, the third slides down to index 1, so i must stay or that one would miss
        // this step. After Tick the raw pointer may dangle and is not used again.
        const std::size_t before = instances_.size();
        if (IsOwnInstance(*held)) held->Tick(dt);
        if (instances_.size() == before) ++i;
    }
}

bool PassiveEffectSet::HasKind(Kind kind) const {
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const Instance& held) { return held->Passive().GetKind() == kind; });
}

bool PassiveEffectSet::IsOwnInstance(const PassiveEffectInstance& instance) const {
    // Compares ids, not pointers, so the answer still holds once the source actor is gone. Without
    // an owner nothing counts as own.
    return owner_ && instance.SourceId() == owner_->GetInstanceID();
}

// Clears the caller's vector first, so one buffer can be reused between calls. The shared pointers
// handed out keep the instances alive even if the set drops them. With lastingOnly, passives of a
// start kind are left out.
void PassiveEffectSet::GetOwnTeamPassives(std::vector<Instance>& out, bool lastingOnly) const {
    out.clear();
    for (const auto& held : instances_) {
        if (!IsOwnInstance(*held)) continue;
        if (held->Passive().GetApplyType() != GameDefine::PassiveScope::Team) continue;
        if (lastingOnly && held->Passive().IsStartKind()) continue;
        out.push_back(held);
    }
}

std::vector<PassiveEffectSet::Instance> PassiveEffectSet::GetOwnTeamPassives() const {
    std::vector<Instance> out;
    GetOwnTeamPassives(out, false);
    return out;
}

std::vector<PassiveEffectSet::Instance> PassiveEffectSet::GetOwnLastingTeamPassives() const {
    std::vector<Instance> out;
    GetOwnTeamPassives(out, true);
    return out;
}

// The gate for both value queries. A true result also guarantees a non-null Source(), which
// GetValueOfKind relies on when it reads the species. The condition is tested against this set's
// owner, not against the source.
bool PassiveEffectSet::Matches(const PassiveEffectInstance& instance, Kind kind) const {
    // The kind first: most instances are of another kind, and it is a plain read.
    if (instance.Passive().GetKind() != kind || instance.IsEnded()) return false;
    const GoMonster* source = instance.Source();
    if (!source || source->IsDie()) return false;
    return instance.Passive().CheckCondition(owner_);
}

// Sums the values of one kind, one per source species. With values 10 and 10 from species 7 and 5
// from species 9, the result is 15. No match gives 0.
int PassiveEffectSet::GetValueOfKind(Kind kind) const {
    int sum = 0;
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        const auto& held = *instances_[i];
        if (!Matches(held, kind)) continue;
        // The first instance of each species counts: the same passive does not stack.
        const int species = held.Source()->GetMonsterIndex();
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            const auto& earlier = *instances_[j];
            // The earlier instance must match too: if the first of a species has a dead source, it
            // must not block a living second one.
            seen = Matches(earlier, kind) && earlier.Source()->GetMonsterIndex() == species;
        }
        if (!seen) sum += held.Passive().GetValue();
    }
    return sum;
}

// The flag lets a negative value win over the initial 0: a single match of -5 returns -5, while no
// match returns 0.
int PassiveEffectSet::GetMaxValue2OfKind(Kind kind) const {
    int best = 0;
    bool any = false;
    for (const auto& held : instances_) {
        if (!Matches(*held, kind)) continue;
        const int v = held->Passive().GetSkillValue2();
        if (!any || v > best) best = v;
        any = true;
    }
    return best;
}

// Values are whole percent points: 10, 5 and 20 from the three kinds give 0.35. Species are told
// apart within one kind only, so one species can add to each of the three.
float PassiveEffectSet::GetAttackRateUp() const {
    return static_cast<float>(GetValueOfKind(Kind::AttackRateUp) +
                              GetValueOfKind(Kind::StartAttackRateUp) +
                              GetValueOfKind(Kind::HpUnderAttackRateUp)) *
           0.01f;
}
int PassiveEffectSet::GetAttackUp() const {
    return GetValueOfKind(Kind::AttackUp);
}
float PassiveEffectSet::GetDefenceRateUp() const {
    return static_cast<float>(GetValueOfKind(Kind::DefenceRateUp)) * 0.01f;
}
int PassiveEffectSet::GetDefenceUp() const {
    return GetValueOfKind(Kind::DefenceUp) + GetValueOfKind(Kind::StartDefUp);
}
float PassiveEffectSet::GetResRateUp() const {
    return static_cast<float>(GetValueOfKind(Kind::ResRateUp)) * 0.01f;
}
int PassiveEffectSet::GetResUp() const {
    return GetValueOfKind(Kind::ResUp) + GetValueOfKind(Kind::StartResUp);
}
float PassiveEffectSet::GetRangeRateUp() const {
    return static_cast<float>(GetValueOfKind(Kind::RangeRateUp)) * 0.01f;
}
float PassiveEffectSet::GetSpeedRateUp() const {
    return static_cast<float>(GetValueOfKind(Kind::StartSpeedUp) +
                              GetValueOfKind(Kind::HpUnderSpeedUp)) *
           0.01f;
}
int PassiveEffectSet::GetCriticalProbUp() const {
    return GetValueOfKind(Kind::CriticalUp) + GetValueOfKind(Kind::StartCriticalUP);
}
// The largest second value of each kind is taken, then the two are added: 30 and 20 give 0.5. The
// probability above sums the first values instead.
float PassiveEffectSet::GetCriticalRateUp() const {
    return static_cast<float>(GetMaxValue2OfKind(Kind::CriticalUp) +
                              GetMaxValue2OfKind(Kind::StartCriticalUP)) *
           0.01f;
}
int PassiveEffectSet::GetKnockbackProbUp() const {
    return GetValueOfKind(Kind::KnockbackUp) + GetValueOfKind(Kind::StartKnockbackUp);
}
int PassiveEffectSet::GetKnockbackPowerUp() const {
    return GetMaxValue2OfKind(Kind::KnockbackUp) + GetMaxValue2OfKind(Kind::StartKnockbackUp);
}
int PassiveEffectSet::GetStunProbUp() const {
    return GetValueOfKind(Kind::StunUp) + GetValueOfKind(Kind::StartStunUp);
}
// Takes the longer of the two kinds rather than their sum, scaled by 0.001: 1500 and 1200 give
// 1.5.
float PassiveEffectSet::GetStunTime() const {
    return static_cast<float>(
               std::max(GetMaxValue2OfKind(Kind::StunUp), GetMaxValue2OfKind(Kind::StartStunUp))) *
           0.001f;
}
int PassiveEffectSet::GetHpStealProbUp() const {
    return GetValueOfKind(Kind::HpStealUp) + GetValueOfKind(Kind::StartHpStealUp);
}
float PassiveEffectSet::GetHpStealRateUp() const {
    return static_cast<float>(GetMaxValue2OfKind(Kind::HpStealUp) +
                              GetMaxValue2OfKind(Kind::StartHpStealUp)) *
           0.01f;
}

}  // namespace Brevik
