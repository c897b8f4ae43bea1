#pragma once
// TileSpawner: a stock of board charges refilling over time up to a limit, with a chance of
// a refill bonus on any monster's death, and the time away counted on the next start.
// - Only a persistent spawner (the local side's, given the stored preferences) reads and
//   writes "TileSpawner_count" and "TileSpawner_ts"; a computer side's lives in memory
//   from the defaults, with limit, refill time and death chance from its own upgrades.
// - A refill time of 0 or less refills nothing by time (logged once); the offline count is
//   clamped to the limit before it is added.
// - Refill runs on the real frame time x the create-speed rate, only at time scale >= 1.
#include <cstdint>
#include <vector>

#include "foundation/util/date_time.h"
#include "platform/protect/masked.h"
#include "platform/rx/observer.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"

namespace Brevik {

class BattleRandom;
class GameFormula;
class IPrefsStore;
class ItemAmount;
class MasterDatabase;
class MonsterManager;

struct TileSpawnerSettings {
    int maxCount = 10;           // GameFormula::GetCreateMax of the side's upgrades
    float refillTime = 3.0f;     // GameFormula::GetCreateTime
    float deathBonusChance = 0;  // the side's CR_MONDIE value, percent
    int graceSeconds = 300;      // CHECK_TILE_SPAWN_TIMESTAMP
    bool closeOverable = false;  // CLOSE_TILE_OVERABLE == 1
    float bonusAddTime = 0.2f;   // CR_MONDIE_ADD_TIME

    // Limit, refill time and death chance from a side's own upgrade list, the rest from the
    // game constants.
    static TileSpawnerSettings FromUpgrades(const GameFormula& formula,
                                            const std::vector<ItemAmount>& upgrades,
                                            const MasterDatabase& database);
};

class TileSpawner {
  public:
    static constexpr const char* kCountKey = "TileSpawner_count";
    static constexpr const char* kTimeKey = "TileSpawner_ts";
    static constexpr int kDefaultCount = 5;

    // prefs null: in memory. `now` is the server-corrected time of the construction.
    TileSpawner(const TileSpawnerSettings& settings, IPrefsStore* prefs, Util::DateTime now);

    int GetCount() const { return count_.Get(); }
    int GetMaxCount() const { return maxCount_.Get(); }
    float GetRefillTime() const { return refillTime_; }
    float GetProgress() const { return refillTime_ > 0.0f ? elapsed_ / refillTime_ : 0.0f; }
    eng::rx::Observable<eng::rx::Unit> GetBonusObservable() { return bonusEvent_; }
    eng::rx::Observable<int> GetCountObservable() { return countChanged_; }
    bool IsPersistent() const { return prefs_ != nullptr; }

    void Begin() { running_ = true; }
    // Begin, and once per spawner: every death on either side may give a refill bonus,
    // rolled on the battle's random source.
    void Begin(MonsterManager& player, MonsterManager& enemy, BattleRandom& random);
    void Stop();
    // Ends the death subscriptions; a persistent spawner stores its time and stock.
    void SaveOnExit(Util::DateTime now);
    void AddCharges(int n);
    void AddTime(float seconds);
    void Refresh(const TileSpawnerSettings& settings);
    // One frame: real seconds, the create-speed rate (1, 2 or 3) and the time scale.
    void Tick(float realDt, float createSpeedRate, float timeScale);
    void OnMonsterDeath(BattleRandom& random);

  private:
    void ApplyOfflineRefill(Util::DateTime now);
    void Publish() { countChanged_.OnNext(count_.Get()); }

    IPrefsStore* prefs_;
    eng::Masked<int> count_{kDefaultCount};
    float refillTime_ = 3.0f;
    float elapsed_ = 0.0f;
    eng::Masked<int> maxCount_{10};
    eng::rx::Subject<eng::rx::Unit> bonusEvent_;
    eng::rx::Subject<int> countChanged_;
    float deathBonusChance_ = 0.0f;
    int graceSeconds_ = 300;
    float bonusAddTime_ = 0.2f;
    bool running_ = false;
    bool loggedNoRefill_ = false;
    eng::rx::Subscription playerDeathSubscription_;
    eng::rx::Subscription enemyDeathSubscription_;
    bool subscribed_ = false;
};

}  // namespace Brevik
