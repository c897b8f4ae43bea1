/*
 * Turns the application's pause and resume reports into event streams, and from them keeps a pause
 * record, pays a coin bonus for the time away and counts the seconds without a touch. A pause runs
 * from NotifyPause through pause_ to RecordPause, which stores a trusted-clock stamp. A resume
 * runs through Resume to a clock sync, whose answer reaches CheckRestBonus over resumeByNtp_;
 * there the stamp is read, paid for and cleared. On these two paths nothing is stored or paid
 * until the rest check has been started. The idle count runs in a frame hook that a pause switches
 * off and Resume starts again from zero.
 */
#include "app/go_app_watcher.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "app/save_dictionary.h"
#include "data/game_constants.h"
#include "data/game_context.h"
#include "data/game_define.h"
#include "data/local_database_file.h"
#include "data/master_database.h"
#include "dialogs/dlg_rest_bonus.h"
#include "foundation/time/server_time.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "net/file_downloader.h"
#include "net/chat_channel_service.h"
#include "platform/input/input.h"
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

GoAppWatcher::GoAppWatcher(eng::Runtime& runtime) : runtime_(runtime) {
    pauseReports_ = runtime.application().pauseChanged().Subscribe(
        [this](bool paused) { NotifyPause(paused); });
    // The chat stops while the services it uses still exist.
    quitting_ = runtime.application().quitting().Subscribe([this] {
        // Quit can come before Init or without a GameContext, so both are tested before the chat
        // service is reached.
        if (initialized_ && GameContext::IsInitialized())
            GameContext::ChatChannel().StopListening();
    });
    pauseRecord_ = pause_.Subscribe([this](eng::rx::Unit) { RecordPause(); });
    // The re-synced time pays the bonus, not the resume itself: without an answer from the clock
    // no check runs here.
    restOnResume_ = resumeByNtp_->Subscribe([this](Util::DateTime now) {
        if (restCheckStarted_) CheckRestBonus(now);
    });
    idleHook_ = runtime.AddFrameHook(eng::FramePhase::Routines, [this] { IdleStep(); });
}

GoAppWatcher::~GoAppWatcher() {
    // The hook's lambda holds a plain `this`, so it must leave the runtime before the members are
    // destroyed.
    runtime_.RemoveFrameHook(idleHook_);
    pauseRecord_.Dispose();
    restOnResume_.Dispose();
}

void GoAppWatcher::OnTokenReceived(std::string_view token) {
    Logger()->info("Received Registration Token: {}", token);
}

void GoAppWatcher::OnMessageReceived(std::string_view from) {
    Logger()->info("Received a new message from: {}", from);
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
        return Network::FileDownloader::IsValid(LocalDatabaseFile::DataFolder() / "masterdb.db",
                                             *masterChecksum_);
    } catch (const std::exception&) {
        // A check that throws counts as a mismatch; callers get false and no exception.
        return false;
    }
}

// Both directions reset the idle state. On a pause the idle routine is switched off before the
// subscribers hear of it.
void GoAppWatcher::NotifyPause(bool paused) {
    idleTimer_ = 0;
    restMode_ = false;
    if (paused) {
        Logger()->info("the app went to the background");
        idleRunning_ = false;
        pause_.OnNext(eng::rx::Unit{});
    } else {
        Logger()->info("the app came back");
        Resume();
    }
}

void GoAppWatcher::Resume() {
    idleTimer_ = 0;
    restMode_ = false;
    idleRunning_ = true;
    idleWait_ = 1.0f;
    // The limit is read again at each resume: first the built-in default, then the master data's
    // value with that default as its fallback. A master database loaded later therefore takes
    // effect at the next resume.
    restLimit_ = static_cast<float>(
        GameConstants::DefaultInt(GameDefine::CommonValueKey::REST_SCENE_MOVE_TIME));
    if (GameContext::IsInitialized() && GameContext::MasterDatabase().IsLoaded())
        restLimit_ = static_cast<float>(GameContext::MasterDatabase().GetCommonInt(
            GameDefine::CommonValueKey::REST_SCENE_MOVE_TIME, static_cast<int>(restLimit_)));
    resume_.OnNext(eng::rx::Unit{});
    // resume_ has already been published here, so stopping the sync holds back only the
    // trusted-time event.
    if (ntpStopped_ || !GameContext::IsInitialized()) return;
    // The answer may come after the watcher is gone: it reaches the stream only while the
    // watcher lives.
    std::weak_ptr<eng::rx::Subject<Util::DateTime>> stream = resumeByNtp_;
    GameContext::ServerTime().Sync([stream](bool ok, std::optional<Util::DateTime> time) {
        if (auto s = stream.lock(); s && ok && time) s->OnNext(*time);
    });
}

void GoAppWatcher::IdleStep() {
    if (!idleRunning_) return;
    // Unscaled time, so the count goes on while the game's time scale is zero.
    const float dt = runtime_.time().unscaledDeltaTime();
    if (idleWait_ > 0) {
        // The first pass (the frame the wait ends in) only looks for a touch.
        idleWait_ -= dt;
        // With frames of 0.4 s the wait goes 1.0, 0.6, 0.2, -0.2: the third frame falls through to
        // the touch test, and counting starts with the fourth.
        if (idleWait_ > 0) return;
    } else {
        idleTimer_ += dt;
        // restMode_ keeps the event from being raised again each frame. The touch test comes after
        // this, so a touch in the very frame that passes the limit still ends rest mode at once.
        if (!restMode_ && idleTimer_ > restLimit_) {
            restMode_ = true;
            Logger()->info("no touch for {:.0f} s: rest mode", idleTimer_);
            restModeEvents_.OnNext(eng::rx::Unit{});
        }
    }
    if (eng::input::Input::Current().touchCount() > 0) {
        restMode_ = false;
        touch_.OnNext(eng::rx::Unit{});
        idleTimer_ = 0;
    }
}

