#pragma once
// UserData: the player's save model, every number and account text masked. It never saves
// and never publishes: UserDataManager calls its operations, pushes the change streams and
// saves.
// Save form (UserData::DTO): one JSON object with the keys in the declared order below; a
// long is a number up to 15 significant digits, else a string of its digits, read from
// either. Keys the form does not know are kept and written back after the known ones.
// Reading repairs instead of failing: tick values that are no time stamp become zero time
// (`create_ts` now), duplicates are joined or dropped, missing teams are built, negative
// balances and counts read as 0, monster levels, added levels and evolution counts are
// clamped to the master data's range (MonsterSaveEntry::ClampToMaster); each repair is
// listed in GetRepairs. It fails (eng::codec::JsonError) only for text that is no JSON
// object or a known key holding a value of the wrong kind or range.
// Amounts: negative ones are refused (no change, an error log); adds saturate at the
// type's range. Frame-loop only.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "data/keyed_order_record.h"
#include "data/recharge_counter.h"
#include "data/tile_record.h"
#include "foundation/util/date_time.h"
#include "platform/codec/fields.h"
#include "platform/protect/masked.h"
#include "player/login_bonus_state.h"
#include "player/mission_progress.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/save_long.h"
#include "player/saved_item_records.h"
#include "player/treasure_progress.h"
#include "player/unit_slot_list.h"
#include "player/user_deck.h"

namespace Brevik {

class GiftInfo;
class IUpgradeValueSource;

class UserData {
  public:
    // The current form; absent (0) is the form without bann, gift_week and form_ver.
    static constexpr int kFormVersion = 1;

    struct IdCountPair {
        int id = 0;
        int cnt = 0;
        bool operator==(const IdCountPair&) const = default;
    };
    // Nested records that carry ticks: the long form for their time.
    struct PurchaseDto {
        std::string key;
        std::string order;
        SaveLong ts;
        bool operator==(const PurchaseDto&) const = default;
    };
    struct RechargeDto {
        std::string key;
        int cur = 0;
        SaveLong ts;
        bool operator==(const RechargeDto&) const = default;
    };
    struct LoginBonusDto {
        std::vector<int> once_log;
        int cur = 1;
        int day = 0;
        SaveLong ts;
        // Members this form does not know (an object, or null for none), written back.
        nlohmann::json unknown;
        bool operator==(const LoginBonusDto&) const = default;
    };
    // A weekly gift taken: its row uid and the start of its week (ticks).
    struct WeeklyGiftMark {
        int id = 0;
        SaveLong week;
        bool operator==(const WeeklyGiftMark&) const = default;
    };

    struct DTO {
        std::optional<std::string> nick;
        std::string gamecenter;
        std::string platform;
        std::string uid;
        std::string device;
        std::string gamecenter_nick;
        SaveLong coin;
        int gem = 0;
        int ruby = 0;
        int dia = 0;
        int medal = 0;
        int stone = 0;
        int cur_map = 0;
        int last_stage = 0;
        int cur_team = 0;
        int last_map = 0;
        int last_boss = 0;
        int last_def = 0;
        int win = 0;
        int lose = 0;
        SaveLong save_ts;
        std::string code;
        SaveLong pvp_ts;
        SaveLong pt;
        int mon_k = 0;
        int boss_c = 0;
        int defen_c = 0;
        int cur_dungeon = 0;
        SaveLong dungeon_ts;
        int dungeon_heal_c = 0;
        SaveLong boss_ts;
        SaveLong defen_ts;
        SaveLong create_ts;
        int dungeon_c = 0;
        int coupon_c = 0;
        int s_ticket = 0;
        int exp = 0;
        std::vector<MonsterSaveEntry::DTO> monsters;
        std::vector<UserDeck::DTO> heroes;
        std::vector<TreasureProgress::DTO> treasures;
        std::vector<ItemAmount::DTO> upgrade;
        std::vector<PurchaseDto> iap;
        std::vector<RechargeDto> ticket;
        std::vector<int> mission;
        std::vector<MissionProgress::DTO> rptmission;
        std::vector<InventoryItem::DTO> inven;
        std::vector<IdCountPair> rnd_log;
        std::vector<IdCountPair> soul_rnd_log;
        std::vector<IdCountPair> special_shop_log;
        std::vector<TileRecord::DTO> dungeontile;
        std::vector<int> gift;
        std::vector<int> tuto;
        std::vector<int> league;
        std::vector<int> p_equip;
        std::vector<int> summon_order;
        LoginBonusDto lb;
        std::vector<TicketCounter::DTO> time_item;
        // Null or absent: the teams are built.
        std::optional<std::vector<UnitSlotList::DTO>> unit_teams;
        SaveLong item_merge_n;
        int bann = 0;
        std::vector<WeeklyGiftMark> gift_week;
        int form_ver = 0;
        // Random-box and soul-box openings (absent in older saves: 0).
        int rnd_cnt = 0;
        int s_rnd_cnt = 0;

