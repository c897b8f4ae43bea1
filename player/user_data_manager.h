#pragma once
// UserDataManager: the single owner of the current UserData and of the player's language.
// The constructor touches no file; Init() loads the save "player_data" of the key store
// "etc" and the language (key "system_language", the value name; on a first start from the
// device language: Japanese and Korean are kept, everything else is English).
// - A save that cannot be read (or a store that cannot) is never lost: before anything is
//   written its stored text is copied byte for byte beside the store (kept aside, unique
//   name, never overwritten), the reason is logged without the content and reported, and
//   the run goes on as a first run. When that copy cannot be written Init throws
//   std::runtime_error and writes nothing.
// - No store at all is the first run (two starting monsters, teams, START_COIN), saved
//   once, at its end; a store without "player_data" gives a new player without grants.
// - Save() answers whether it wrote; a failure is logged, the model stays and the next
//   save writes it. A DeferredSave scope holds saves back and saves once at its end.
// - Every add, spend and change goes through here: it pushes its change stream, raises
//   its new-item badge (stored preferences "MONSTER_NEW", "INVENTORY_NEW",
//   "PLAYER_EQUIP_NEW", "MISSION_NEW") and saves, as each operation says. Negative
//   amounts are refused by UserData (no change, no push, no save).
// - The server copy (node "userinfo/<app uid>") is written after purchases and when the
//   auto-save interval has passed; its callback runs once with the result.
// Frame-loop only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "data/generated/db_records.h"
#include "platform/codec/fields.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "player/player_skill_kind.h"
#include "player/saved_item_records.h"

namespace Brevik {

class SaveDictionary;
class UserData;
class UserDeck;
class MonsterSaveEntry;
class MissionProgress;
class RechargeCounter;
class SpecialShopItem;
class UnitSlotList;
class GiftInfo;
class ILocalNotifier;

// The completed one-time missions the device remembers (key "first_mission").
struct FirstMissionRecord {
    std::vector<int> clear_id;
};
ENG_FIELDS(FirstMissionRecord, clear_id);

class UserDataManager {
  public:
    static constexpr const char* kStoreName = "etc";
    static constexpr const char* kPlayerDataKey = "player_data";
    static constexpr const char* kLanguageKey = "system_language";
    static constexpr const char* kBatteryModeKey = "battery_mode";
    static constexpr const char* kFirstMissionKey = "first_mission";
    static constexpr const char* kCurrentStageKey = "current_stage";
    static constexpr const char* kStaminaKey = "PLAYTICKET";
    static constexpr const char* kMonsterNew = "MONSTER_NEW";
    static constexpr const char* kInventoryNew = "INVENTORY_NEW";
    static constexpr const char* kPlayerEquipNew = "PLAYER_EQUIP_NEW";
    static constexpr const char* kMissionNew = "MISSION_NEW";
    static constexpr const char* kTileSpawnerCount = "TileSpawner_count";
    // A stored save above this is not read (and kept aside).
    static constexpr std::size_t kMaxSaveBytes = 8 * 1024 * 1024;
    // How long a server copy may wait for the backend's answer.
    static constexpr double kDefaultServerSaveSeconds = 15.0;

    struct LoadReport {
        bool loaded = false;    // a save was read
        bool firstRun = false;  // a new player was made
        std::vector<std::string> repairs;
        std::optional<std::filesystem::path> keptAside;
        std::string keptAsideReason;
    };

    enum class ServerSaveResult { Done, Offline, NotSignedIn, Failed, TimedOut, Skipped };
    enum class ApplyResult { Applied, NoCopy, Unreadable };

    UserDataManager();
    ~UserDataManager();
    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;

    void Init();
    bool IsLoaded() const { return userData_ != nullptr; }
    const LoadReport& GetLoadReport() const { return report_; }

    // std::logic_error before Init.
    UserData& GetUserData();
    const UserData& GetUserData() const;
    // Makes it the current model (no save).
    void SetUserData(std::unique_ptr<UserData> data);
    // Replaces the model whole (a cloud copy) and saves.
    void ReplaceUserData(std::unique_ptr<UserData> data);

    // Eng until Init has read it.
    GameDefine::Language GetLanguage() const { return language_; }
    // Stores and saves it, empties the cached system texts so they follow it, and restarts
    // the chat channel.
    void SetLanguage(GameDefine::Language language);

    // The player's nickname; empty before Init or when none was chosen.
    std::string GetNick() const;
    const UnitSlotList* GetUnitSlotList() const;
    int GetExp() const;
    int GetCurrentMap() const;
    int GetCurrentTeam() const;
    // The saved last stage; while it is 1 or less, a "current_stage" of an older save.
    int GetLastStage() const;
    const FirstMissionRecord& GetFirstMissions() const { return firstMissions_; }