namespace {
// The "rst" store as read; a damaged file is kept aside and the store goes on empty.
void LoadRestStore(SaveDictionary& store) {
    // Only the damaged-store error is handled; other exceptions reach the caller.
    try {
        store.Load();
    } catch (const eng::storage::CorruptStoreError& e) {
        Logger()->warn("rest store could not be read; kept aside at {}, going on empty",
                       e.keptAside().string());
    }
}

void SaveRestStore(SaveDictionary& store) {
    try {
        store.Save();
    } catch (const std::exception& e) {
        Logger()->warn("rest store not written: {}", e.what());
    }
}
}  // namespace

void GoAppWatcher::RecordPause() {
    if (!restCheckStarted_) return;
    auto& clock = GameContext::ServerTime();
    // Without a synced clock no stamp is written, and a record from an earlier pause stays as it
    // was.
    if (!clock.IsSynced()) {
        Logger()->info("pause not recorded: the trusted clock is not synced");
        return;
    }
    SaveDictionary store(kRestStoreName);
    LoadRestStore(store);
    store.Set("REST_READY", 1);
    store.Set("REST_TS", Util::ToTicks(clock.GetNow()));
    SaveRestStore(store);
}

// Clears only the flag. The old REST_TS stays, but CheckRestBonus ignores it while REST_READY is
// 0.
void GoAppWatcher::DropPauseRecord() {
    SaveDictionary store(kRestStoreName);
    LoadRestStore(store);
    store.Set("REST_READY", 0);
    SaveRestStore(store);
}

// Dropping the record means the time away is not paid at a later sync either; the returned result
// has `checked` false.
GoAppWatcher::RestResult GoAppWatcher::ForceCheckRestBonus() {
    auto& clock = GameContext::ServerTime();
    if (clock.IsSynced()) return CheckRestBonus(clock.GetNow());
    Logger()->info("rest check skipped: the trusted clock is not synced; record dropped");
    DropPauseRecord();
    return {};
}

// Example: 90 minutes, perMinute 5, goldMin 100, rate 0.5 and a bonus of 20 give 90 / 5 x 100 x
// 0.5 = 900, times 1.2 = 1080 coins. With maxHours 12, 20 hours count as 720 minutes. minMinutes
// is not applied here; CheckRestBonus tests it first.
int GoAppWatcher::RestCoins(double elapsedSeconds, int goldMin, float bonusPercent,
                            const RestRules& rules) {
    // Written as a negated comparison so that NaN is refused too; the second test guards the
    // division below.
    if (!(elapsedSeconds > 0) || rules.perMinute <= 0) return 0;
    float minutes = static_cast<float>(elapsedSeconds / 60.0);
    minutes = std::clamp(minutes, 0.0f, static_cast<float>(rules.maxHours) * 60.0f);
    const float coins =
        (1.0f + bonusPercent * 0.01f) * ((minutes / static_cast<float>(rules.perMinute)) *
                                         static_cast<float>(goldMin) * rules.rate);
    if (!std::isfinite(coins) || coins <= 0) return 0;
    // Converting a float beyond the int range is undefined, so the limit is tested before the
    // cast.
    if (coins >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Halves to even, whatever the rounding mode the process runs in.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // 2.5 becomes 2 and 3.5 becomes 4. The caller's rounding mode is put back right after.
    const float rounded = std::nearbyint(coins);
    std::fesetround(mode);
    return static_cast<int>(rounded);
}

// The coins are already paid when this runs, so a failure is only logged and leaves dialogOpened
// false.
void GoAppWatcher::OpenRestDialog(std::int64_t elapsedTicks, RestResult& result) {
    try {
        Dialogs::dlg_rest_bonus::RegisterType();
        auto* dialog = GameContext::DialogManager().GetOrAddDialog<Dialogs::dlg_rest_bonus>(
            Core::Dialog::DialogOption::BLACK_MASK);
        dialog->SetData(Util::TickDuration(elapsedTicks), result.coins);
        result.dialogOpened = true;
    } catch (const std::exception& e) {
        Logger()->warn("rest bonus dialog not shown: {}", e.what());
    }
}

GoAppWatcher::RestResult GoAppWatcher::CheckRestBonus(Util::DateTime now) {
    RestResult result;
    SaveDictionary store(kRestStoreName);
    LoadRestStore(store);
    const auto ready = store.GetOrNull<int>("REST_READY");
    const auto stamp = store.GetOrNull<std::int64_t>("REST_TS");
    // No usable record: the store is left untouched and `checked` stays false.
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
    // Whole minutes are compared: with a minimum of 5, 4 min 59 s pays nothing. The coins
    // themselves use the unrounded time, so 5 min 30 s counts as 5.5 minutes.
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
            // The dialog does not depend on the amount: it is also opened for zero coins.
            if (!GameContext::Tutorial().IsTutorialMode()) OpenRestDialog(elapsedTicks, result);
        }
    }
    // Reached on each path past the record test, a too short absence included, so that a later
    // check does not use the same pause again.
    store.Set("REST_READY", 0);
    store.Set("REST_TS", Util::ToTicks(now));
    SaveRestStore(store);
    return result;
}

}  // namespace Brevik
