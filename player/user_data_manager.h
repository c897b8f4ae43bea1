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
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"

namespace Brevik {

class SaveDictionary;
class UserData;
class MonsterSaveEntry;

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

    // --- battle results (user_data_manager_results.cpp)
    // The player level of the experience, over the UserLevelMaster rows (1 without rows).
    int GetUserLevel() const;
    // Adds, refills the play tickets when the level changed, saves; whether it changed.
    bool AddExp(int amount);
    // The current play tickets (counter "PLAYTICKET", its bonus the level's MaxStamina).
    int GetStamina();
    // Raises last map / stage to the pair when it is later; does not save.
    void UpdateLastStage(int map, int stage);
    // Map below the last map: saves, false. Otherwise progress moves to (map + 1, 1), the
    // current map to map + 1; saves; true.
    bool UnlockNextMap(int map);
    // Raise when higher; save in every case; whether raised.
    bool UpdateLastBoss(int map);
    bool UpdateLastDefense(int map);
    // The repeat-mission counters; they do not save.
    void CountBossClear();
    void CountDefenceClear();
    void CountPvpPlay();
    void AddPlayTime();
    // Count the stage clear and save; the lose records only save.
    void RecordStageWin(int map, int stage);
    void RecordStageLose(int map, int stage);
    void RecordLose();

  private:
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
};

}  // namespace Brevik