        // Keys of the text this form does not know, written back after the known ones (also
        // inside monsters[i], inven[i] and lb, in their records).
        nlohmann::json unknown = nlohmann::json::object();

        bool operator==(const DTO&) const = default;
    };

    // Text <-> form. FromText: JsonError for text that is no JSON object (a form stored
    // as a JSON string is unwrapped once), nests deeper than the JSON limit, or holds a known
    // key of the wrong kind.
    static DTO FormFromText(std::string_view text);
    static DTO FormFromJson(const nlohmann::json& json);
    static std::string FormToText(const DTO& form);

    // A new player: story at map 1 stage 1, teams built, missions made, created now.
    UserData();
    explicit UserData(const DTO& form);
    // From the form's JSON (FormFromJson, then the form).
    explicit UserData(const nlohmann::json& saveForm);
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    // Writes the model; the app uid and device are the platform's at the time of writing.
    DTO GetDto() const;
    // What the read repaired, one line each (empty for a sound form).
    const std::vector<std::string>& GetRepairs() const { return repairs_; }

    // Upgrade values come through this (the game's GameFormula by default; not owned).
    void SetUpgradeValueSource(const IUpgradeValueSource* source) { upgradeSource_ = source; }

    // --- identity
    // Texts from the player or a peer are checked at the door: invalid UTF-8 or a text past
    // its cap is refused (false, logged, nothing changes).
    static constexpr std::size_t kMaxNickCodePoints = 16;
    static constexpr std::size_t kMaxAccountTextBytes = 256;
    const std::string& GetNick() const { return nick_; }
    bool SetNick(std::string nick);
    bool SetAccount(std::string_view id, std::string_view name);
    std::string GetGameCenterId() const { return gamecenter_.Get(); }
    std::string GetGameCenterNick() const { return gamecenterNick_.Get(); }
    std::string GetCode() const { return code_.Get(); }
    bool SetCode(std::string_view code) { return SetUserCode(code); }
    Util::DateTime GetCreateTime() const { return createTime_; }
    std::int64_t GetSaveTicks() const { return saveTicks_.Get(); }
    Util::DateTime GetSaveTime() const;
    void SetSaveTicks(std::int64_t ticks) { saveTicks_.Set(ticks); }
    int GetBanState() const { return bann_.Get(); }
    void SetBanState(int state) { bann_.Set(state); }
    void SetSaveTime(Util::DateTime time) { saveTicks_.Set(Util::ToTicks(time)); }
    std::int64_t GetSaveTimestamp() const { return saveTicks_.Get(); }
    std::string GetUserCode() const { return code_.Get(); }
    bool SetUserCode(std::string_view code);
    bool SetGamecenterId(std::string_view id);

