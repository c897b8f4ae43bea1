/*
 * Builds and tracks the actors of one battle side. SpawnTower must come first: it opens the way
 * for SpawnMonster, which builds each summon behind the tower, trades team passives with the
 * actors already there and then announces it. Tick refreshes the front monster and runs the
 * actors, while OnMonsterDie undoes what a summon handed out, or passes a fallen tower on to the
 * side. The tower sits in the same list as the summons, so counts and searches include it unless
 * the code leaves it out.
 */
#include "battle/monster_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_main.h"
#include "battle/battle_side_controller.h"
#include "battle/summon_scheduler.h"
#include "battle_view/go_monster.h"
#include "platform/core/game_object.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"
#include "player/game_math.h"
#include "player/owned_monster.h"
#include "player/player_equip_item.h"

namespace Brevik {

using GameDefine::Direction;

// The side and the battle are held but not owned, so both must outlive the manager. The reserved
// sizes only save early reallocations; they are not limits.
MonsterManager::MonsterManager(BattleSideController* side, BattleMain& battle)
    : side_(side), battle_(battle) {
    monsters_.reserve(64);
    passiveScratch_.reserve(8);
}

MonsterManager::~MonsterManager() = default;

// Kept out of the header because ForEachLive is a template there and GoMonster is only forward
// declared.
bool MonsterManager::IsDead(const GoMonster* m) {
    return m->IsDie();
}

// An empty listener is refused here because the callers invoke the entries unchecked, and calling
// an empty std::function throws.
void MonsterManager::AddCountChangedListener(std::function<void(int)> listener) {
    if (listener) countChanged_.push_back(std::move(listener));
}

// A scale of 1.25 puts 125 after the resource name. Scales that round to the same hundredth share
// one template, and a record without master data yields the number alone.
std::string MonsterManager::TemplateKey(const OwnedMonster& monster, float scale) {
    const auto& master = monster.GetMaster();
    return (master ? master->ResourceName : std::string()) +
           std::to_string(RoundToInt(scale * 100.0f));
}

void MonsterManager::Tick(float dt) {
    if (tracking_) {
        // The wait starts at zero, so the first tracked frame picks a front monster at once. This
        // runs before the actors, so they see the new choice in the same frame. A long frame still
        // causes one refresh, as the overshoot is not carried over.
        trackWait_ -= dt;
        if (trackWait_ <= 0.0f) {
            frontMonster_ = ComputeFrontMonster();
            trackWait_ = 0.1f;
        }
    }
    // By index: an actor's blow may end the battle, never add to this list mid-loop (spawns
    // happen in the schedulers' step).
    for (std::size_t i = 0; i < monsters_.size(); ++i)
        if (GoMonster* m = monsters_[i].get()) m->Tick(dt);
}

eng::GameObject* MonsterManager::NewActorObject(const char* name) {
    if (!actorTemplateRead_) {
        // Marks the attempt and not the success, so when the template is absent later spawns go
        // straight to a bare object without another load.
        actorTemplateRead_ = true;
        GoMonster::RegisterTypes();
        actorTemplate_ = eng::Resources::Load<eng::GameObjectTemplate>(kActorTemplate);
    }
    if (actorTemplate_)
        if (auto* object = eng::Instantiate(actorTemplate_, battle_.WorldRoot())) {
            object->SetName(name);
            return object;
        }
    return eng::GameObject::Create(name, battle_.WorldRoot());
}

// A null tower returns before isStarted_ is set, so summons stay refused. The stat changes go into
// the passed record itself, unlike SpawnMonster, which clones first for a computer side.
GoMonster* MonsterManager::SpawnTower(const std::shared_ptr<OwnedMonster>& tower,
                                      eng::Vector3 position, int bossMode) {
    if (!tower) return nullptr;
    auto* object = NewActorObject("GoMonster");
    object->transform()->SetPosition(position);
    auto* actor = object->GetComponent<GoMonster>();
    if (!actor) actor = object->AddComponent<GoMonster>();
    float scale = 1.0f;
    int attackBonus = 0, hpBonus = 0;
    if (!side_->IsEnemyStageSide()) {
        // The treasure sum is added to 1, so a sum of 0.2 gives an HP rate of 1.2; the attack rate
        // stays at 1.
        tower->ApplyStatModifiers(
            1.0f, 1.0f + side_->GetTreasureRateSum(GameDefine::TreasureEffectType::TOWER_HP), 0,
            side_->GetTreasurePointSum(GameDefine::TreasureEffectType::TOWER_HP), 100);
    } else {
        // Only the value 1 selects the boss stats and scale. The record's own speed rate is handed
        // back here, where the other calls pass 100.
        if (bossMode == 1) {
            const auto& c = battle_.Constants();
            tower->ApplyStatModifiers(c.bossModeAtkRate, c.bossModeHpRate, c.bossModeAtkBonus,
                                      c.bossModeHpBonus, tower->GetSpeedRate());
            scale = c.bossBattleScale;
        }
        attackBonus = side_->GetAttackBonus();
        hpBonus = side_->GetHpBonus();
    }
    actor->Init(this, tower, side_->GetEquipments(), GameDefine::SummonOrigin::BoardStart, true,
                bossMode == 1, attackBonus, hpBonus, true, scale);
    // From here SpawnMonster may run. The tower also stands in as the front monster until the
    // first refresh, and its stored position later decides which way the summons face.
    monsters_.emplace_back(actor);
    frontMonster_ = actor;
    towerMonster_ = actor;
    towerPosition_ = position;
    isStarted_ = true;
    return actor;
}

// Returns null when there is no record, no tower yet, or the battle has ended. The checks come
// before the summon timer is reset, so a refused summon keeps its timer and shows no effect.
GoMonster* MonsterManager::SpawnMonster(const std::shared_ptr<OwnedMonster>& monster,
                                        GameDefine::SummonOrigin origin, float scale, bool isBoss) {
    GoMonster* tower = towerMonster_.get();
    if (!monster || !isStarted_ || battle_.isGameEnd() || !tower) return nullptr;
    monster->ResetSummonTimer();
    const eng::Vector3 back = tower->GetBackPosition();
    // Depth and x come from the tower's back, but the height is the tower's own, so the summon
    // starts level with it.
    const eng::Vector3 spawnPoint(back.x, tower->GetPosition().y, back.z);
    ShowSpawnEffect(spawnPoint);

    // One inactive template per resource and scale keeps the body built once per battle.
    const std::string key = TemplateKey(*monster, scale);
    GoMonster* templ = nullptr;
    // An entry whose object is gone counts as a miss; the template is built again and replaces the
    // entry under the same key.
    if (auto it = templates_.find(key); it != templates_.end() && it->second.get()) {
        templ = it->second->GetComponent<GoMonster>();
    } else {
        auto* object = NewActorObject("GoMonster_template");
        templ = object->GetComponent<GoMonster>();
        if (!templ) templ = object->AddComponent<GoMonster>();
        templ->InitSkeletonOnly(*monster, scale);
        object->SetActive(false);
        templates_[key] = object;
    }

    auto* object = NewActorObject("GoMonster");
    object->transform()->SetPosition(spawnPoint);
    auto* actor = object->GetComponent<GoMonster>();
    if (!actor) actor = object->AddComponent<GoMonster>();
    actor->CopyBodyFrom(*templ);

    std::shared_ptr<OwnedMonster> data = monster;
    if (side_->IsComputerSide()) {
        data = OwnedMonster::Clone(*monster);  // the caller's record is never changed
        data->ApplyStatModifiers(side_->GetAttackRate(), side_->GetHpRate(), 0, 0, 100);
    }
    // Both treasure bonuses are worked out from data, so on a computer side they build on the
    // clone after its rates were applied. The side's flat bonus is added on top.
    const int extraAttack = side_->ApplyTreasureBonus(
                                GameDefine::TreasureEffectType::MONSTER_ATTACK, data->GetAttack()) +
                            side_->GetAttackBonus();
    const int extraHp =
        side_->ApplyTreasureBonus(GameDefine::TreasureEffectType::MONSTER_HP, data->GetHp()) +
        side_->GetHpBonus();
    actor->Init(this, data, side_->GetEquipments(), origin, false, isBoss, extraAttack, extraHp,
                false, scale);
    actor->SetDirection(towerPosition_.x > 0.0f ? Direction::LEFT : Direction::RIGHT);

    // The order matters: the newcomer first takes the lasting passives of earlier givers, then
    // hands its own to the living actors. It is not yet in monsters_ or among the sources, so
    // neither loop gives it its own passives.
    for (const auto& [id, list] : teamPassiveSources_) actor->AddPassive(list);
    actor->passive().GetOwnTeamPassives(passiveScratch_, false);
    for (const auto& ref : monsters_)
        if (GoMonster* m = ref.get(); m && !m->IsDie()) m->AddPassive(passiveScratch_);
    const int id = actor->GetInstanceID();
    // An id that is already listed is not added again, or later summons would receive the same
    // passives twice.
    if (std::none_of(teamPassiveSources_.begin(), teamPassiveSources_.end(),
                     [&](const auto& e) { return e.first == id; })) {
        std::vector<PassiveEffectSet::Instance> lasting;
        actor->passive().GetOwnTeamPassives(lasting, true);
        teamPassiveSources_.emplace_back(id, std::move(lasting));
    }

    // Added before the listeners run, so the count they get includes the newcomer. The tower
    // counts too: the first summon reports 2. Spawn observers, however, still read the old
    // GetSpawnCount, which rises only at the end.
    monsters_.emplace_back(actor);
    for (auto& listener : countChanged_) listener(GetMonsterCount());
    spawned_.OnNext(actor);
    actor->Play();
    ++spawnCount_;
    return actor;
}

bool MonsterManager::IsPvpLanesEmpty() const {
    MonsterManager* enemy = battle_.GetEnemyMonsterManager(const_cast<MonsterManager*>(this));
    if (!enemy) return false;
    // The tower is in the count, so more than 1 means that a summon is still on the lane.
    if (GetMonsterCount() > 1 || enemy->GetMonsterCount() > 1) return false;
    // Only when neither side can summon again: a missile in flight or souls still filling
    // towards a summon do not end the battle.
    return !side_->CanStillSummon() && !enemy->GetSide()->CanStillSummon();
}

void MonsterManager::OnMonsterDie(GoMonster* monster) {
    if (battle_.isGameEnd() || !monster) return;
    if (monster != towerMonster_.get()) {
        // Kills are counted on the manager that lost the monster, so the local player's own losses
        // do not raise killCount_.
        if (!battle_.IsPlayer(this)) {
            ++killCount_;
            battle_.CountMonsterKill();
        }
        // Leaving the list comes first, so listeners get the reduced count and the new front
        // monster cannot be the dead one. Its passives are then taken back from the rest, tower
        // included, and its source entry is dropped so that later summons do not inherit them.
        std::erase_if(monsters_, [&](const eng::Ref<GoMonster>& r) { return r.get() == monster; });
        for (auto& listener : countChanged_) listener(GetMonsterCount());
        died_.OnNext(monster);
        const int id = monster->GetInstanceID();
        for (const auto& ref : monsters_)
            if (GoMonster* m = ref.get()) m->passive().RemoveBySource(id);
        std::erase_if(teamPassiveSources_, [&](const auto& e) { return e.first == id; });
        if (monster == frontMonster_.get() || !frontMonster_.get())
            frontMonster_ = ComputeFrontMonster();
        // Comes last because it may end the battle, which needs the list and the front monster to
        // be up to date.
        EndIfPvpLanesEmpty();
        return;
    }
    // A fallen tower stays in the list and is not announced as a death; the side decides what
    // follows.
    StopRoutines();
    side_->OnTowerDestroyed();
}

bool MonsterManager::EndIfPvpLanesEmpty() {
    if (battle_.isGameEnd() || battle_.mode() != GameDefine::BattleMode::PVP ||
        !battle_.IsPlayer(this) || !IsPvpLanesEmpty())
        return false;
    // Neither side can act again: the lower tower HP rate loses, a tie is the local loss.
    MonsterManager* enemy = battle_.GetEnemyMonsterManager(this);
    GoMonster* own = GetTowerMonster();
    GoMonster* theirs = enemy->GetTowerMonster();
    const float ownRate = own ? own->HpRate() : 0.0f;
    const float theirRate = theirs ? theirs->HpRate() : 0.0f;
    // With 0.4 here and 0.3 over there the enemy loses; at 0.4 each this side does. A missing
    // tower counts as 0.
    MonsterManager* loser = theirRate < ownRate ? enemy : this;
    loser->StopRoutines();
    loser->GetSide()->OnTowerDestroyed();
    return true;
}

void MonsterManager::RefreshFrontMonster(GoMonster* monster) {
    if (monster == frontMonster_.get()) frontMonster_ = ComputeFrontMonster();
}

// Finds two actors in one pass: the returned front monster, which skips those with IsPongAttackING
// set, and frontmostMonster_, which does not. With such a monster at distance 50 and another at
// 80, the frontmost is the first and the front is the second. Without an enemy tower the result is
// null, and with one entry or none it is the own tower; both cases leave frontmostMonster_ as it
// was.
GoMonster* MonsterManager::ComputeFrontMonster() {
    MonsterManager* enemy = battle_.GetEnemyMonsterManager(this);
    GoMonster* enemyTower = enemy ? enemy->GetTowerMonster() : nullptr;
    if (!enemyTower) return nullptr;
    GoMonster* own = towerMonster_.get();
    if (monsters_.size() <= 1) return own;
    GoMonster* result = own;
    float best = 100000.0f;
    float nearest = std::numeric_limits<float>::max();
    const eng::Vector3 target = enemyTower->GetPosition();
    for (const auto& ref : monsters_) {
        GoMonster* m = ref.get();
        if (!m || m->IsDie()) continue;
        const eng::Vector3 f = m->GetFrontPosition();
        const float dx = f.x - target.x, dy = f.y - target.y, dz = f.z - target.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < nearest) {
            frontmostMonster_ = m;
            nearest = d;
        }
        // The strict comparison keeps the earlier spawn when distances are equal. If no actor
        // qualifies, the own tower set above remains the result.
        if (d < best && !m->IsPongAttackING()) {
            result = m;
            best = d;
        }
    }
    return result;
}

