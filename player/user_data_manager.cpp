/*
 * Keeps the player's model in memory and in the local key store, with its streams, badges and
 * derived levels in step. Init has to run first: it loads the store, builds the model or a
 * first-run player, then derives the levels. A typical change asks the model, stops if it refuses,
 * then notifies listeners and calls Save; some counters and progress setters leave the save to
 * their caller. DeferredSave scopes merge the saves made inside them. The server copy uses the
 * same form, and a generation counter tells a late answer whether its model is still in place.
 */
#include "player/user_data_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "app/save_dictionary.h"
#include "battle/battle_define.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/prefs_store.h"
#include "data/recharge_counter.h"
#include "foundation/sound/sound_effect_id.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_settings.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/util/game_clock.h"
#include "foundation/util/game_util.h"
#include "net/analytics_logger.h"
#include "net/chat_channel_service.h"
#include "net/cloud_backend.h"
#include "net/i_local_notifier.h"
#include "net/remote_switches.h"
#include "platform/log/log.h"
#include "platform/routine/routines.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_store.h"
#include "player/gift_info.h"
#include "player/level_curve.h"
#include "player/mission_progress.h"
#include "player/special_shop_item.h"
#include "player/user_data.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {

namespace {

auto UserDataManagerLog() {
    return eng::log::Get("UserDataManager");
}

// Used when the store holds no language text. A device language other than Japanese or Korean
// gives Eng.
GameDefine::Language FromDeviceLanguage() {
    const std::string device = eng::services::Services::Current().device().systemLanguage();
    if (device == "Japanese") return GameDefine::Language::Jpn;
    if (device == "Korean") return GameDefine::Language::Kor;
    return GameDefine::Language::Eng;
}

// The stamp goes into the name of a file kept aside, so the format has no colons or spaces. It
// takes 16 characters and the closing zero, well inside the 32-byte buffer.
std::string UtcStamp() {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

const MasterDatabase& Master() {
    return GameContext::MasterDatabase();
}

int MasterInt(GameDefine::CommonValueKey key, int fallback) {
    return Master().GetCommonInt(key, fallback);
}

// The answer of one server copy: whichever of the backend and the time limit comes first.
struct PendingServerSave {
    bool finished = false;
};

// Waits in real time, so a paused or slowed game does not stretch the limit. The flag is shared
// with the backend's callback: whichever side sets it first gives the answer, and the other finds
// it set and stays silent.
eng::Routine ServerSaveTimeLimit(std::shared_ptr<PendingServerSave> pending, float seconds,
                                 std::function<void()> onTimeout) {
    co_await eng::WaitForSecondsRealtime(seconds);
    if (!pending->finished) {
        pending->finished = true;
        onTimeout();
    }
}

}  // namespace

UserDataManager::UserDataManager() = default;

UserDataManager::~UserDataManager() = default;

// Creates the store object and reads its file on first use, in two separate steps, because Init
// may already have made the object just to ask whether the file exists.
SaveDictionary& UserDataManager::Store() {
    if (!store_) store_ = std::make_unique<SaveDictionary>(kStoreName);
    if (!storeLoaded_) {
        // Never write the store before reading it: that would drop the saved player data.
        store_->Load();
        // Set after Load has returned, so a Load that throws leaves the store marked as unread.
        // Init sets the flag itself when the file was corrupt.
        storeLoaded_ = true;
    }
    return *store_;
}

// Writes the unreadable text to its own file in the data folder before the caller replaces the
// player. It either succeeds and records the place in the report, or throws, and a throw keeps
// LoadSave from reaching MakeFirstRun.
void UserDataManager::KeepAside(const std::string& raw, const std::string& reason) {
    const auto& folder = eng::Runtime::Current()->application().persistentDataPath();
    const std::string base =
        std::string(kStoreName) + "." + kPlayerDataKey + ".corrupt-" + UtcStamp();
    try {
        eng::storage::EnsureFolder(folder);
        // The first try has no suffix and the later ones end in -2, -3 and so on up to -1000, so
        // two bad saves within the same second get separate files.
        for (int n = 1; n <= 1000; ++n) {
            const auto target = folder / (n == 1 ? base : base + "-" + std::to_string(n));
            std::error_code ec;
            // symlink_status does not follow links, so a link with a missing target also counts as
            // a taken name.
            if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
            eng::storage::WriteFileAtomic(target, raw);
            report_.keptAside = target;
            report_.keptAsideReason = reason;
            UserDataManagerLog()->error("the player data could not be read ({}); kept aside at {}",
                                        reason, target.string());
            return;
        }
    } catch (const eng::storage::StorageError& e) {
        // Turned into a runtime_error that passes through LoadSave and Init. No model is in place
        // then, so a later Save fails in GetUserData before it touches the stored player data.
        throw std::runtime_error(std::string("the unreadable player data cannot be kept aside, "
                                             "so nothing is written: ") +
                                 e.what());
    }
    throw std::runtime_error("the unreadable player data cannot be kept aside: no free name");
}

// Puts the stored player in place. Absent text gives an empty player, readable text gives the
// saved one, and unreadable text is kept aside before a first-run player takes its place.
void UserDataManager::LoadSave(const std::optional<std::string>& raw) {
    if (!raw) {
        // A store without a save: a new player, without the first run's grants.
        userData_ = std::make_unique<UserData>();
        ++generation_;
        return;
    }
    std::string reason;
    try {
        // Checked before parsing, so an oversized text costs no parsing work. The length_error is
        // caught below and treated like any other unreadable save.
        if (raw->size() > kMaxSaveBytes) throw std::length_error("the save is too large");
        auto form = UserData::FormFromText(*raw);
        auto data = std::make_unique<UserData>(form);
        report_.loaded = true;
        // Read before the move below, after which data no longer points to the model.
        report_.repairs = data->GetRepairs();
        userData_ = std::move(data);
        ++generation_;
        return;
    } catch (const eng::codec::JsonError& e) {
        reason = e.what();
    } catch (const std::length_error& e) {
        reason = e.what();
    } catch (const std::invalid_argument& e) {
        reason = e.what();
    }
    // The order matters: MakeFirstRun saves over the same key, so the old text has to be on disk
    // elsewhere first.
    KeepAside(*raw, reason);
    MakeFirstRun();
}

// Builds a new player with the starting grants. It works on the model directly for the coins, so
// the coin stream stays quiet; Init pushes the balances and the level afterwards.
void UserDataManager::MakeFirstRun() {
    report_.firstRun = true;
    userData_ = std::make_unique<UserData>();
    ++generation_;
    // One save at the end: a crash in between leaves no half-made player behind.
    DeferredSave once(*this);
    const auto& db = Master();
    int added = 0;
    // Takes the first two monsters that can be added, in the order of the master table. Empty rows
    // and ids that AddMonster refuses do not count towards the two.
    for (const auto& [id, row] : db.MonstersById) {
        if (added == 2) break;
        if (!row) continue;
        if (AddMonster(id)) ++added;
    }
    // Teams of the starting monsters.
    userData_->GetUnitTeams().clear();
    // Runs after the monsters were added and the old teams cleared, so the teams are set up with
    // the starting monsters already owned.
    userData_->EnsureTeams();
    userData_->AddCoin(db.GetCommonInt(GameDefine::CommonValueKey::START_COIN, 3000));
    // Starts the automatic server save's waiting time now, so a brand-new player is not sent to
    // the server at once.
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::AUTO_SAVE);
    // Asks for the save explicitly, since the AddMonster calls request one only if a monster was
    // added. It is written when the scope object above is destroyed at the end of this method.
    saveDue_ = true;
}