    // --- currencies: Add saturates, Spend clamps at 0; negative amounts are refused (false).
    std::int64_t GetCoin() const { return coin_.Get(); }
    void SetCoin(std::int64_t coin) { coin_.Set(coin); }
    bool AddCoin(std::int64_t amount);
    bool SpendCoin(std::int64_t amount);
    int GetGem() const { return gem_.Get(); }
    void SetGem(int gem) { gem_.Set(gem); }
    bool AddGem(int amount) { return AddTo(gem_, amount, "gem"); }
    bool SpendGem(int amount) { return SpendFrom(gem_, amount, "gem"); }
    int GetRuby() const { return ruby_.Get(); }
    bool AddRuby(int amount) { return AddTo(ruby_, amount, "ruby"); }
    bool SpendRuby(int amount) { return SpendFrom(ruby_, amount, "ruby"); }
    int GetDiamond() const { return dia_.Get(); }
    bool AddDiamond(int amount) { return AddTo(dia_, amount, "dia"); }
    bool SpendDiamond(int amount) { return SpendFrom(dia_, amount, "dia"); }
    int GetMedal() const { return medal_.Get(); }
    bool AddMedal(int amount) { return AddTo(medal_, amount, "medal"); }
    bool SpendMedal(int amount) { return SpendFrom(medal_, amount, "medal"); }
    int GetStone() const { return stone_.Get(); }
    bool AddStone(int amount) { return AddTo(stone_, amount, "stone"); }
    bool SpendStone(int amount) { return SpendFrom(stone_, amount, "stone"); }
    int GetSoulTicket() const { return soulTicket_.Get(); }
    bool AddSoulTicket(int amount) { return AddTo(soulTicket_, amount, "s_ticket"); }
    bool SpendSoulTicket(int amount) { return SpendFrom(soulTicket_, amount, "s_ticket"); }
    int GetExp() const { return exp_.Get(); }
    bool AddExp(int amount) { return AddTo(exp_, amount, "exp"); }

    // --- counters
    void AddWin() { AddTo(win_, 1, "win"); }
    void AddLose() { AddTo(lose_, 1, "lose"); }
    int GetWin() const { return win_.Get(); }
    int GetLose() const { return lose_.Get(); }
    int GetWinCount() const { return win_.Get(); }
    int GetLoseCount() const { return lose_.Get(); }
    void AddCouponCount() { AddTo(couponCount_, 1, "coupon_c"); }
    int GetCouponCount() const { return couponCount_.Get(); }
    // Box openings; no save of their own. False for a negative amount.
    bool AddRandomBoxCount(int amount) { return AddTo(randomBoxCount_, amount, "rnd_cnt"); }
    bool AddSoulBoxCount(int amount) { return AddTo(soulBoxCount_, amount, "s_rnd_cnt"); }
    int GetRandomBoxCount() const { return randomBoxCount_.Get(); }
    int GetSoulBoxCount() const { return soulBoxCount_.Get(); }
    void AddPlayTime();
    std::int64_t GetPlayTime() const { return playTime_.Get(); }
    // The PVP point: the battle seconds of `pt`, under the name the snapshot reads.
    std::int64_t GetPvpPoint() const { return GetPlayTime(); }
    void CountMonsterKill() { AddTo(monsterKills_, 1, "mon_k"); }
    int GetMonsterKills() const { return monsterKills_.Get(); }
    void AddDungeonCount() { AddTo(dungeonCount_, 1, "dungeon_c"); }
    // Each adds one to its repeat mission (made on first need); boss and defence also to
    // their clear counts. Whether that mission has reached its goal now.
    bool CountBossClear();
    bool CountDefenceClear();
    bool CountStageClear();
    bool CountPvpPlay();
    int GetBossClears() const { return bossClears_.Get(); }
    int GetDefenceClears() const { return defenceClears_.Get(); }

    // --- map and stage progress
    int GetCurrentMap() const { return curMap_.Get(); }
    void SetCurrentMap(int map) { curMap_.Set(map == 0 ? 1 : map); }
    int GetLastMap() const { return lastMap_.Get(); }
    int GetLastStage() const { return lastStage_.Get(); }
    void SetLastStage(int map, int stage);
    int GetLastBoss() const { return lastBoss_.Get(); }
    int GetLastDefense() const { return lastDefense_.Get(); }
    bool UpdateLastBoss(int stage);
    bool UpdateLastDefense(int stage);
    int GetCurrentTeam() const { return curTeam_.Get(); }
    void SetCurrentTeam(int team) { curTeam_.Set(team); }