    // Writes the current UserData into the key store; whether it was written (a failure of
    // any kind is logged and answered false, never thrown; the model stays). Inside a
    // DeferredSave it only marks the save as due.
    bool Save();

    // Holds saves back until the outermost scope ends, then saves once if one was asked.
    class DeferredSave {
      public:
        explicit DeferredSave(UserDataManager& manager);
        ~DeferredSave();
        DeferredSave(const DeferredSave&) = delete;
        DeferredSave& operator=(const DeferredSave&) = delete;

      private:
        UserDataManager& manager_;
    };

    // --- device settings
    void SetBatteryMode(bool on);
    bool IsBatteryMode() const;
    // BATTERY_SAVE_FRAME (30) in battery mode, else DEFAULT_TARGET_FRAME (60).
    void ApplyFrameRate();
    void SetBgmMuted(bool muted);
    void SetEffectMuted(bool muted);
    bool IsBgmMuted() const;
    bool IsEffectMuted() const;
    // Local notifications go here (the game's by default; not owned).
    void SetNotifier(ILocalNotifier* notifier) { notifier_ = notifier; }

    // --- derived values
    void RecomputeTotalUpgradeLevel();
    void RecomputeLevel();
    int GetUserLevel() const { return level_; }
    float GetLevelProgress() const { return progress_; }
    int GetTotalUpgradeLevel() const { return totalLevel_.Value(); }
    int GetTotalUpgradeLevelValue() const { return totalLevel_.Value(); }
    void SetTotalUpgradeLevel(int total) { totalLevel_.SetValue(total); }
    int GetUpgradeAttackBonus() const;
    int GetUpgradeHpBonus() const;

    // --- balances
    std::int64_t GetCoin() const;
    int GetGem() const;
    int GetRuby() const;
    int GetDiamond() const;
    int GetMedal() const;
    int GetStone() const;
    int GetSoulTicket() const;

    // --- currencies: change, push (coin, gem, ruby), save. False for a refused amount.
    bool AddCoin(std::int64_t amount);
    bool SpendCoin(std::int64_t amount);
    bool AddGem(int amount);
    bool SpendGem(int amount);
    bool AddRuby(int amount);
    bool SpendRuby(int amount);
    bool AddDiamond(int amount);
    bool SpendDiamond(int amount);
    bool AddMedal(int amount);
    bool SpendMedal(int amount);
    bool AddStone(int amount);
    bool SpendStone(int amount);
    bool AddSoulTicket(int amount);
    bool SpendSoulTicket(int amount);
    // Whether the balance covers the price: COIN, GEM, RUBY, DIAMOND, MEDAL, STONE,
    // SOUL_TICKET by balance; PURCHASE and ADS always; a negative price never.
    bool CanAfford(GameDefine::PayType kind, std::int64_t price) const;
    // Spends when affordable (the spend pushes and saves; the cash sound when asked). ADS:
    // true, nothing spent. PURCHASE, unknown kinds, unaffordable: false, nothing changes.
    bool TrySpend(GameDefine::PayType kind, std::int64_t price, bool playSound = false);
    // The same by item kind (the currency kinds; any other kind cannot be paid).
    bool CanAfford(GameDefine::ItemKind kind, std::int64_t price) const;
    bool TrySpend(GameDefine::ItemKind kind, std::int64_t price, bool playSound = false);

    // Change streams: pushed after each change, no initial value.
    eng::rx::Observable<std::int64_t> OnCoinChanged() const { return coinChanged_; }
    eng::rx::Observable<int> OnGemChanged() const { return gemChanged_; }
    eng::rx::Observable<int> OnRubyChanged() const { return rubyChanged_; }
    eng::rx::Observable<int> OnMissionCountChanged() const { return missionChanged_; }
    eng::rx::Observable<InventoryItem> OnInventoryItemChanged() const { return itemChanged_; }
    eng::rx::Observable<ItemAmount> OnUpgradeChanged() const { return upgradeChanged_; }
    eng::rx::Observable<GameDefine::TimeItemKind> OnTimeItemChanged() const {
        return timeItemChanged_;
    }
    // The balances as properties (their current value on subscribe).
    eng::rx::ReactiveProperty<std::int64_t>& CoinStream() { return coin_; }
    eng::rx::ReactiveProperty<int>& GemStream() { return gem_; }

    // --- experience: whether the level changed (the play tickets are refilled then). Saves.
    bool AddExp(int amount);