// Completes open missions that the stored first-mission record lists as cleared. Init calls it for
// an existing player, not after a first run. It changes the model in memory without a save of its
// own.
void UserDataManager::ApplyFirstMissions() {
    auto& store = Store();
    if (!store.ContainsKey(kFirstMissionKey)) return;
    try {
        store.TryGet<FirstMissionRecord>(kFirstMissionKey, firstMissions_);
    } catch (const eng::codec::JsonError& e) {
        UserDataManagerLog()->error("the stored first missions cannot be read ({}); none applied",
                                    e.what());
        // Drops whatever the failed read may have left in the record, so nothing half-read is
        // applied here or seen later.
        firstMissions_ = {};
        return;
    }
    auto& u = *userData_;
    for (int id : firstMissions_.clear_id) {
        if (u.IsMissionCompleted(id)) continue;
        // Missions without a master row are passed over. A listed id that matches no open mission
        // has no effect.
        for (auto& m : u.GetOpenMissions())
            if (m.GetMaster() && m.GetMaster()->MissionId == id) m.Complete();
    }
}

// Starts from a clean state and can be run again: it forgets the old model, report and pending
// gift marks and forces a fresh read of the store. It ends with a model in place, unless an
// exception passes out of it.
void UserDataManager::Init() {
    storeLoaded_ = false;
    pendingGiftMarks_.clear();
    report_ = LoadReport{};
    firstMissions_ = {};
    userData_.reset();
    bool storeExists = false;
    bool corruptStore = false;
    try {
        if (!store_) store_ = std::make_unique<SaveDictionary>(kStoreName);
        // Asked before loading, because a missing file and a file without player data are treated
        // differently: the first leads to MakeFirstRun with its grants, the second to an empty
        // player in LoadSave.
        storeExists = store_->Exists();
        Store();
    } catch (const eng::storage::CorruptStoreError& e) {
        // The store kit has moved the unreadable file aside already; go on without it.
        storeLoaded_ = true;
        // From here on the run is treated as if no store existed, and the flag set above keeps
        // Store() from loading the file again.
        corruptStore = true;
        report_.keptAside = e.keptAside();
        report_.keptAsideReason = "the key store could not be read";
        UserDataManagerLog()->error("the key store '{}' could not be read; kept aside at {}",
                                    kStoreName, e.keptAside().string());
    }
    auto& store = *store_;

    std::string name;
    bool haveLanguage = false;
    if (storeExists && !corruptStore) {
        try {
            haveLanguage = store.TryGet<std::string>(kLanguageKey, name);
        } catch (const eng::codec::JsonError&) {
            UserDataManagerLog()->error(
                "the stored language is not a text; using the device language");
        }
    }
    // A stored text that names no language gives Eng, while a missing or non-text value gives the
    // device language.
    if (haveLanguage) {
        auto parsed = GameDefine::TryParseEnum<GameDefine::Language>(name);
        if (!parsed)
            UserDataManagerLog()->error("stored language '{}' is not a language; using Eng", name);
        language_ = parsed.value_or(GameDefine::Language::Eng);
    } else {
        language_ = FromDeviceLanguage();
    }

    if (!storeExists || corruptStore) {
        MakeFirstRun();
    } else {
        // Only put into the store in memory here; the next successful save writes it to the file.
        if (!haveLanguage) store.Set(kLanguageKey, GameDefine::EnumName(language_));
        LoadSave(store.GetRaw(kPlayerDataKey));
        // LoadSave may itself have fallen back to a first run, and the stored first missions are
        // not applied to such a new player.
        if (!report_.firstRun) ApplyFirstMissions();
    }
    // From here the model is final, so the streams and derived values are set once from it. The
    // frame rate comes last because it reads the battery mode from the loaded store.
    PushAll();
    RecomputeLevel();
    ApplyFrameRate();
}

// Refreshes the current values of the coin and gem streams and the total upgrade level without
// sending the change events that PushCoin and PushGem send. Without a model it does nothing.
void UserDataManager::PushAll() {
    if (!userData_) return;
    coin_.SetValue(userData_->GetCoin());
    gem_.SetValue(userData_->GetGem());
    RecomputeTotalUpgradeLevel();
}

// Updates the held value before sending the event, so a listener that reads the held value during
// the event sees the new balance.
void UserDataManager::PushCoin() {
    coin_.SetValue(userData_->GetCoin());
    coinChanged_.OnNext(userData_->GetCoin());
}

void UserDataManager::PushGem() {
    gem_.SetValue(userData_->GetGem());
    gemChanged_.OnNext(userData_->GetGem());
}

void UserDataManager::PushRuby() {
    rubyChanged_.OnNext(userData_->GetRuby());
}

// Saves if something changed and hands the same flag back. The answer therefore says whether the
// model changed, not whether the save reached the disk.
bool UserDataManager::Saved(bool changed) {
    if (changed) Save();
    return changed;
}

// Badges live in the device preferences, not in the player's save, so they are raised without
// waiting for Save.
void UserDataManager::RaiseBadge(const char* flag) {
    if (!GameContext::Prefs().SetInt(flag, 1))
        UserDataManagerLog()->warn("the badge {} is held for this run only", flag);
}

// The gate for code that needs the model: before Init has put one in place it throws instead of
// handing out a null reference.
UserData& UserDataManager::GetUserData() {
    if (!userData_)
        throw std::logic_error("the player data is not loaded yet (UserDataManager::Init)");
    return *userData_;
}

const UserData& UserDataManager::GetUserData() const {
    if (!userData_)
        throw std::logic_error("the player data is not loaded yet (UserDataManager::Init)");
    return *userData_;
}

// Swaps the model and nothing else: no stream, level or save follows. References and pointers into
// the former model end here. The raised generation tells a pending server save that its model is
// gone.
void UserDataManager::SetUserData(std::unique_ptr<UserData> data) {
    if (!data) throw std::invalid_argument("no player data to put in place");
    userData_ = std::move(data);
    ++generation_;
}