    // --- dungeon and time stamps
    int GetCurrentDungeon() const { return curDungeon_.Get(); }
    int GetDungeonHealCount() const { return dungeonHeals_.Get(); }
    Util::DateTime GetDungeonTime() const { return dungeonTime_; }
    const std::vector<TileRecord>& GetTileRecords() const { return tiles_; }
    void SetTileRecords(std::vector<TileRecord> tiles) { tiles_ = std::move(tiles); }
    // The first record at (row, column); null for none.
    const TileRecord* FindTileRecord(int row, int column) const;
    void ResetDungeon();
    void UseDungeonHeal();
    void StampDungeonTime();
    // Ticks of the last PVP stamp; 0 for none.
    std::int64_t GetPvpTime() const { return Util::ToTicks(pvpTime_); }
    Util::DateTime GetPvpDateTime() const { return pvpTime_; }
    void StampPvpTime();

    // --- merge tally: only the two bit operations change it; n outside 0..30 is refused.
    std::int64_t GetItemMergeN() const { return itemMergeN_.Get(); }
    bool AddItemMergeBit(int n);
    bool RemoveItemMergeBit(int n);

    // --- tutorial, league, logs, purchases
    bool IsTutorialDone(int id) const;
    void AddTutorial(int id);
    bool IsTutorialIdDone(int id) const { return IsTutorialDone(id); }
    void SetTutorialIdDone(int id) { AddTutorial(id); }
    const std::vector<eng::Masked<int>>& GetLeagueMarks() const { return league_; }
    const std::vector<eng::Masked<int>>& GetLeagueList() const { return league_; }
    bool AddLeagueMark(int id);
    bool AddLeagueId(int id) { return AddLeagueMark(id); }
    int GetShopLogCount(const std::map<int, eng::Masked<int>>& log, int id) const;
    void AddRandomBoxLog(int id) { AddLog(rndLog_, id); }
    void AddSoulBoxLog(int id) { AddLog(soulRndLog_, id); }
    void AddSpecialShopLog(int id) { AddLog(specialShopLog_, id); }
    int GetRandomBoxLog(int id) const { return GetShopLogCount(rndLog_, id); }
    int GetSoulBoxLog(int id) const { return GetShopLogCount(soulRndLog_, id); }
    int GetSpecialShopLog(int id) const { return GetShopLogCount(specialShopLog_, id); }
    void RecordRandomBoxPurchase(int id) { AddLog(rndLog_, id); }
    void RecordSoulBoxPurchase(int id) { AddLog(soulRndLog_, id); }
    void RecordSpecialShopPurchase(int id) { AddLog(specialShopLog_, id); }
    int GetRandomBoxPurchaseCount(int id) const { return GetShopLogCount(rndLog_, id); }
    int GetSoulBoxPurchaseCount(int id) const { return GetShopLogCount(soulRndLog_, id); }
    int GetSpecialShopPurchaseCount(int id) const { return GetShopLogCount(specialShopLog_, id); }
    std::map<int, int> GetRandomBoxLog() const;
    void SetRandomBoxLog(const std::map<int, int>& log);
    const std::vector<KeyedOrderRecord>& GetPurchases() const { return iap_; }
    const std::vector<KeyedOrderRecord>& GetPurchaseRecords() const { return iap_; }
    void SetPurchaseRecords(std::vector<KeyedOrderRecord> records) { iap_ = std::move(records); }
    // False (nothing recorded) for a key or order that is no UTF-8 text within its cap.
    bool AddPurchase(std::string key, std::string order);
    bool AddPurchaseRecord(std::string key, std::string order) {
        return AddPurchase(std::move(key), std::move(order));
    }
    bool HasPurchaseRecord(std::string_view key) const;