// Measures in x and y between the bottom anchors and leaves out an actor at exactly the range. The
// centre itself is found when it belongs to this list and is not excluded. The exclude list must
// not be the output list, which is emptied first.
void MonsterManager::FindMonstersAround(GoMonster* centre, float range,
                                        const std::vector<GoMonster*>* exclude,
                                        std::vector<GoMonster*>& out) const {
    out.clear();
    if (!centre) return;
    const eng::Vector3 c = centre->GetPositoin(Anchor::BOTTOM);
    for (const auto& ref : monsters_) {
        GoMonster* m = ref.get();
        if (!m || m->IsDie()) continue;
        if (exclude && std::find(exclude->begin(), exclude->end(), m) != exclude->end()) continue;
        const eng::Vector3 p = m->GetPositoin(Anchor::BOTTOM);
        const float dx = p.x - c.x, dy = p.y - c.y;
        if (std::sqrt(dx * dx + dy * dy) >= range) continue;
        out.push_back(m);
    }
}

std::vector<GoMonster*> MonsterManager::FindMonstersAround(
    GoMonster* centre, float range, const std::vector<GoMonster*>* exclude) const {
    std::vector<GoMonster*> out;
    FindMonstersAround(centre, range, exclude, out);
    return out;
}

void MonsterManager::FindMonstersInRange(eng::Vector3 point, Anchor anchor, float range,
                                         const std::vector<GoMonster*>* exclude,
                                         std::vector<GoMonster*>& out) const {
    out.clear();
    for (const auto& ref : monsters_) {
        GoMonster* m = ref.get();
        if (!m || m->IsDie()) continue;
        if (exclude && std::find(exclude->begin(), exclude->end(), m) != exclude->end()) continue;
        const eng::Vector3 p = m->GetPositoin(anchor);
        const float dx = p.x - point.x;  // taken at the point's height: x alone
        // Here the limit is inclusive, unlike in FindMonstersAround: with a range of 3, an offset
        // of -3 still counts.
        if (std::fabs(dx) > range) continue;
        out.push_back(m);
    }
}

