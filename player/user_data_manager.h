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
// - The first run (two starting monsters, teams, START_COIN) is saved once, at its end.
// - Save() answers whether it wrote; a failure is logged, the model stays and the next
//   save writes it. A DeferredSave scope holds saves back and saves once at its end.
// Frame-loop only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_define.h"
#include "platform/rx/observable.h"
#include "platform/rx/operators.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "player/saved_item_records.h"

namespace Brevik {

class SaveDictionary;
class UserData;
class MonsterSaveEntry;
class RechargeCounter;

class UserDataManager {
  public:
    static constexpr const char* kStoreName = "etc";
    static constexpr const char* kPlayerDataKey = "player_data";
    static constexpr const char* kLanguageKey = "system_language";
    // A stored save above this is not read (and kept aside).
    static constexpr std::size_t kMaxSaveBytes = 8 * 1024 * 1024;

    struct LoadReport {
        bool loaded = false;    // a save was read
        bool firstRun = false;  // a new player was made
        std::vector<std::string> repairs;
        std::optional<std::filesystem::path> keptAside;
        std::string keptAsideReason;
    };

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
    // Replaces the model whole (a cloud copy) and saves.
    void ReplaceUserData(std::unique_ptr<UserData> data);

    // Eng until Init has read it.
    GameDefine::Language GetLanguage() const { return language_; }
    // Stores and saves it, then empties the cached system texts so they follow it.
    void SetLanguage(GameDefine::Language language);

    // The player's nickname; empty before Init or when none was chosen.
    std::string GetNick() const;

    // Writes the current UserData into the key store; whether it was written (a failure is
    // logged; the model stays). Inside a DeferredSave it only marks the save as due.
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

    // --- currencies (push the balance stream and save)
    bool AddCoin(std::int64_t amount);
    bool AddGem(int amount);
    // Whether the balance of the kind covers the price (COIN, GEM, RUBY, DIAMOND, MEDAL,
    // STONE, SOUL_TICKET; any other kind cannot be paid).
    bool CanAfford(GameDefine::ItemKind kind, std::int64_t price) const;
    // Spends when affordable; false (no change, no save) otherwise or for a negative price.
    bool TrySpend(GameDefine::ItemKind kind, std::int64_t price);
    eng::rx::ReactiveProperty<std::int64_t>& CoinStream() { return coin_; }
    eng::rx::ReactiveProperty<int>& GemStream() { return gem_; }

    // --- progress
    // Saved; false when the monster is owned already or unknown to the master data.
    bool AddMonster(const std::string& masterId);
    // The saved monster takes the entry's values; the total level stream follows (after
    // the change). False when no saved monster matches.
    bool UpdateMonster(const MonsterSaveEntry& entry);
    // One added level on the saved monster of that index; false when none has it.
    bool AddMonsterExtraLevel(int monsterIndex);
    // The total upgrade level of the saved monsters (the battle's player side reads it).
    eng::rx::ReactiveProperty<int>& TotalLevelStream() { return totalLevel_; }
    void SetBanState(int state);
    // Takes the play tickets; false (nothing scheduled, nothing saved) when refused.
    bool UseStamina(int amount);
    // Whether it was newly marked (saved then).
    bool MarkGiftReceived(int uid);

    // --- rewards and balances (user_data_manager_rewards.cpp). Each add pushes its stream
    // and saves; a refused amount (negative) changes nothing and answers false / null.
    bool AddRuby(int amount);
    bool AddDiamond(int amount);
    bool AddMedal(int amount);
    bool AddStone(int amount);
    bool AddSoulTicket(int amount);
    // Creates the record when absent; sets the stored new-badge flag ("PLAYER_EQUIP_NEW"
    // for equipment, "INVENTORY_NEW" else) and pushes a copy of the record.
    const InventoryItem* AddInventoryItem(GameDefine::ItemKind kind, int id, int amount);
    // Seconds of a boost; pushes the kind.
    bool AddTimeItem(GameDefine::ConsumeKind kind, int amount);
    // TrySpend, playing "se_cash_regist_1" when it spends and the flag is set.
    bool TrySpend(GameDefine::ItemKind kind, std::int64_t price, bool playSound);
    // The counter full with its timer stopped (made when missing); saved.
    void RefillCharges(const std::string& key);
    // The PLAYTICKET counter (made full when missing) with its bonus set to the level's
    // MaxStamina plus the MAX_HEART_UP upgrade value.
    RechargeCounter& GetStaminaCounter();
    // From the experience over UserLevelMaster (1 without rows); progress 0..1 within it
    // (1 at the last level).
    int GetUserLevel() const;
    float GetLevelProgress() const;
    std::int64_t GetCoin() const;
    int GetGem() const;
    int GetRuby() const;
    // The new balance after each change; no value on subscribe.
    eng::rx::Observable<std::int64_t> OnCoinChanged() const { return coin_.Skip(1); }
    eng::rx::Observable<int> OnGemChanged() const { return gem_.Skip(1); }
    eng::rx::Observable<int> OnRubyChanged() const { return ruby_.Skip(1); }
    eng::rx::Observable<InventoryItem> OnInventoryChanged() const { return inventoryChanged_; }
    eng::rx::Observable<GameDefine::ConsumeKind> OnTimeItemChanged() const {
        return timeItemChanged_;
    }

  private:
    bool AfterAdd(bool added);
    void SetNewBadge(const char* key);
    SaveDictionary& Store();
    void LoadSave(SaveDictionary* store, const std::optional<std::string>& raw);
    void KeepAside(const std::string& raw, const std::string& reason);
    void MakeFirstRun();
    void PushAll();

    std::unique_ptr<SaveDictionary> store_;
    bool storeLoaded_ = false;
    std::unique_ptr<UserData> userData_;
    GameDefine::Language language_ = GameDefine::Language::Eng;
    LoadReport report_;
    int deferDepth_ = 0;
    bool saveDue_ = false;

    eng::rx::ReactiveProperty<std::int64_t> coin_{0};
    eng::rx::ReactiveProperty<int> gem_{0};
    eng::rx::ReactiveProperty<int> totalLevel_{0};
    eng::rx::ReactiveProperty<int> ruby_{0};
    eng::rx::Subject<InventoryItem> inventoryChanged_;
    eng::rx::Subject<GameDefine::ConsumeKind> timeItemChanged_;
};

}  // namespace Brevik