// The full version of SetUserData: it also refreshes the balances and derived levels and then
// saves the new model.
void UserDataManager::ReplaceUserData(std::unique_ptr<UserData> data) {
    SetUserData(std::move(data));
    PushAll();
    RecomputeLevel();
    Save();
}

// Changes the language for this run even if it cannot be written. The text cache is cleared and
// the chat channel reset after language_ has its new value, so both start over under the new
// language.
void UserDataManager::SetLanguage(GameDefine::Language language) {
    auto& store = Store();
    store.Set(kLanguageKey, GameDefine::EnumName(language));
    language_ = language;
    try {
        store.Save();
    } catch (const std::exception& e) {
        // The language holds for this run; the next successful save stores it.
        UserDataManagerLog()->error("cannot store the language: {}", e.what());
    }
    GameContext::LocalizeManager().ClearCache();
    GameContext::ChatChannel().ResetChannel();
}

// Unlike the other getters this one works before Init and gives an empty name then.
std::string UserDataManager::GetNick() const {
    return userData_ ? userData_->GetNick() : std::string();
}

const UnitSlotList* UserDataManager::GetUnitSlotList() const {
    return GetUserData().GetUnitSlotList();
}
int UserDataManager::GetExp() const {
    return GetUserData().GetExp();
}
int UserDataManager::GetCurrentMap() const {
    return GetUserData().GetCurrentMap();
}
int UserDataManager::GetCurrentTeam() const {
    return GetUserData().GetCurrentTeam();
}

// A saved stage above 1 wins. Otherwise an older value under its own key in the store is used if
// there is one: saved 1 with a stored 37 gives 37, saved 12 gives 12 whatever the store holds.
int UserDataManager::GetLastStage() const {
    const int saved = GetUserData().GetLastStage();
    if (saved > 1 || !store_) return saved;
    int older = 0;
    try {
        if (store_->TryGet<int>(kCurrentStageKey, older)) return older;
    } catch (const eng::codec::JsonError&) {
        UserDataManagerLog()->error("the stored current_stage is not a number; ignored");
    }
    return saved;
}

// Writes the whole model to the store. False means that nothing was confirmed on disk, either
// because the save failed or because an open DeferredSave has put it off.
bool UserDataManager::Save() {
    if (deferDepth_ > 0) {
        saveDue_ = true;
        return false;
    }
    // Cleared before the attempt, so a failed save is not repeated by itself; the next change that
    // saves tries again with the whole model.
    saveDue_ = false;
    // Any failure is an answer, never an exception: the model stays and the next save writes
    // it.
    try {
        auto& store = Store();
        // The text is complete before the store is touched. If the form cannot be written, the
        // store keeps its former player text.
        const std::string text = UserData::FormToText(GetUserData().GetDto());
        store.SetRaw(kPlayerDataKey, text);
        store.Save();
        UserDataManagerLog()->info("saved the player's data, {} bytes", text.size());
        // Runs only after the store was written, so a failed or deferred save leaves the gift
        // marks waiting for a later one.
        WritePendingGiftMarks();
        return true;
    } catch (const std::exception& e) {
        UserDataManagerLog()->error("the player data was not saved: {}", e.what());
    }
    return false;
}

// Scopes can be nested: the depth counts them, and while it is above zero Save merely notes that a
// save is due.
UserDataManager::DeferredSave::DeferredSave(UserDataManager& manager) : manager_(manager) {
    ++manager_.deferDepth_;
}

// The outermost scope does the one save, and only if something asked for it. Save answers standard
// exceptions with false, so such a failure does not escape from this destructor.
UserDataManager::DeferredSave::~DeferredSave() {
    if (--manager_.deferDepth_ == 0 && manager_.saveDue_) manager_.Save();
}

// --- device settings -------------------------------------------------------------------

void UserDataManager::SetBatteryMode(bool on) {
    auto& store = Store();
    store.Set(kBatteryModeKey, on ? 1 : 0);
    try {
        store.Save();
    } catch (const std::exception& e) {
        UserDataManagerLog()->error("cannot store the battery mode: {}", e.what());
    }
    // IsBatteryMode reads the value from the store in memory, so the new frame rate applies even
    // when the write above failed.
    ApplyFrameRate();
}

// A missing store, a missing value or a value that is not a number counts as battery mode off.
bool UserDataManager::IsBatteryMode() const {
    if (!store_) return false;
    int value = 0;
    try {
        return store_->TryGet<int>(kBatteryModeKey, value) && value == 1;
    } catch (const eng::codec::JsonError&) {
        return false;
    }
}

// The rates come from the master data, with 30 and 60 frames per second as fallbacks. Without a
// runtime there is nothing to set.
void UserDataManager::ApplyFrameRate() {
    auto* runtime = eng::Runtime::Current();
    if (!runtime) return;
    const int fps = IsBatteryMode()
                        ? MasterInt(GameDefine::CommonValueKey::BATTERY_SAVE_FRAME, 30)
                        : MasterInt(GameDefine::CommonValueKey::DEFAULT_TARGET_FRAME, 60);
    runtime->application().SetTargetFrameRate(fps);
}

// Mute is held as a volume of zero, so unmuting gives full volume and not the level from before.
void UserDataManager::SetBgmMuted(bool muted) {
    GameContext::SoundSettings().volume().SetVolumeBgm(muted ? 0.0f : 1.0f);
}
void UserDataManager::SetEffectMuted(bool muted) {
    GameContext::SoundSettings().volume().SetVolumeEffect(muted ? 0.0f : 1.0f);
}
// Written as "not above zero" so that a negative or not-a-number volume also counts as muted.
bool UserDataManager::IsBgmMuted() const {
    return !(GameContext::SoundSettings().volume().VolumeBgm() > 0.0f);
}
bool UserDataManager::IsEffectMuted() const {
    return !(GameContext::SoundSettings().volume().VolumeEffect() > 0.0f);
}

// --- derived values --------------------------------------------------------------------

void UserDataManager::RecomputeTotalUpgradeLevel() {
    if (!userData_) return;
    // The cap limits the published sum, not the single levels: a sum of 10450 with a cap of 10000
    // gives 10000.
    const int cap = MasterInt(GameDefine::CommonValueKey::MAX_TOTAL_UPGRADE_LEVEL, 10000);
    // Summed in 64 bits, so many large levels cannot overflow before the clamp brings the sum back
    // into int range.
    std::int64_t total = 0;
    for (const auto& m : userData_->GetMonsterEntries())
        if (m) total += m->GetTotalLevel();
    // The upper bound is kept at zero or more because std::clamp needs its low bound not to exceed
    // its high one.
    totalLevel_.SetValue(static_cast<int>(std::clamp<std::int64_t>(total, 0, std::max(cap, 0))));
}