std::vector<GoMonster*> MonsterManager::FindMonstersInRange(
    eng::Vector3 point, Anchor anchor, float range, const std::vector<GoMonster*>* exclude) const {
    std::vector<GoMonster*> out;
    FindMonstersInRange(point, anchor, range, exclude, out);
    return out;
}

// Returns null when no actor is alive; the tower can be the answer too.
GoMonster* MonsterManager::FindNearest(eng::Vector3 point, Anchor anchor) const {
    GoMonster* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : monsters_) {
        GoMonster* m = ref.get();
        if (!m || m->IsDie()) continue;
        const eng::Vector3 p = m->GetPositoin(anchor);
        const float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!best || d < bestDistance) {  // the first of equal distances stays
            best = m;
            bestDistance = d;
        }
    }
    return best;
}

int MonsterManager::GetTotalMonsterHp() const {
    // Summed in 64 bits and then clamped: two monsters with 1.5 billion each report 2147483647 and
    // do not wrap to a negative number.
    long long total = 0;
    for (const auto& ref : monsters_)
        if (GoMonster* m = ref.get(); m && m != towerMonster_.get()) total += m->CurHp();
    return static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
}

void MonsterManager::SetWinPoseAll() {
    for (const auto& ref : monsters_)
        if (GoMonster* m = ref.get()) m->SetWinPose();
}

