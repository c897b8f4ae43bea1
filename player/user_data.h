#pragma once
// UserData: the player's save model. For now it carries the save form whole (nothing of a
// loaded save is dropped when it is written back) and reads the fields the game data needs:
// nickname, story progress and the PVP time stamp.
// Save form: a JSON object keyed by the short save keys ("nick", "last_map", "pvp_ts"...).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "player/login_bonus_state.h"

namespace Brevik {

class UserData {
  public:
    // A new player: story at map 1 stage 1, nothing cleared, no nickname.
    UserData();
    // From the save form; eng::codec::JsonError when a known key holds the wrong kind of
    // value (the save is not silently reset).
    explicit UserData(nlohmann::json saveForm);

    nlohmann::json GetDto() const;

    // Empty when the player has not chosen one.
    const std::string& GetNick() const { return nick_; }
    void SetNick(std::string nick) { nick_ = std::move(nick); }
    int GetCurrentMap() const { return curMap_; }
    int GetLastMap() const { return lastMap_; }
    int GetLastStage() const { return lastStage_; }
    int GetLastBoss() const { return lastBoss_; }
    int GetLastDefense() const { return lastDefense_; }
    // Ticks (100 ns since 0001-01-01 UTC) of the last PVP stamp; 0 for none.
    std::int64_t GetPvpTime() const { return pvpTime_; }
    // Save key "lb"; the default state when the save has none.
    const LoginBonusState& GetLoginBonus() const { return loginBonus_; }
    LoginBonusState& GetLoginBonus() { return loginBonus_; }

  private:
    nlohmann::json saveForm_ = nlohmann::json::object();
    std::string nick_;
    int curMap_ = 1;
    int lastMap_ = 1;
    int lastStage_ = 1;
    int lastBoss_ = 0;
    int lastDefense_ = 0;
    std::int64_t pvpTime_ = 0;
    LoginBonusState loginBonus_;
};

}  // namespace Brevik