namespace {

// The player-level curve of the master data; none without level rows (level 1 then).
std::optional<LevelCurve> PlayerLevelCurve() {
    if (!Master().IsLoaded()) return std::nullopt;
    std::vector<LevelPoint> points;
    for (const auto& row : Master().GetUserLevelList()) points.push_back({row.Level, row.Exp});
    if (points.empty()) return std::nullopt;
    return LevelCurve(std::move(points));
}

// Without a curve the player is level 1 with no progress, whatever the experience.
std::pair<int, float> EvaluateLevel(const std::optional<LevelCurve>& curve, std::int64_t exp) {
    return curve ? curve->Evaluate(exp) : std::pair<int, float>{1, 0.0f};
}

// nearbyint follows the current rounding mode; in the default one halves go to the even number. A
// factor of 0.5 gives 2 for a total of 5 (2.5) and 4 for a total of 7 (3.5).
int RoundBonus(float factor, int total) {
    return static_cast<int>(std::nearbyint(factor * static_cast<float>(total)));
}

}  // namespace

// Sets the level and progress from the experience without refilling stamina. The refill belongs to
// AddExp, so loading or replacing a player grants none.
void UserDataManager::RecomputeLevel() {
    if (!userData_) return;
    const auto [level, progress] = EvaluateLevel(PlayerLevelCurve(), userData_->GetExp());
    level_ = level;
    progress_ = progress;
}

int UserDataManager::GetUpgradeAttackBonus() const {
    return RoundBonus(
        Master().GetCommonFloat(GameDefine::CommonValueKey::UPGRADE_LEVEL_ATK_BONUS_FACTOR, 1.0f),
        GetTotalUpgradeLevel());
}

int UserDataManager::GetUpgradeHpBonus() const {
    return RoundBonus(
        Master().GetCommonFloat(GameDefine::CommonValueKey::UPGRADE_LEVEL_HP_BONUS_FACTOR, 2.0f),
        GetTotalUpgradeLevel());
}

// --- currencies ------------------------------------------------------------------------

std::int64_t UserDataManager::GetCoin() const {
    return GetUserData().GetCoin();
}
int UserDataManager::GetGem() const {
    return GetUserData().GetGem();
}
int UserDataManager::GetRuby() const {
    return GetUserData().GetRuby();
}
int UserDataManager::GetDiamond() const {
    return GetUserData().GetDiamond();
}
int UserDataManager::GetMedal() const {
    return GetUserData().GetMedal();
}
int UserDataManager::GetStone() const {
    return GetUserData().GetStone();
}
int UserDataManager::GetSoulTicket() const {
    return GetUserData().GetSoulTicket();
}

// The pattern for coins, gems and rubies: a change the model refuses gives false with no event and
// no save. An accepted one is announced first and saved after.
bool UserDataManager::AddCoin(std::int64_t amount) {
    if (!GetUserData().AddCoin(amount)) return false;
    PushCoin();
    return Saved(true);
}
bool UserDataManager::SpendCoin(std::int64_t amount) {
    if (!GetUserData().SpendCoin(amount)) return false;
    PushCoin();
    return Saved(true);
}
bool UserDataManager::AddGem(int amount) {
    if (!GetUserData().AddGem(amount)) return false;
    PushGem();
    return Saved(true);
}
bool UserDataManager::SpendGem(int amount) {
    if (!GetUserData().SpendGem(amount)) return false;
    PushGem();
    return Saved(true);
}
bool UserDataManager::AddRuby(int amount) {
    if (!GetUserData().AddRuby(amount)) return false;
    PushRuby();
    return Saved(true);
}
bool UserDataManager::SpendRuby(int amount) {
    if (!GetUserData().SpendRuby(amount)) return false;
    PushRuby();
    return Saved(true);
}
// Diamonds, medals, stones and soul tickets have no stream here, so a change is just saved and
// listeners are not told.
bool UserDataManager::AddDiamond(int amount) {
    return Saved(GetUserData().AddDiamond(amount));
}
bool UserDataManager::SpendDiamond(int amount) {
    return Saved(GetUserData().SpendDiamond(amount));
}
bool UserDataManager::AddMedal(int amount) {
    return Saved(GetUserData().AddMedal(amount));
}
bool UserDataManager::SpendMedal(int amount) {
    return Saved(GetUserData().SpendMedal(amount));
}
bool UserDataManager::AddStone(int amount) {
    return Saved(GetUserData().AddStone(amount));
}
bool UserDataManager::SpendStone(int amount) {
    return Saved(GetUserData().SpendStone(amount));
}
bool UserDataManager::AddSoulTicket(int amount) {
    return Saved(GetUserData().AddSoulTicket(amount));
}
bool UserDataManager::SpendSoulTicket(int amount) {
    return Saved(GetUserData().SpendSoulTicket(amount));
}

// Compares in 64 bits, so a price beyond int range is simply too high for an int balance. A
// negative price is refused, since spending it could add to the balance.
bool UserDataManager::CanAfford(GameDefine::PayType kind, std::int64_t price) const {
    using GameDefine::PayType;
    if (price < 0) return false;
    const auto& u = GetUserData();
    switch (kind) {
        case PayType::COIN:
            return u.GetCoin() >= price;
        case PayType::GEM:
            return u.GetGem() >= price;
        case PayType::RUBY:
            return u.GetRuby() >= price;
        case PayType::DIAMOND:
            return u.GetDiamond() >= price;
        case PayType::MEDAL:
            return u.GetMedal() >= price;
        case PayType::STONE:
            return u.GetStone() >= price;
        case PayType::SOUL_TICKET:
            return u.GetSoulTicket() >= price;
        // These two are not paid from a balance, so there is nothing to compare.
        case PayType::PURCHASE:
        case PayType::ADS:
            return true;
    }
    return false;
}

// Checks the balance, spends, and plays the cash sound if asked. The spending methods announce and
// save the change themselves.
bool UserDataManager::TrySpend(GameDefine::PayType kind, std::int64_t price, bool playSound) {
    using GameDefine::PayType;
    if (!CanAfford(kind, price)) return false;
    // Affordable, so an int balance covers the price and it fits an int.
    const int small = static_cast<int>(std::min<std::int64_t>(price, INT32_MAX));
    switch (kind) {
        case PayType::COIN:
            SpendCoin(price);
            break;
        case PayType::GEM:
            SpendGem(small);
            break;
        case PayType::RUBY:
            SpendRuby(small);
            break;
        case PayType::DIAMOND:
            SpendDiamond(small);
            break;
        case PayType::MEDAL:
            SpendMedal(small);
            break;
        case PayType::STONE:
            SpendStone(small);
            break;
        case PayType::SOUL_TICKET:
            SpendSoulTicket(small);
            break;
        // An advertisement costs no currency, so it succeeds at once, without the cash sound.
        case PayType::ADS:
            return true;
        // PURCHASE ends here: CanAfford accepts it, but no balance can be charged for it, so the
        // answer is false.
        default:
            return false;
    }
    if (playSound) GameContext::SoundPlayer().PlaySound(Core::SoundEffectId::se_cash_regist_1);
    return true;
}