    // --- inventory and equipment
    std::vector<InventoryItem>& GetInventory() { return inventory_; }
    std::vector<InventoryItem>& GetInventoryItems() { return inventory_; }
    void SetInventory(std::vector<InventoryItem> items);
    const std::vector<InventoryItem>& GetInventory() const { return inventory_; }
    std::vector<InventoryItem> GetInventoryItemsOfKind(GameDefine::ItemKind kind) const;
    InventoryItem* FindInventoryItem(GameDefine::ItemKind kind, int id);
    const InventoryItem* FindInventoryItem(GameDefine::ItemKind kind, int id) const;
    // Saturating; a negative count is refused (null).
    InventoryItem* AddInventoryItem(GameDefine::ItemKind kind, int id, int count);
    // One of the item; false without the item or at count 0. Equipment at 0 is removed.
    bool UseInventoryItem(GameDefine::ItemKind kind, int id);
    InventoryItem* SetInventoryItemCount(const InventoryItem& item);
    // The balances as items; coin saturates at the int range.
    std::vector<InventoryItem> GetCurrencyItems() const;
    std::vector<int> GetEquipIds() const;
    const std::vector<PlayerEquipItem>& GetEquipments() const { return equipItems_; }
    // False when already equipped, not owned as equipment, or the slots are full.
    bool EquipPlayerItem(int id);
    void UnequipPlayerItem(int id);
    void RebuildEquipments();

    // --- upgrades
    const std::vector<ItemAmount>& GetUpgrades() const { return upgrades_; }
    void SetUpgrades(std::vector<ItemAmount> upgrades);
    int GetUpgradeLevel(GameDefine::PlayerUpgradeKind kind) const;
    ItemAmount& LevelUpUpgrade(GameDefine::PlayerUpgradeKind kind);
    float GetPlayerUpgradeValue(GameDefine::PlayerUpgradeKind kind) const;

    // --- time items (boosts); kinds this build does not know are kept as read (name and
    // count), take no known slot and are written back after the known ones.
    const TicketCounter* GetTimeItem(GameDefine::TimeItemKind kind) const;
    const std::vector<TicketCounter>& GetUnknownTimeItems() const { return unknownTimeItems_; }
    bool AddTimeItem(GameDefine::TimeItemKind kind, int amount);
    int GetSpeedUpRemaining() const;
    int GetSpeedUpRate() const;
    bool TickSpeedUp();
    int GetCreateSpeedRemaining() const;
    int GetCreateSpeedRate() const;
    bool TickCreateSpeed();
    int GetMergeBoostRemaining() const;
    int GetMergeBoostRate() const;
    bool TickMergeBoost();

    // --- recharge counters
    RechargeCounter& GetOrAddTicket(const std::string& key, int bonus);
    bool TryUseCharges(const std::string& key, int amount);
    void RefillCharges(const std::string& key);

    // --- monsters, heroes, teams
    const MonsterEntryList& GetMonsterEntries() const { return *monsters_; }
    const std::shared_ptr<MonsterEntryList>& GetMonsterList() const { return monsters_; }
    // Keeps the shared list (heroes hold it) and replaces its entries.
    void SetMonsterEntries(const MonsterEntryList& entries) { *monsters_ = entries; }
    // uid = largest uid + 1.
    std::shared_ptr<MonsterSaveEntry> AddMonsterEntry(const std::string& masterId);
    // The saved monster of the entry's master id takes its values; null (no change) when
    // none matches.
    std::shared_ptr<MonsterSaveEntry> UpdateMonster(const MonsterSaveEntry& entry);
    std::shared_ptr<MonsterSaveEntry> FindMonster(const std::string& masterId) const;
    int GetTotalMonsterLevel() const;
    const std::vector<UserDeck>& GetDecks() const { return decks_; }
    void SetDecks(std::vector<UserDeck> decks) { decks_ = std::move(decks); }
    std::int64_t NextDeckUid() const;
    UserDeck& AddDeck(const MonsterSaveEntry& monster, bool isDis);
    void RemoveDeck(const UserDeck& deck);
    bool UpdateDeck(const UserDeck& deck);
    UserDeck DeckFromDto(const UserDeck::DTO& dto) const;
    const std::vector<UnitSlotList>& GetUnitTeams() const { return teams_; }
    std::vector<UnitSlotList>& GetUnitTeams() { return teams_; }
    void SetUnitTeams(std::vector<UnitSlotList> teams) { teams_ = std::move(teams); }
    bool IsCurrentTeam(const UnitSlotList& team) const {
        return team.GetUnitId() == curTeam_.Get();
    }
    const UnitSlotList* GetUnitSlotList() const;
    void EnsureTeams();
    void SetSummonOrder(const std::vector<int>& ids);
    std::vector<int> GetSummonOrder() const;

