#pragma once
// PvpProfile: a player's public battle snapshot (the backend node "pvp_user" per player and
// the opponent entries of the key stores). This form carries the record whole: the nested
// monster, hero, upgrade, treasure and equipment records stay in their stored JSON form
// until the player-data types read them; nothing of a record read back is lost when it is
// written again.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/codec/fields.h"

namespace Brevik {

class PvpProfile {
  public:
    struct DTO {
        std::string nick;
        std::string uid;
        std::int32_t total_level = 0;
        std::int32_t battle_rate = 0;
        nlohmann::json monsters = nlohmann::json::array();
        nlohmann::json heroes = nlohmann::json::array();
        nlohmann::json upgrade = nlohmann::json::array();
        nlohmann::json treasure = nlohmann::json::array();
        nlohmann::json p_equip = nlohmann::json::array();
        nlohmann::json summon_order = nlohmann::json::array();
        std::int32_t win = 0;
        std::int32_t lose = 0;
        std::int32_t ver = 0;
        std::int64_t pt = 0;
        bool operator==(const DTO&) const = default;
    };

    // An empty snapshot.
    PvpProfile() = default;
    explicit PvpProfile(DTO dto) : dto_(std::move(dto)) {}

    const DTO& ToDto() const { return dto_; }

    const std::string& GetUid() const { return dto_.uid; }
    const std::string& GetNick() const { return dto_.nick; }
    int GetBattleRate() const { return dto_.battle_rate; }
    int GetWinCount() const { return dto_.win; }
    int GetLoseCount() const { return dto_.lose; }
    std::int64_t GetPvpPoint() const { return dto_.pt; }

  private:
    DTO dto_;
};

constexpr auto EngFields(eng::codec::Tag<PvpProfile::DTO>) {
    using D = PvpProfile::DTO;
    using eng::codec::Member;
    return eng::codec::Fields(
        Member("nick", &D::nick), Member("uid", &D::uid), Member("total_level", &D::total_level),
        Member("battle_rate", &D::battle_rate), Member("monsters", &D::monsters),
        Member("heroes", &D::heroes), Member("upgrade", &D::upgrade),
        Member("treasure", &D::treasure), Member("p_equip", &D::p_equip),
        Member("summon_order", &D::summon_order), Member("win", &D::win), Member("lose", &D::lose),
        Member("ver", &D::ver), Member("pt", &D::pt));
}

}  // namespace Brevik