    // --- inventory
    // Adds (made when missing), raises its badge, pushes the item, saves; null (nothing
    // else) for a refused count.
    InventoryItem* AddInventoryItem(GameDefine::ItemKind kind, int id, int count);
    // Takes one; saves only when one was taken.
    bool UseInventoryItem(GameDefine::ItemKind kind, int id);
    bool UseInventoryItemRecord(const InventoryItem& item);
    // The owned item takes the count (nothing when none is owned); saves.
    InventoryItem* SetInventoryItemCount(const InventoryItem& item);

    // --- monsters and heroes
    // Saved, badge "MONSTER_NEW", the analytics hook; null when the monster is owned
    // already or unknown to the master data.
    std::shared_ptr<MonsterSaveEntry> AddMonster(const std::string& masterId);
    // The saved monster takes the entry's values; the total level stream follows (after
    // the change); saves. Null (nothing changes) when no saved monster matches.
    std::shared_ptr<MonsterSaveEntry> UpdateMonster(const MonsterSaveEntry& entry);
    // One added level on the saved monster of that index; null when none has it.
    std::shared_ptr<MonsterSaveEntry> AddMonsterExtraLevel(int monsterIndex);
    // The total upgrade level of the saved monsters (the battle's player side reads it).
    eng::rx::ReactiveProperty<int>& TotalLevelStream() { return totalLevel_; }
    UserDeck& AddDeck(const MonsterSaveEntry& monster, bool isDis);
    void RemoveDeck(const UserDeck& deck);

    // --- player upgrades and skills
    // Level + 1, pushes the record, saves; the saved record.
    ItemAmount LevelUpUpgrade(GameDefine::PlayerUpgradeKind kind);
    bool IsSkillUnlocked(GameDefine::PlayerSkillKind kind) const;
    bool IsSpecialSkillUnlocked(GameDefine::PlayerSkillKind kind) const {
        return IsSkillUnlocked(kind);
    }
    bool IsUpgradeUnlocked(GameDefine::PlayerUpgradeKind kind) const;

    // --- boosts: adds, saves, pushes the kind. False for a refused amount.
    bool AddTimeItem(GameDefine::TimeItemKind kind, int amount);

    // --- play tickets and recharge counters
    // The PLAYTICKET counter with its bonus set to the level's MaxStamina + MAX_HEART_UP.
    RechargeCounter& GetStaminaCounter();
    int GetStamina();
    // Takes the tickets; false (nothing scheduled, nothing saved) when too few are left.
    // Below STAMINA_NOTIFICATION_RATE of the maximum the full-stamina notice is scheduled.
    bool UseStamina(int amount);
    // Saves only on success.
    bool TryUseCharges(const std::string& key, int amount);
    void RefillCharges(const std::string& key);

    // --- map and stage progress
    // Raises (last map, last stage) only to a later pair; no save.
    void UpdateLastStage(int map, int stage);
    // Below the last map: saves, false. Else last map, stage, current map -> (map + 1, 1).
    bool UnlockNextMap(int map);
    bool UpdateLastBoss(int stage);
    bool UpdateLastDefense(int stage);
    void SetCurrentMap(int map);
    void SetCurrentTeam(int team);

    // --- play counters (no save; the mission ones raise "MISSION_NEW" and push the count
    // when their repeat mission reaches its goal)
    void CountMonsterKill();
    void AddPlayTime();
    bool CountStageClear();
    bool CountBossClear();
    bool CountDefenceClear();
    bool CountPvpPlay();
    void RecordStageWin(int map, int stage);
    void RecordStageLose(int map, int stage);
    void RecordLose();

    // --- missions
    // False when completed already; no save.
    bool CompleteMission(int id);
    void SetRepeatMission(const MissionProgress& progress);

    // --- shop and box logs
    void RecordSpecialShopPurchase(const SpecialShopItem& item);
    int GetSpecialShopPurchaseCount(const SpecialShopItem& item) const;
    void RecordRandomBoxPurchase(const AutoGenerated::DB::RandomBox& row);
    void RecordSoulBoxPurchase(const AutoGenerated::DB::RandomBoxSoul& row);
    int GetRandomBoxPurchaseCount(const AutoGenerated::DB::RandomBox& row) const;
    int GetSoulBoxPurchaseCount(const AutoGenerated::DB::RandomBoxSoul& row) const;
    // Add to the box open counts (rnd_cnt, s_rnd_cnt); no save of their own.
    bool AddRandomBoxCount(int amount);
    bool AddSoulBoxCount(int amount);
    // False (nothing recorded or saved) for a key or order that is no UTF-8 text in its cap.
    bool AddPurchaseRecord(std::string productKey, std::string order);

