#include "app/go_app_watcher.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "data/game_define.h"
#include "data/local_database_file.h"
#include "data/master_database.h"
#include "foundation/time/server_time.h"
#include "foundation/util/file_downloader.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/save_store.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {
auto Logger() {
    return eng::log::Get("app");
}
}  // namespace

GoAppWatcher::GoAppWatcher(eng::Runtime& runtime) {
    pauseReports_ = runtime.application().pauseChanged().Subscribe(
        [this](bool paused) { NotifyPause(paused); });
}

GoAppWatcher& GoAppWatcher::Current() {
    return eng::Runtime::Current()->Service<GoAppWatcher>();
}

void GoAppWatcher::Log(std::string_view action) {
    Current().lastAction_ = std::string(action);
}

void GoAppWatcher::Init(std::optional<std::string> masterChecksum) {
    if (initialized_) return;
    initialized_ = true;
    masterChecksum_ = std::move(masterChecksum);
    Resume();
}

bool GoAppWatcher::CheckDB() const {
    if (!masterChecksum_) return true;
    try {
        return Util::FileDownloader::IsValid(LocalDatabaseFile::DataFolder() / "masterdb.db",
                                             *masterChecksum_);
    } catch (const std::exception&) {
        return false;
    }
}

void GoAppWatcher::NotifyPause(bool paused) {
    if (paused) {
        Logger()->info("the app went to the background");
        pause_.OnNext(eng::rx::Unit{});
    } else {
        Logger()->info("the app came back");
        Resume();
    }
}

void GoAppWatcher::Resume() {
    resume_.OnNext(eng::rx::Unit{});
    if (ntpStopped_ || !GameContext::IsInitialized()) return;
    // The answer may come after the watcher is gone: it reaches the stream only while the
    // watcher lives.
    std::weak_ptr<eng::rx::Subject<Util::DateTime>> stream = resumeByNtp_;
    GameContext::ServerTime().Sync([stream](bool ok, std::optional<Util::DateTime> time) {
        if (auto s = stream.lock(); s && ok && time) s->OnNext(*time);
    });
}

int GoAppWatcher::RestCoins(double elapsedSeconds, int goldMin, float bonusPercent,
                            const RestRules& rules) {
    if (!(elapsedSeconds > 0) || rules.perMinute <= 0) return 0;
    float minutes = static_cast<float>(elapsedSeconds / 60.0);
    minutes = std::clamp(minutes, 0.0f, static_cast<float>(rules.maxHours) * 60.0f);
    const float coins =
        (1.0f + bonusPercent * 0.01f) * ((minutes / static_cast<float>(rules.perMinute)) *
                                         static_cast<float>(goldMin) * rules.rate);
    if (!std::isfinite(coins) || coins <= 0) return 0;
    if (coins >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Halves to even, whatever the rounding mode the process runs in.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(coins);
    std::fesetround(mode);
    return static_cast<int>(rounded);
}

GoAppWatcher::RestResult GoAppWatcher::CheckRestBonus(Util::DateTime now) {
    RestResult result;
    SaveDictionary store(kRestStoreName);
    try {
        store.Load();
    } catch (const eng::storage::CorruptStoreError& e) {
        Logger()->warn("rest store could not be read; kept aside at {}, going on empty",
                       e.keptAside().string());
    }
    const auto ready = store.GetOrNull<int>("REST_READY");
    const auto stamp = store.GetOrNull<std::int64_t>("REST_TS");
    if (!ready || *ready == 0 || !stamp || !Util::IsValidTicks(*stamp)) return result;
    result.checked = true;
    const std::int64_t elapsedTicks = Util::ToTicks(now) - *stamp;
    result.elapsedSeconds = static_cast<double>(elapsedTicks) / Util::kTicksPerSecond;
    const auto& db = GameContext::MasterDatabase();
    RestRules rules;
    rules.minMinutes = db.GetCommonInt(GameDefine::CommonValueKey::REST_REWARD_MIN_MINUTE, 5);
    rules.maxHours = db.GetCommonInt(GameDefine::CommonValueKey::REST_COIN_MAX_TIME, 12);
    rules.perMinute = db.GetCommonInt(GameDefine::CommonValueKey::REST_GAME_PER_MINUTE, 5);
    rules.rate = db.GetCommonFloat(GameDefine::CommonValueKey::REST_COIN_RATE, 0.5f);
    if (elapsedTicks > 0 && std::floor(result.elapsedSeconds / 60.0) >= rules.minMinutes) {
        auto& users = GameContext::UserDataManager();
        const int mapId = users.GetCurrentMap();
        const auto map = db.GetMap(mapId, GameDefine::MapKind::Story);
        if (!map) {
            Logger()->warn("rest bonus: no story map row for map {}; no coins", mapId);
        } else {
            const float bonus = users.GetUserData().GetPlayerUpgradeValue(
                GameDefine::PlayerUpgradeKind::REST_BONUS);
            result.coins = RestCoins(result.elapsedSeconds, map->GoldMin, bonus, rules);
            if (result.coins > 0) {
                users.AddCoin(result.coins);
                users.Save();
            }
            Logger()->info("rest bonus: {} coins for {:.0f} minutes away", result.coins,
                           result.elapsedSeconds / 60.0);
        }
    }
    store.Set("REST_READY", 0);
    store.Set("REST_TS", Util::ToTicks(now));
    try {
        store.Save();
    } catch (const std::exception& e) {
        Logger()->warn("rest store not written: {}", e.what());
    }
    return result;
}

}  // namespace Brevik
