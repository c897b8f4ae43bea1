#pragma once
// UserDataManager: the single owner of the current UserData and of the player's language.
// The constructor touches no file; Init() loads the save "player_data" of the key store
// "etc" (a new player when there is none) and the language (key "system_language", the
// value name; on a first start from the device language: Japanese and Korean are kept,
// everything else is English). Init's failures (an unreadable store or save) reach the
// caller. Frame-loop only.
#include <memory>
#include <string>

#include "data/game_define.h"

namespace Brevik {

class SaveDictionary;
class UserData;

class UserDataManager {
  public:
    static constexpr const char* kStoreName = "etc";
    static constexpr const char* kPlayerDataKey = "player_data";
    static constexpr const char* kLanguageKey = "system_language";

    UserDataManager();
    ~UserDataManager();
    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;

    void Init();
    bool IsLoaded() const { return userData_ != nullptr; }

    // std::logic_error before Init.
    UserData& GetUserData();
    const UserData& GetUserData() const;

    // Eng until Init has read it.
    GameDefine::Language GetLanguage() const { return language_; }
    // Stores and saves it, then empties the cached system texts so they follow it.
    void SetLanguage(GameDefine::Language language);

    // The player's nickname; empty before Init or when none was chosen.
    std::string GetNick() const;

    // Writes the current UserData into the key store and saves it.
    void Save();

  private:
    SaveDictionary& Store();

    std::unique_ptr<SaveDictionary> store_;
    bool storeLoaded_ = false;
    std::unique_ptr<UserData> userData_;
    GameDefine::Language language_ = GameDefine::Language::Eng;
};

}  // namespace Brevik