void MonsterManager::ShowSpawnEffect(eng::Vector3 point) {
    ++spawnEffects_;
    auto* effect = eng::GameObject::Create(kSpawnEffect, battle_.WorldRoot());
    effect->transform()->SetPosition(point);
    eng::Object::Destroy(effect, 1.0f);
}

int MonsterManager::ConvertAllToGold() {
    int converted = 0;
    const auto copy = monsters_;  // the conversions leave the list
    for (const auto& ref : copy) {
        GoMonster* m = ref.get();
        if (!m || m == towerMonster_.get()) continue;
        const int id = m->GetInstanceID();
        std::erase_if(teamPassiveSources_, [&](const auto& e) { return e.first == id; });
        // Only the tower needs its received passives removed, since the other actors leave the
        // list as well.
        if (GoMonster* tower = towerMonster_.get()) tower->passive().RemoveBySource(id);
        m->ConvertGold();
        ++converted;
    }
    GoMonster* tower = towerMonster_.get();
    std::erase_if(monsters_, [&](const eng::Ref<GoMonster>& r) { return r.get() != tower; });
    frontMonster_ = ComputeFrontMonster();
    // Listeners hear once for the whole conversion, with the count after it, and not at all when
    // nothing was converted.
    if (converted > 0)
        for (auto& listener : countChanged_) listener(GetMonsterCount());
    return converted;
}

void MonsterManager::KillAll() {
    const auto copy = monsters_;  // the deaths change the list
    for (const auto& ref : copy)
        if (GoMonster* m = ref.get()) m->ForceDie();
}

// The templates are destroyed separately because they are not in monsters_. Listeners and the
// spawn and kill counts survive. isStarted_ also stays set, but with no tower SpawnMonster refuses
// until SpawnTower runs again.
void MonsterManager::Clear() {
    StopRoutines();
    for (const auto& ref : monsters_)
        if (GoMonster* m = ref.get()) m->SelfDestroy();
    for (auto& [key, object] : templates_)
        if (object.get()) eng::Object::Destroy(object.get());
    templates_.clear();
    monsters_.clear();
    teamPassiveSources_.clear();
    towerMonster_ = nullptr;
    frontMonster_ = nullptr;
    frontmostMonster_ = nullptr;
}

// The counts go in first, then the actors in list order. The front monster and the tracking wait
// are not added here.
void MonsterManager::HashInto(eng::StableHash& hash) const {
    hash.Add(GetMonsterCount()).Add(spawnCount_).Add(killCount_);
    for (const auto& ref : monsters_)
        if (GoMonster* m = ref.get()) m->HashInto(hash);
}

}  // namespace Brevik
