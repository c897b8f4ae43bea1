/*
 * Keeps a stock of charges that refills with time up to a limit and, when a prefs store is given,
 * survives between sessions. Construction loads the saved count and credits the time away, Begin
 * hooks up the monster deaths that can speed up the refill, and Tick adds the charges during play.
 * Stop saves the count alone; SaveOnExit also writes the time stamp from which the next
 * construction works out the absence.
 */
#include "battle/tile_spawner.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "battle/battle_random.h"
#include "battle/game_formula.h"
#include "battle/monster_manager.h"
#include "data/game_context.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "player/saved_item_records.h"

namespace Brevik {

TileSpawner::TileSpawner(const TileSpawnerSettings& settings, IPrefsStore* prefs,
                         Util::DateTime now)
    : prefs_(prefs),
      refillTime_(settings.refillTime),
      maxCount_(settings.maxCount),
      deathBonusChance_(settings.deathBonusChance),
      graceSeconds_(settings.graceSeconds),
      bonusAddTime_(settings.bonusAddTime) {
    if (prefs_) count_.Set(prefs_->GetInt(kCountKey, kDefaultCount));
    // Needs the loaded count, because the room left for refills is measured from it.
    ApplyOfflineRefill(now);
    // A saved count above the limit is cut only with closeOverable: 12 with a limit of 10 becomes
    // 10, and otherwise stays 12.
    if (settings.closeOverable && count_.Get() > maxCount_.Get()) count_.Set(maxCount_.Get());
}

TileSpawnerSettings TileSpawnerSettings::FromUpgrades(const GameFormula& formula,
                                                      const std::vector<ItemAmount>& upgrades,
                                                      const MasterDatabase& database) {
    using Key = GameDefine::CommonValueKey;
    TileSpawnerSettings s;
    s.maxCount = formula.GetCreateMax(upgrades);
    s.refillTime = formula.GetCreateTime(upgrades);
    s.deathBonusChance =
        formula.GetPlayerUpgradeValueIn(GameDefine::PlayerUpgradeKind::CR_MONDIE, upgrades);
    s.graceSeconds = database.GetCommonInt(Key::CHECK_TILE_SPAWN_TIMESTAMP, 300);
    s.closeOverable = database.GetCommonInt(Key::CLOSE_TILE_OVERABLE, 0) == 1;
    s.bonusAddTime = database.GetCommonFloat(Key::CR_MONDIE_ADD_TIME, 0.2f);
    return s;
}

void TileSpawner::Begin(MonsterManager& player, MonsterManager& enemy, BattleRandom& random) {
    Stop();
    Begin();
    // Guards against subscribing twice, which would roll the bonus twice for one death. The
    // handlers hold raw pointers to this spawner and to random, so both must outlive the
    // subscriptions.
    if (subscribed_) return;
    subscribed_ = true;
    BattleRandom* source = &random;
    playerDeathSubscription_ = player.GetDeathObservable().Subscribe(
        [this, source](GoMonster*) { OnMonsterDeath(*source); });
    enemyDeathSubscription_ = enemy.GetDeathObservable().Subscribe(
        [this, source](GoMonster*) { OnMonsterDeath(*source); });
}

void TileSpawner::ApplyOfflineRefill(Util::DateTime now) {
    if (!prefs_) return;  // an in-memory spawner never reads the local player's keys
    const std::int64_t ts = prefs_->GetLong(kTimeKey, 0);
    // Zero means that no exit time is waiting to be credited.
    if (ts == 0) return;
    if (Util::IsValidTicks(ts)) {
        const double away = static_cast<double>(Util::ToTicks(now) - ts) /
                            static_cast<double>(Util::kTicksPerSecond);
        if (away > graceSeconds_ && refillTime_ > 0.0f) {
            // Only whole refills after the grace period count. Away for 1000 seconds with a grace
            // of 300 and a refill time of 60 gives 700 / 60, cut to 11; with 5 of 10 charges held,
            // 5 are added.
            const double n = std::trunc((away - graceSeconds_) / refillTime_);
            // Clamped before it is added: a long absence cannot overflow the count.
            const int room = std::max(0, maxCount_.Get() - count_.Get());
            const int add = static_cast<int>(std::min<double>(n, room));
            if (add > 0) AddCharges(add);
        }
    }
    // Cleared whatever the outcome, so one absence is not credited again at the next construction.
    prefs_->SetLong(kTimeKey, 0);
}

void TileSpawner::Stop() {
    running_ = false;
    if (prefs_) prefs_->SetInt(kCountKey, count_.Get());
}

void TileSpawner::SaveOnExit(Util::DateTime now) {
    running_ = false;
    // Done before the prefs check, so an in-memory spawner stops listening too.
    playerDeathSubscription_.Dispose();
    enemyDeathSubscription_.Dispose();
    if (!prefs_) return;
    prefs_->SetLong(kTimeKey, Util::ToTicks(now));
    prefs_->SetInt(kCountKey, count_.Get());
}

void TileSpawner::AddCharges(int n) {
    if (count_.Get() >= maxCount_.Get() || n <= 0) return;
    // n is capped before the addition so that a huge value cannot overflow: 4 held plus
    // min(2000000000, 10) is 14, cut to the limit of 10.
    count_.Set(std::min(count_.Get() + std::min(n, maxCount_.Get()), maxCount_.Get()));
    Publish();
}

void TileSpawner::AddTime(float seconds) {
    // Only moves the timer forward; the charge itself comes from a later Tick.
    if (count_.Get() < maxCount_.Get()) elapsed_ += seconds;
}

void TileSpawner::Refresh(const TileSpawnerSettings& settings) {
    maxCount_.Set(settings.maxCount);
    refillTime_ = settings.refillTime;
    deathBonusChance_ = settings.deathBonusChance;
    Publish();  // a count above a lowered limit stays
}

void TileSpawner::Tick(float realDt, float createSpeedRate, float timeScale) {
    if (!running_ || count_.Get() >= maxCount_.Get()) return;
    if (refillTime_ <= 0.0f) {
        // Logged once per spawner, since this branch would otherwise write an error every frame.
        if (!loggedNoRefill_) {
            loggedNoRefill_ = true;
            GameContext::Log()->error("tile spawner: refill time {} refills nothing", refillTime_);
        }
        return;
    }
    // Real time counts only at normal game speed or faster. A time scale of 2 does not double the
    // refill; that is left to createSpeedRate.
    if (timeScale >= 1.0f) elapsed_ += realDt * createSpeedRate;
    if (elapsed_ > refillTime_) {
        // The timer restarts from zero, so surplus time is lost and a long frame yields one charge
        // at most.
        elapsed_ = 0.0f;
        count_.Set(count_.Get() + 1);
        Publish();
    }
}

void TileSpawner::OnMonsterDeath(BattleRandom& random) {
    // Leaves before the roll, so a full stock or a zero chance takes no number from the random
    // stream.
    if (deathBonusChance_ <= 0.0f || count_.Get() >= maxCount_.Get()) return;
    // A roll equal to the chance still wins.
    if (random.Percent() <= deathBonusChance_) {
        bonusEvent_.OnNext(eng::rx::Unit{});
        AddTime(bonusAddTime_);
    }
}

}  // namespace Brevik