    // --- treasures
    const std::vector<std::shared_ptr<TreasureProgress>>& GetTreasureProgressList() const {
        return treasures_;
    }
    void SetTreasureProgressList(std::vector<std::shared_ptr<TreasureProgress>> list) {
        treasures_ = std::move(list);
    }
    std::shared_ptr<TreasureProgress> GetTreasureProgress(int map) const;
    int GetTreasureState(int map, int stage) const;
    void SetTreasureState(int map, int stage, int stars);

    // --- missions
    void InitMissions();
    const std::vector<MissionProgress>& GetOpenMissions() const { return openMissions_; }
    std::vector<MissionProgress>& GetOpenMissions() { return openMissions_; }
    void SetOpenMissions(std::vector<MissionProgress> missions) {
        openMissions_ = std::move(missions);
    }
    const MissionProgress* GetRepeatMission(GameDefine::MissionCounterKind kind) const;
    MissionProgress* GetRepeatMission(GameDefine::MissionCounterKind kind);
    // Whether the kind has a repeat mission, made from the first master row of its type
    // when missing (none when that row is no repeat row).
    bool EnsureRepeatMission(GameDefine::MissionCounterKind kind);
    std::vector<MissionProgress> GetRepeatMissions() const;
    const std::map<GameDefine::MissionCounterKind, MissionProgress>& GetRepeatMissionTable() const {
        return repeatMissions_;
    }
    void SetRepeatMissionTable(std::map<GameDefine::MissionCounterKind, MissionProgress> table) {
        repeatMissions_ = std::move(table);
    }
    // Stored under its kind when its row is a repeat row; otherwise nothing.
    void SetRepeatMission(const MissionProgress& progress);
    bool IsMissionDone(int id) const;
    bool IsMissionCompleted(int id) const { return IsMissionDone(id); }
    void CompleteMission(int id);

    // --- gifts: uids below 10000 in `gift`, from 10000 on (event posts) in the stored
    // preferences ("GIFT_EVENT_<uid>"); weekly ones by (row uid, start of week).
    static constexpr int kFirstEventGiftUid = 10000;
    bool IsGiftReceived(int uid) const;
    // Whether it was newly marked.
    bool MarkGiftReceived(int uid);
    void SetGiftList(const std::vector<int>& uids);
    // A gift of the mailbox: a weekly one by its row uid and week, any other by its uid.
    bool IsGiftReceived(const GiftInfo& gift) const;
    bool MarkGiftReceived(const GiftInfo& gift);
    bool IsWeeklyGiftReceived(int uid, Util::DateTime weekStart) const;
    bool MarkWeeklyGiftReceived(int uid, Util::DateTime weekStart);

    // --- login bonus
    LoginBonusState& GetLoginBonus() { return loginBonus_; }
    const LoginBonusState& GetLoginBonus() const { return loginBonus_; }

  private:
    void Repair(std::string what);
    int NotNegative(int value, const std::string& what);
    std::int64_t NotNegative(std::int64_t value, const std::string& what);
    Util::DateTime ReadTicks(std::int64_t ticks, const char* key);
    bool AddTo(eng::Masked<int>& field, int amount, const char* name);
    bool SpendFrom(eng::Masked<int>& field, int amount, const char* name);
    void AddLog(std::map<int, eng::Masked<int>>& log, int id);
    bool AddRepeatProgress(GameDefine::MissionCounterKind kind);
    void ReadOldWeeklyMarks();
    bool TickFamily(GameDefine::TimeItemKind strong, GameDefine::TimeItemKind weak);
    int RemainingOf(GameDefine::TimeItemKind strong, GameDefine::TimeItemKind weak) const;
    int RateOf(GameDefine::TimeItemKind strong, GameDefine::TimeItemKind weak) const;
    UnitSlotList TeamOfFirstMonsters(int number) const;
    const IUpgradeValueSource& UpgradeSource() const;

    std::string nick_;
    eng::Masked<std::string> gamecenter_{std::string()};
    eng::Masked<std::string> gamecenterNick_{std::string()};
    eng::Masked<std::string> code_{std::string()};
    Util::DateTime createTime_ = Util::MinDateTime();
    eng::Masked<std::int64_t> saveTicks_{0};
    eng::Masked<int> couponCount_{0};
    eng::Masked<int> randomBoxCount_{0};
    eng::Masked<int> soulBoxCount_{0};
    eng::Masked<int> bann_{0};

