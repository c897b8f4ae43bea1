#pragma once
// MonsterManager: the one place a side's actors come into being: its tower, every summon
// behind it; the live list (spawn order, tower first), team passives handed between
// actors, deaths, kill counts, and the end of the battle when a tower falls. Lane queries
// have out-parameter forms that allocate nothing once the caller's list has grown.
// - Team passive sources are keyed by the actor's instance id (never a hash code).
// - FindNearest is one pass keeping the first smallest distance.
// - In PVP the lanes running empty end the battle only when neither side can summon
//   again; the lower tower HP rate then loses, an equal rate being the local side's loss.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/passive_effect_set.h"
#include "data/game_define.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/rx/subject.h"

namespace eng {
class GameObject;
class GameObjectTemplate;
class StableHash;
}  // namespace eng

namespace Brevik {

class BattleMain;
class BattleSideController;
class GoMonster;
class OwnedMonster;

class MonsterManager {
  public:
    using Anchor = GameDefine::EffectAnchor;

    MonsterManager(BattleSideController* side, BattleMain& battle);
    ~MonsterManager();
    MonsterManager(const MonsterManager&) = delete;
    MonsterManager& operator=(const MonsterManager&) = delete;

    BattleSideController* GetSide() const { return side_; }
    BattleMain& Battle() const { return battle_; }
    GoMonster* GetTowerMonster() const { return towerMonster_.get(); }
    GoMonster* GetFrontMonster() const { return frontMonster_.get(); }
    GoMonster* GetFrontmostMonster() const { return frontmostMonster_.get(); }
    int GetMonsterCount() const { return static_cast<int>(monsters_.size()); }
    const std::vector<eng::Ref<GoMonster>>& Monsters() const { return monsters_; }
    void AddCountChangedListener(std::function<void(int)> listener);
    eng::rx::Observable<GoMonster*> GetSpawnObservable() { return spawned_; }
    eng::rx::Observable<GoMonster*> GetDeathObservable() { return died_; }
    int NextSpawnIndex() { return spawnIndex_++; }
    int GetSpawnCount() const { return spawnCount_; }
    void SetSpawnCount(int count) { spawnCount_ = count; }
    int KillCount() const { return killCount_; }

    void BeginTracking() { tracking_ = true; }
    void StopRoutines() { tracking_ = false; }
    // Once a frame: front tracking every 0.1 s, then every actor in list order.
    void Tick(float dt);

    GoMonster* SpawnTower(const std::shared_ptr<OwnedMonster>& tower, eng::Vector3 position,
                          int bossMode);
    GoMonster* SpawnMonster(const std::shared_ptr<OwnedMonster>& monster,
                            GameDefine::SummonOrigin origin, float scale, bool isBoss);
    void OnMonsterDie(GoMonster* monster);
    void RefreshFrontMonster(GoMonster* monster);
    GoMonster* ComputeFrontMonster();

    std::vector<GoMonster*> FindMonstersAround(GoMonster* centre, float range,
                                               const std::vector<GoMonster*>* exclude) const;
    void FindMonstersAround(GoMonster* centre, float range, const std::vector<GoMonster*>* exclude,
                            std::vector<GoMonster*>& out) const;
    std::vector<GoMonster*> FindMonstersInRange(eng::Vector3 point, Anchor anchor, float range,
                                                const std::vector<GoMonster*>* exclude) const;
    void FindMonstersInRange(eng::Vector3 point, Anchor anchor, float range,
                             const std::vector<GoMonster*>* exclude,
                             std::vector<GoMonster*>& out) const;
    GoMonster* FindNearest(eng::Vector3 point, Anchor anchor) const;
    template <class F>
    void ForEachLive(F&& f) const {
        for (const auto& ref : monsters_)
            if (GoMonster* m = ref.get(); m && !IsDead(m)) f(m);
    }
    int GetTotalMonsterHp() const;
    void SetWinPoseAll();
    void KillAll();
    // Every actor but the tower turns into a gold drop and leaves the list (no battle flow
    // runs it; headless, the drops come at once). Returns the number converted.
    int ConvertAllToGold();
    // Spawn effects shown: one per summon that produced a monster ("Effect/fx_spawn" at the
    // spawn point, gone after 1 s).
    int SpawnEffectCount() const { return spawnEffects_; }
    void Clear();
    // Template key: resource name + round(scale x 100).
    static std::string TemplateKey(const OwnedMonster& monster, float scale);
    bool HasTemplate(const std::string& key) const { return templates_.count(key) > 0; }
    int TemplateCount() const { return static_cast<int>(templates_.size()); }

    void HashInto(eng::StableHash& hash) const;

    // PVP, on the local side's manager, once a frame and after every death: when the lanes
    // hold only the towers and neither side can summon again, the lower tower HP rate loses
    // (a tie is the local loss). True when it ended the battle.
    bool EndIfPvpLanesEmpty();

  private:
    static constexpr const char* kSpawnEffect = "fx_spawn";
    static constexpr const char* kActorTemplate = "Battle/GoMonster";
    // A new actor object: a copy of "Battle/GoMonster" when the resources hold it (read
    // once), else a bare object.
    eng::GameObject* NewActorObject(const char* name);
    static bool IsDead(const GoMonster* m);
    void ShowSpawnEffect(eng::Vector3 point);
    bool IsPvpLanesEmpty() const;

    BattleSideController* side_;
    BattleMain& battle_;
    std::vector<eng::Ref<GoMonster>> monsters_;
    bool isStarted_ = false;
    eng::Vector3 towerPosition_;
    eng::Ref<GoMonster> towerMonster_;
    eng::Ref<GoMonster> frontMonster_;
    eng::Ref<GoMonster> frontmostMonster_;
    int spawnIndex_ = 0;
    std::vector<std::function<void(int)>> countChanged_;
    std::map<std::string, eng::Ref<eng::GameObject>> templates_;
    eng::rx::Subject<GoMonster*> spawned_;
    eng::rx::Subject<GoMonster*> died_;
    // Instance id of the giver -> its lasting team passives, in spawn order.
    std::vector<std::pair<int, std::vector<PassiveEffectSet::Instance>>> teamPassiveSources_;
    int spawnCount_ = 0;
    int killCount_ = 0;
    int spawnEffects_ = 0;
    std::shared_ptr<const eng::GameObjectTemplate> actorTemplate_;
    bool actorTemplateRead_ = false;
    bool tracking_ = false;
    float trackWait_ = 0.0f;
    std::vector<PassiveEffectSet::Instance> passiveScratch_;
};

}  // namespace Brevik