namespace {

// Translates an item kind into the currency it stands for. Items that are not currencies give
// nothing, which makes the CanAfford and TrySpend overloads below answer false.
std::optional<GameDefine::PayType> PayTypeOf(GameDefine::ItemKind kind) {
    using GameDefine::ItemKind;
    using GameDefine::PayType;
    switch (kind) {
        case ItemKind::COIN:
            return PayType::COIN;
        case ItemKind::GEM:
            return PayType::GEM;
        case ItemKind::RUBY:
            return PayType::RUBY;
        case ItemKind::DIAMOND:
            return PayType::DIAMOND;
        case ItemKind::MEDAL:
            return PayType::MEDAL;
        case ItemKind::STONE:
            return PayType::STONE;
        case ItemKind::SOUL_TICKET:
            return PayType::SOUL_TICKET;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool UserDataManager::CanAfford(GameDefine::ItemKind kind, std::int64_t price) const {
    const auto pay = PayTypeOf(kind);
    return pay && CanAfford(*pay, price);
}

bool UserDataManager::TrySpend(GameDefine::ItemKind kind, std::int64_t price, bool playSound) {
    const auto pay = PayTypeOf(kind);
    return pay && TrySpend(*pay, price, playSound);
}

// --- experience ------------------------------------------------------------------------

bool UserDataManager::AddExp(int amount) {
    auto& u = GetUserData();
    // The result says whether the level changed, not whether experience was added: a gain within
    // the same level is saved and still gives false.
    const int before = level_;
    const auto curve = PlayerLevelCurve();
    if (!u.AddExp(amount)) return false;
    const auto [level, progress] = EvaluateLevel(curve, u.GetExp());
    level_ = level;
    progress_ = progress;
    const bool changed = level_ != before;
    // Comes after level_ is set, because GetStaminaCounter takes the maximum from the row of the
    // current level and the refill should reach the new one.
    if (changed) GetStaminaCounter().Refill();
    Save();
    return changed;
}

// --- inventory -------------------------------------------------------------------------

InventoryItem* UserDataManager::AddInventoryItem(GameDefine::ItemKind kind, int id, int count) {
    InventoryItem* item = GetUserData().AddInventoryItem(kind, id, count);
    if (!item) return nullptr;
    // Saved before the event goes out, so listeners hear of the item once the save has been tried.
    Save();
    RaiseBadge(kind == GameDefine::ItemKind::PLAYER_EQUIP ? kPlayerEquipNew : kInventoryNew);
    itemChanged_.OnNext(*item);
    return item;
}

bool UserDataManager::UseInventoryItem(GameDefine::ItemKind kind, int id) {
    return Saved(GetUserData().UseInventoryItem(kind, id));
}

bool UserDataManager::UseInventoryItemRecord(const InventoryItem& item) {
    return UseInventoryItem(item.GetKind(), item.GetId());
}

// Saves without looking at the result, so a null answer from the model is passed on after a save
// as well.
InventoryItem* UserDataManager::SetInventoryItemCount(const InventoryItem& item) {
    InventoryItem* owned = GetUserData().SetInventoryItemCount(item);
    Save();
    return owned;
}

// --- monsters and heroes ---------------------------------------------------------------

std::shared_ptr<MonsterSaveEntry> UserDataManager::AddMonster(const std::string& masterId) {
    // Null means the monster is already owned or unknown to the master data; in both cases there
    // is no badge, save or analytics event. MakeFirstRun relies on this to count real additions.
    auto& u = GetUserData();
    if (u.FindMonster(masterId)) return nullptr;
    if (!Master().MonstersById.Contains(masterId)) {
        UserDataManagerLog()->error("monster {} is not in the master data; not added", masterId);
        return nullptr;
    }
    RaiseBadge(kMonsterNew);
    auto entry = u.AddMonsterEntry(masterId);
    Save();
    // Reported after the save, and only if the new entry has an owned monster to describe.
    if (entry->GetOwnedMonster()) AnalyticsLogger::OnNewMonster(*entry->GetOwnedMonster());
    return entry;
}

std::shared_ptr<MonsterSaveEntry> UserDataManager::UpdateMonster(const MonsterSaveEntry& entry) {
    auto& u = GetUserData();
    auto saved = u.UpdateMonster(entry);
    if (!saved) return nullptr;
    // The total after the change; the battle's player side follows the stream.
    RecomputeTotalUpgradeLevel();
    Save();
    return saved;
}

std::shared_ptr<MonsterSaveEntry> UserDataManager::AddMonsterExtraLevel(int monsterIndex) {
    auto& u = GetUserData();
    for (const auto& m : u.GetMonsterEntries()) {
        // Entries without an owned monster are skipped even when the index matches. The first
        // owned match gets the level and ends the search.
        if (m->GetMonsterIndex() != monsterIndex || !m->GetOwnedMonster()) continue;
        m->AddExtraLevel();
        // The total has to follow the raised level, or the attack and health bonuses built on it
        // would stay at the old value.
        RecomputeTotalUpgradeLevel();
        Save();
        return m;
    }
    return nullptr;
}

UserDeck& UserDataManager::AddDeck(const MonsterSaveEntry& monster, bool isDis) {
    UserDeck& deck = GetUserData().AddDeck(monster, isDis);
    Save();
    return deck;
}

void UserDataManager::RemoveDeck(const UserDeck& deck) {
    GetUserData().RemoveDeck(deck);
    Save();
}

// --- upgrades and skills ---------------------------------------------------------------

ItemAmount UserDataManager::LevelUpUpgrade(GameDefine::PlayerUpgradeKind kind) {
    const ItemAmount record = GetUserData().LevelUpUpgrade(kind);
    upgradeChanged_.OnNext(record);
    Save();
    return record;
}

// Compares the player's level with a threshold from the master data; the number given here applies
// when there is none. With the fallback of 5, level 4 is locked and level 5 unlocked.
bool UserDataManager::IsSkillUnlocked(GameDefine::PlayerSkillKind kind) const {
    using GameDefine::CommonValueKey;
    using GameDefine::PlayerSkillKind;
    switch (kind) {
        case PlayerSkillKind::FROZEN:
            return level_ >= MasterInt(CommonValueKey::UNLOCK_SKILL_FROZEN, 5);
        case PlayerSkillKind::RECOVERY_HEAL:
            return level_ >= MasterInt(CommonValueKey::UNLOCK_SKILL_RECOVERY_HP, 30);
        case PlayerSkillKind::TORNADO:
            return level_ >= MasterInt(CommonValueKey::UNLOCK_SKILL_TORNADO, 50);
        case PlayerSkillKind::ALL_SUMMON:
        case PlayerSkillKind::HERO_SUMMON:
            return true;
    }
    return true;
}

// An upgrade that improves a skill opens together with that skill. Other upgrades are open from
// the start.
bool UserDataManager::IsUpgradeUnlocked(GameDefine::PlayerUpgradeKind kind) const {
    using GameDefine::PlayerSkillKind;
    using K = GameDefine::PlayerUpgradeKind;
    switch (kind) {
        case K::FROZEN_TIME:
        case K::FROZEN_CT:
            return IsSkillUnlocked(PlayerSkillKind::FROZEN);
        case K::RECOVERY_HP:
        case K::RECOVERY_HP_CT:
            return IsSkillUnlocked(PlayerSkillKind::RECOVERY_HEAL);
        case K::TORNADO:
        case K::TORNADO_CT:
            return IsSkillUnlocked(PlayerSkillKind::TORNADO);
        default:
            return true;
    }
}

bool UserDataManager::AddTimeItem(GameDefine::TimeItemKind kind, int amount) {
    if (!GetUserData().AddTimeItem(kind, amount)) return false;
    Save();
    timeItemChanged_.OnNext(kind);
    return true;
}

// --- play tickets ----------------------------------------------------------------------

RechargeCounter& UserDataManager::GetStaminaCounter() {
    auto& u = GetUserData();
    // The level's row is read once per level: the hub's ticket line asks every second.
    if (!Master().IsLoaded()) {
        // An impossible level, so the row is read again as soon as the master data is loaded, even
        // if the player's level stayed the same.
        staminaRowLevel_ = -1;
        staminaRowMax_ = 0;
    } else if (staminaRowLevel_ != level_) {
        const auto row = Master().GetUserLevel(level_);
        staminaRowMax_ = row ? row->MaxStamina : 0;
        staminaRowLevel_ = level_;
    }
    // The level's row plus the upgrade, whose fraction is cut off: a row of 20 and an upgrade
    // value of 3.7 give 23.
    const int bonus =
        staminaRowMax_ +
        static_cast<int>(u.GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind::MAX_HEART_UP));
    RechargeCounter& counter = u.GetOrAddTicket(kStaminaKey, bonus);
    // GetOrAddTicket may return a counter made earlier, so the bonus is set on each call to follow
    // new levels and upgrades.
    counter.SetBonus(bonus);
    return counter;
}

int UserDataManager::GetStamina() {
    return GetStaminaCounter().GetCurrent();
}

// Uses stamina and, once little is left, schedules the notice for when it is full again. A refused
// use changes nothing and gives false.
bool UserDataManager::UseStamina(int amount) {
    RechargeCounter& counter = GetStaminaCounter();
    if (!counter.Use(amount)) return false;
    const float rate =
        Master().GetCommonFloat(GameDefine::CommonValueKey::STAMINA_NOTIFICATION_RATE, 0.5f);
    const int max = counter.GetMax();
    // The check on max avoids a division by zero. With a rate of 0.5 and a maximum of 20, 9 left
    // (0.45) schedules the notice and 10 left (0.5) does not.
    if (max > 0 && rate > static_cast<float>(counter.GetCurrent()) / static_cast<float>(max)) {
        ILocalNotifier& notifier = notifier_ ? *notifier_ : GameContext::LocalNotifier();
        const auto& texts = GameContext::LocalizeManager();
        // Clears what was scheduled before, so repeated use leaves one notice with the latest time
        // instead of one for each use.
        notifier.CancelAll();
        notifier.Schedule(texts.GetSystemText(GameDefine::TextKey::NOTIFICATION_TITLE),
                          texts.GetSystemText(GameDefine::TextKey::NOTIFICATION_DESC),
                          counter.GetSecondsToFull());
    }
    Save();
    return true;
}

bool UserDataManager::TryUseCharges(const std::string& key, int amount) {
    return Saved(GetUserData().TryUseCharges(key, amount));
}

void UserDataManager::RefillCharges(const std::string& key) {
    GetUserData().RefillCharges(key);
    Save();
}

// --- map and stage progress ------------------------------------------------------------

void UserDataManager::UpdateLastStage(int map, int stage) {
    // Progress moves forward only, by map first and then by stage. With 3-12 as the last stage,
    // 2-40 and 3-12 are ignored while 3-13 and 4-1 are taken. There is no save here; the caller
    // has to bring one.
    auto& u = GetUserData();
    if (map < u.GetLastMap()) return;
    if (map == u.GetLastMap() && stage <= u.GetLastStage()) return;
    u.SetLastStage(map, stage);
}

// Clearing the last map or a later one opens the next: with last map 3, clearing map 3 sets
// progress to 4-1 and moves the player to map 4.
bool UserDataManager::UnlockNextMap(int map) {
    auto& u = GetUserData();
    if (map < u.GetLastMap()) {
        // Nothing is unlocked, but the save still stores progress that UpdateLastStage may have
        // changed in memory.
        Save();
        return false;
    }
    u.SetLastStage(map + 1, 1);
    u.SetCurrentMap(map + 1);
    Save();
    return true;
}

// Saves whether or not the record was raised, so other changes waiting in memory are stored too.
// UpdateLastDefense does the same.
bool UserDataManager::UpdateLastBoss(int stage) {
    const bool raised = GetUserData().UpdateLastBoss(stage);
    Save();
    return raised;
}

bool UserDataManager::UpdateLastDefense(int stage) {
    const bool raised = GetUserData().UpdateLastDefense(stage);
    Save();
    return raised;
}

void UserDataManager::SetCurrentMap(int map) {
    GetUserData().SetCurrentMap(map);
    Save();
}

// Changes memory only, unlike SetCurrentMap; the choice is stored with the next save.
void UserDataManager::SetCurrentTeam(int team) {
    GetUserData().SetCurrentTeam(team);
}

// --- play counters ---------------------------------------------------------------------

void UserDataManager::CountMonsterKill() {
    // Kills and play time are counted in memory without a save, which keeps frequent counting off
    // the disk. A later save stores them.
    GetUserData().CountMonsterKill();
}

void UserDataManager::AddPlayTime() {
    GetUserData().AddPlayTime();
}

// Shared end of the clear and play counters. When the model reports the mission reached, it raises
// the badge and sends the mission's current count; otherwise it does nothing. It does not save.
bool UserDataManager::AfterMissionCount(bool reached, GameDefine::MissionCounterKind kind) {
    if (!reached) return false;
    RaiseBadge(kMissionNew);
    if (const auto* m = GetUserData().GetRepeatMission(kind))
        missionChanged_.OnNext(m->GetCurrent());
    return true;
}

bool UserDataManager::CountStageClear() {
    return AfterMissionCount(GetUserData().CountStageClear(),
                             GameDefine::MissionCounterKind::STAGE_COUNT);
}
bool UserDataManager::CountBossClear() {
    return AfterMissionCount(GetUserData().CountBossClear(),
                             GameDefine::MissionCounterKind::BOSS_COUNT);
}
bool UserDataManager::CountDefenceClear() {
    return AfterMissionCount(GetUserData().CountDefenceClear(),
                             GameDefine::MissionCounterKind::DEFENCE_COUNT);
}
bool UserDataManager::CountPvpPlay() {
    return AfterMissionCount(GetUserData().CountPvpPlay(),
                             GameDefine::MissionCounterKind::PVP_COUNT);
}

// The map and stage play no part here: the win counts towards the stage mission and the save then
// stores that count with the rest of the battle's changes.
void UserDataManager::RecordStageWin(int map, int stage) {
    (void)map;
    (void)stage;
    CountStageClear();
    Save();
}

void UserDataManager::RecordStageLose(int map, int stage) {
    (void)map;
    (void)stage;
    Save();
}

// Counts nothing; it stores what the battle has changed in memory so far.
void UserDataManager::RecordLose() {
    Save();
}

// --- missions --------------------------------------------------------------------------

bool UserDataManager::CompleteMission(int id) {
    // True only for the call that completes the mission, so a caller can tie a single reward to
    // it. The change stays in memory until the caller or a later change saves.
    auto& u = GetUserData();
    if (u.IsMissionCompleted(id)) return false;
    u.CompleteMission(id);
    return true;
}

void UserDataManager::SetRepeatMission(const MissionProgress& progress) {
    GetUserData().SetRepeatMission(progress);
    Save();
}

// --- shop and box logs -----------------------------------------------------------------

void UserDataManager::RecordSpecialShopPurchase(const SpecialShopItem& item) {
    // Purchases are logged only where the item has a limit or a positive added price. Other items
    // would fill the save with records for nothing.
    if (!item.IsLimited() && item.GetAddPrice() <= 0) return;
    GetUserData().RecordSpecialShopPurchase(item.GetPid());
    Save();
}

// Unlimited items answer 0 without a look at the log.
int UserDataManager::GetSpecialShopPurchaseCount(const SpecialShopItem& item) const {
    if (!item.IsLimited()) return 0;
    return GetUserData().GetSpecialShopPurchaseCount(item.GetPid());
}

// A limit of zero or less means the box is unlimited, and its purchases are not recorded. Soul
// boxes follow the same rule.
void UserDataManager::RecordRandomBoxPurchase(const AutoGenerated::DB::RandomBox& row) {
    if (row.LimitCount <= 0) return;
    GetUserData().RecordRandomBoxPurchase(row.pid);
    Save();
}

void UserDataManager::RecordSoulBoxPurchase(const AutoGenerated::DB::RandomBoxSoul& row) {
    if (row.LimitCount <= 0) return;
    GetUserData().RecordSoulBoxPurchase(row.pid);
    Save();
}

// Changes the count in memory and leaves the save to the caller; AddSoulBoxCount does the same.
bool UserDataManager::AddRandomBoxCount(int amount) {
    return GetUserData().AddRandomBoxCount(amount);
}

bool UserDataManager::AddSoulBoxCount(int amount) {
    return GetUserData().AddSoulBoxCount(amount);
}

int UserDataManager::GetRandomBoxPurchaseCount(const AutoGenerated::DB::RandomBox& row) const {
    return GetUserData().GetRandomBoxPurchaseCount(row.pid);
}

int UserDataManager::GetSoulBoxPurchaseCount(const AutoGenerated::DB::RandomBoxSoul& row) const {
    return GetUserData().GetSoulBoxPurchaseCount(row.pid);
}

// A record the model refuses gives false and no save, so true marks an order recorded by this
// call.
bool UserDataManager::AddPurchaseRecord(std::string productKey, std::string order) {
    if (!GetUserData().AddPurchaseRecord(std::move(productKey), std::move(order))) return false;
    Save();
    return true;
}

// --- other recorded facts --------------------------------------------------------------

void UserDataManager::SetTutorialIdDone(int id) {
    GetUserData().SetTutorialIdDone(id);
    Save();
}
void UserDataManager::SetTutorialDone(GameDefine::TutorialStepKind step) {
    SetTutorialIdDone(static_cast<int>(step));
}
bool UserDataManager::SetNick(std::string nick) {
    if (!GetUserData().SetNick(std::move(nick))) return false;
    Save();
    return true;
}
bool UserDataManager::SetUserCode(std::string code) {
    if (!GetUserData().SetUserCode(code)) return false;
    Save();
    return true;
}
void UserDataManager::SetBanState(int state) {
    GetUserData().SetBanState(state);
    Save();
}
bool UserDataManager::MarkGiftReceived(int uid) {
    const bool marked = GetUserData().MarkGiftReceived(uid);
    // Queued before the save on the next line, because a successful Save writes the queued marks
    // at its end. Queued later, the mark would wait for another save. Gifts below the first event
    // uid get no device mark.
    if (marked && uid >= UserData::kFirstEventGiftUid) pendingGiftMarks_.push_back(uid);
    return Saved(marked);
}
bool UserDataManager::MarkGiftReceived(const GiftInfo& gift) {
    // A weekly gift with a known week start is marked by the model through the gift itself, since
    // its uid alone does not tell the week. Other gifts go by uid.
    if (!gift.IsWeekly() || !gift.GetWeekStart()) return MarkGiftReceived(gift.GetUid());
    return Saved(GetUserData().MarkGiftReceived(gift));
}

// Called by Save after the store was written. It puts the event gift marks into the device
// preferences, apart from the player's save.
void UserDataManager::WritePendingGiftMarks() {
    // After the save: a mark never stands on the device for rewards the save lacks.
    for (const int uid : pendingGiftMarks_)
        if (!GameContext::Prefs().SetInt(UserData::EventGiftPreference(uid), 1))
            UserDataManagerLog()->error("the device mark of gift {} was not stored", uid);
    pendingGiftMarks_.clear();
}
void UserDataManager::AddLeagueId(int id) {
    GetUserData().AddLeagueId(id);
    Save();
}
void UserDataManager::StampPvpTime() {
    GetUserData().StampPvpTime();
    Save();
}
void UserDataManager::StampDungeonTime() {
    GetUserData().StampDungeonTime();
    Save();
}
void UserDataManager::ResetDungeon() {
    GetUserData().ResetDungeon();
    Save();
}
void UserDataManager::UseDungeonHeal() {
    GetUserData().UseDungeonHeal();
    Save();
}
void UserDataManager::AdvanceLoginBonus() {
    GetUserData().GetLoginBonus().Claim();
    Save();
}
// Saves even when the item could not be equipped; the answer tells which it was.
bool UserDataManager::EquipPlayerItem(int id) {
    const bool equipped = GetUserData().EquipPlayerItem(id);
    Save();
    return equipped;
}
void UserDataManager::UnequipPlayerItem(int id) {
    GetUserData().UnequipPlayerItem(id);
    Save();
}
void UserDataManager::SetSummonOrder(const std::vector<int>& ids) {
    GetUserData().SetSummonOrder(ids);
    Save();
}

// --- the server copy -------------------------------------------------------------------

void UserDataManager::SaveToServer(ServerSaveDone done) {
    // An empty callback is replaced, so the paths below can call it without a check.
    if (!done) done = [](ServerSaveResult) {};
    if (!GameUtil::IsOnline()) {
        done(ServerSaveResult::Offline);
        return;
    }
    auto& cloud = GameContext::CloudBackend();
    if (!cloud.IsSignedIn()) {
        done(ServerSaveResult::NotSignedIn);
        return;
    }
    // The copy carries the attempt's time; the model takes it only once the copy is in.
    const std::int64_t ticks = Util::ToTicks(Util::GameClock::UtcNow());
    // A copy of the form: the new save time goes into what is sent, while the live model keeps its
    // old one until the backend confirms.
    auto form = GetUserData().GetDto();
    form.save_ts = SaveLong{ticks};
    std::string text;
    try {
        text = UserData::FormToText(form);
    } catch (const std::exception& e) {
        UserDataManagerLog()->error("the server copy cannot be written: {}", e.what());
        done(ServerSaveResult::Failed);
        return;
    }
    // Shared by the time limit and the backend's callback, so the flag lives until both are done
    // with it, in whichever order they finish.
    auto pending = std::make_shared<PendingServerSave>();
    const std::uint64_t generation = generation_;
    // Started before the request, so the limit is already running whatever the backend does. If
    // the answer comes first, the routine wakes later, finds the flag set and ends quietly.
    eng::Routines::Start(
        ServerSaveTimeLimit(pending, static_cast<float>(serverSaveSeconds_), [done] {
            UserDataManagerLog()->error("the server copy got no answer");
            done(ServerSaveResult::TimedOut);
        }));
    // The callback keeps a plain this, so the manager has to outlive the request. An answer after
    // the time limit is dropped, and the model's save time stays unchanged even if the copy did
    // arrive.
    cloud.SaveUserInfoText(std::move(text),
                           [this, pending, ticks, generation, done](bool ok) {
                               if (pending->finished) return;  // the time limit answered already
                               pending->finished = true;
                               FinishServerSave(ticks, generation, ok, done);
                           });
}

// Ends a server save that was answered in time and reports it through done. A refusal leaves the
// model and the cooldowns alone, so the next automatic save is not pushed back.
void UserDataManager::FinishServerSave(std::int64_t ticks, std::uint64_t generation, bool ok,
                                       const ServerSaveDone& done) {
    if (!ok) {
        done(ServerSaveResult::Failed);
        return;
    }
    // A model put in place meanwhile is not the one that was sent.
    if (userData_ && generation == generation_) {
        userData_->SetSaveTicks(ticks);
        auto& cooldowns = GameContext::Cooldowns();
        // Both cooldowns count from the time stamped into the copy, not from the arrival of the
        // answer, so they agree with the model's save time.
        cooldowns.SetLastRun(GameDefine::CooldownKind::DATA_SAVE, Util::FromTicks(ticks));
        cooldowns.SetLastRun(GameDefine::CooldownKind::AUTO_SAVE, Util::FromTicks(ticks));
        Save();
    }
    done(ServerSaveResult::Done);
}

// The automatic variant: it reports Skipped while the switch is closed or the waiting time has not
// passed. Without switches from the backend, automatic saving counts as open.
void UserDataManager::SaveToServerIfDue(ServerSaveDone done) {
    if (!done) done = [](ServerSaveResult) {};
    const auto switches = GameContext::CloudBackend().GetSwitches();
    const bool closed = switches && switches->IsAutoSaveClosed();
    if (closed || !GameContext::Cooldowns().IsReady(GameDefine::CooldownKind::AUTO_SAVE)) {
        done(ServerSaveResult::Skipped);
        return;
    }
    SaveToServer(std::move(done));
}

// Reads the copy into a separate model first and swaps it in only when that worked, so a missing
// or unreadable copy leaves the current player untouched.
UserDataManager::ApplyResult UserDataManager::ApplyServerData(
    const std::optional<std::string>& formText, bool resetFirstMissions) {
    if (!formText) return ApplyResult::NoCopy;
    std::unique_ptr<UserData> data;
    try {
        if (formText->size() > kMaxSaveBytes) throw std::length_error("the copy is too large");
        data = std::make_unique<UserData>(UserData::FormFromText(*formText));
    } catch (const std::exception& e) {
        UserDataManagerLog()->error("the server copy cannot be read ({}); nothing changed",
                                    e.what());
        return ApplyResult::Unreadable;
    }
    ApplyServerModel(std::move(data), resetFirstMissions);
    return ApplyResult::Applied;
}

// Same path as ApplyServerData for a copy that is already parsed JSON, where a JSON null means
// there is no copy.
UserDataManager::ApplyResult UserDataManager::ApplyServerDataForm(const nlohmann::json& form,
                                                                  bool resetFirstMissions) {
    if (form.is_null()) return ApplyResult::NoCopy;
    std::unique_ptr<UserData> data;
    try {
        data = std::make_unique<UserData>(UserData::FormFromJson(form));
    } catch (const std::exception& e) {
        UserDataManagerLog()->error("the server copy cannot be read ({}); nothing changed",
                                    e.what());
        return ApplyResult::Unreadable;
    }
    ApplyServerModel(std::move(data), resetFirstMissions);
    return ApplyResult::Applied;
}

void UserDataManager::ApplyServerModel(std::unique_ptr<UserData> data, bool resetFirstMissions) {
    GameContext::Prefs().SetInt(kTileSpawnerCount, 5);
    // Has to come before the login bonus cooldown is set, which is read from the new player's last
    // claim time.
    SetUserData(std::move(data));
    auto& cooldowns = GameContext::Cooldowns();
    cooldowns.Stamp(GameDefine::CooldownKind::PVP_REFRESH);
    cooldowns.SetLastRun(GameDefine::CooldownKind::LOGIN_BONUS,
                         userData_->GetLoginBonus().GetLastClaimTime());
    // The player now matches the server, so the waiting time of the automatic save starts again
    // instead of sending the same data straight back.
    cooldowns.Stamp(GameDefine::CooldownKind::AUTO_SAVE);
    cooldowns.StampDataSync();
    PushAll();
    GameContext::PvpRanking().Reset();
    // Placed in the store before the Save below, so the emptied record and the new player go to
    // disk in one write.
    if (resetFirstMissions) Store().Set(kFirstMissionKey, FirstMissionRecord{});
    RecomputeLevel();
    Save();
}

}  // namespace Brevik