    eng::Masked<std::int64_t> coin_{0};
    eng::Masked<int> gem_{0}, ruby_{0}, dia_{0}, medal_{0}, stone_{0}, soulTicket_{0}, exp_{0};

    eng::Masked<int> curMap_{1}, lastMap_{1}, lastStage_{1}, lastBoss_{0}, lastDefense_{0};
    std::vector<std::shared_ptr<TreasureProgress>> treasures_;

    eng::Masked<int> monsterKills_{0}, bossClears_{0}, defenceClears_{0}, win_{0}, lose_{0};
    eng::Masked<std::int64_t> playTime_{0};
    Util::DateTime pvpTime_ = Util::MinDateTime();
    eng::Masked<std::int64_t> itemMergeN_{0};

    eng::Masked<int> curDungeon_{0}, dungeonHeals_{0}, dungeonCount_{0};
    Util::DateTime dungeonTime_ = Util::MinDateTime();
    std::vector<TileRecord> tiles_;

    std::shared_ptr<MonsterEntryList> monsters_ = std::make_shared<MonsterEntryList>();
    std::vector<UserDeck> decks_;
    std::vector<UnitSlotList> teams_;
    eng::Masked<int> curTeam_{1};
    std::vector<eng::Masked<int>> summonOrder_;

    std::vector<ItemAmount> upgrades_;
    std::vector<InventoryItem> inventory_;
    std::vector<eng::Masked<int>> equipIds_;
    std::map<GameDefine::TimeItemKind, TicketCounter> timeItems_;
    std::vector<TicketCounter> unknownTimeItems_;
    std::vector<RechargeCounter> tickets_;

    std::vector<eng::Masked<int>> missions_;
    std::map<GameDefine::MissionCounterKind, MissionProgress> repeatMissions_;
    std::vector<eng::Masked<int>> gifts_;
    std::map<std::pair<int, std::int64_t>, bool> weeklyGifts_;
    std::vector<eng::Masked<int>> league_;
    std::vector<eng::Masked<int>> tutorials_;
    LoginBonusState loginBonus_;
    nlohmann::json loginBonusUnknown_;

    std::map<int, eng::Masked<int>> rndLog_, soulRndLog_, specialShopLog_;
    std::vector<KeyedOrderRecord> iap_;

    // Derived, not saved.
    std::vector<MissionProgress> openMissions_;
    std::vector<PlayerEquipItem> equipItems_;
    mutable std::map<GameDefine::PlayerUpgradeKind, eng::Masked<float>> upgradeValues_;

    nlohmann::json unknown_ = nlohmann::json::object();
    std::vector<std::string> repairs_;
    const IUpgradeValueSource* upgradeSource_ = nullptr;
};

ENG_FIELDS(UserData::IdCountPair, id, cnt);
ENG_FIELDS(UserData::PurchaseDto, key, order, ts);
ENG_FIELDS(UserData::RechargeDto, key, cur, ts);
ENG_FIELDS(UserData::LoginBonusDto, once_log, cur, day, ts);
ENG_FIELDS(UserData::WeeklyGiftMark, id, week);
ENG_FIELDS(UserData::DTO, nick, gamecenter, platform, uid, device, gamecenter_nick, coin, gem, ruby,
           dia, medal, stone, cur_map, last_stage, cur_team, last_map, last_boss, last_def, win,
           lose, save_ts, code, pvp_ts, pt, mon_k, boss_c, defen_c, cur_dungeon, dungeon_ts,
           dungeon_heal_c, boss_ts, defen_ts, create_ts, dungeon_c, coupon_c, s_ticket, exp,
           monsters, heroes, treasures, upgrade, iap, ticket, mission, rptmission, inven, rnd_log,
           soul_rnd_log, special_shop_log, dungeontile, gift, tuto, league, p_equip, summon_order,
           lb, time_item, unit_teams, item_merge_n, bann, gift_week, form_ver, rnd_cnt, s_rnd_cnt);

}  // namespace Brevik