    // --- other recorded facts (each saves)
    void SetTutorialIdDone(int id);
    void SetTutorialDone(GameDefine::TutorialStepKind step);
    // False (nothing changes, nothing saved) for text refused at the door (UserData::SetNick).
    bool SetNick(std::string nick);
    bool SetUserCode(std::string code);
    void SetBanState(int state);
    // Whether it was newly marked (saved then; an event post's device preference follows
    // the stored save).
    bool MarkGiftReceived(int uid);
    bool MarkGiftReceived(const GiftInfo& gift);
    void AddLeagueId(int id);
    void StampPvpTime();
    void StampDungeonTime();
    void ResetDungeon();
    void UseDungeonHeal();
    void AdvanceLoginBonus();
    bool EquipPlayerItem(int id);
    void UnequipPlayerItem(int id);
    void SetSummonOrder(const std::vector<int>& ids);

    // --- the server copy
    using ServerSaveDone = std::function<void(ServerSaveResult)>;
    // Online and signed in: sends the model with the attempt's time as its save time; on
    // success save_ts, DATA_SAVE and AUTO_SAVE take that time and the device save follows.
    // The callback (may be null) runs once in every case, on the frame loop: Offline and
    // NotSignedIn at once, Failed, Done, or TimedOut after the time limit (a late answer
    // is dropped).
    void SaveToServer(ServerSaveDone done);
    // SaveToServer when AUTO_SAVE is ready and the switch close_autosave is off; otherwise
    // the callback at once with Skipped.
    void SaveToServerIfDue(ServerSaveDone done);
    void SetServerSaveTimeLimit(double seconds) { serverSaveSeconds_ = seconds; }
    // Replaces the model by a copy read from the backend. The copy is read first: none
    // (NoCopy) or one that cannot be read (Unreadable, logged) changes nothing. Otherwise
    // the tile-spawner count, the cooldowns, the PVP ranking and (reset) the stored
    // first-mission record start over, and the new model is saved.
    ApplyResult ApplyServerData(const std::optional<std::string>& formText,
                                bool resetFirstMissions);
    // The same for the form as JSON (null: no copy).
    ApplyResult ApplyServerDataForm(const nlohmann::json& form, bool resetFirstMissions);

  private:
    SaveDictionary& Store();
    void LoadSave(const std::optional<std::string>& raw);
    void KeepAside(const std::string& raw, const std::string& reason);
    void MakeFirstRun();
    void ApplyFirstMissions();
    void PushAll();
    void PushCoin();
    void PushGem();
    void PushRuby();
    bool Saved(bool changed);
    void RaiseBadge(const char* flag);
    bool AfterMissionCount(bool reached, GameDefine::MissionCounterKind kind);
    void ApplyServerModel(std::unique_ptr<UserData> data, bool resetFirstMissions);
    void FinishServerSave(std::int64_t ticks, std::uint64_t generation, bool ok,
                          const ServerSaveDone& done);
    void WritePendingGiftMarks();

    std::unique_ptr<SaveDictionary> store_;
    bool storeLoaded_ = false;
    std::unique_ptr<UserData> userData_;
    std::uint64_t generation_ = 0;
    GameDefine::Language language_ = GameDefine::Language::Eng;
    LoadReport report_;
    FirstMissionRecord firstMissions_;
    int deferDepth_ = 0;
    bool saveDue_ = false;
    int level_ = 1;
    // GetStaminaCounter's cached level row (-1: none read).
    int staminaRowLevel_ = -1;
    int staminaRowMax_ = 0;
    float progress_ = 0;
    double serverSaveSeconds_ = kDefaultServerSaveSeconds;
    ILocalNotifier* notifier_ = nullptr;
    // Event-post marks whose device preference waits for the next stored save.
    std::vector<int> pendingGiftMarks_;

    eng::rx::ReactiveProperty<std::int64_t> coin_{0};
    eng::rx::ReactiveProperty<int> gem_{0};
    eng::rx::ReactiveProperty<int> totalLevel_{0};
    eng::rx::Subject<std::int64_t> coinChanged_;
    eng::rx::Subject<int> gemChanged_;
    eng::rx::Subject<int> rubyChanged_;
    eng::rx::Subject<int> missionChanged_;
    eng::rx::Subject<InventoryItem> itemChanged_;
    eng::rx::Subject<ItemAmount> upgradeChanged_;
    eng::rx::Subject<GameDefine::TimeItemKind> timeItemChanged_;
};

}  // namespace Brevik
