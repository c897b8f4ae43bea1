#pragma once
// PvpProfile: a player's public battle snapshot (the backend node "pvp_user" per player and
// the opponent entries of the key stores): the current team's monsters, the heroes bound to
// them, upgrades, treasures, equipment, summon order, battle rate and PVP counters.
// - Built from the player's data (Init), from a save record, or read back from a record.
//   A record read back keeps every list in its typed form; ToDto writes each with the
//   element's own save form, so nothing is lost but what ToDto recomputes (total_level,
//   battle_rate from the lists).
// - A record from a peer is outside input: read it with the database-checked constructor
//   (entries naming no master row, negative numbers, repeated uids and unreadable list
//   entries are dropped, numbers past the master data's range clamped, each noted), and
//   check a listed peer record with CheckPeerRecord before showing it.
// - The lists are shared, never changed, between copies of one snapshot.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/fields.h"

namespace Brevik {

class ItemAmount;
class MasterDatabase;
class MonsterSaveEntry;
class PlayerEquipItem;
class TreasureProgress;
class UserData;
class UserDeck;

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

    using MonsterList = std::vector<std::shared_ptr<MonsterSaveEntry>>;

    // What a checked read dropped or brought into range, one line each ("monsters[2]:
    // unknown monster id 'x'").
    struct ReadNotes {
        std::vector<std::string> dropped;
        std::vector<std::string> clamped;
    };

    // Caps of a peer's record as it is listed (lobby rows, rankings, dungeon opponents).
    static constexpr std::size_t kMaxNickCodePoints = 32;
    static constexpr std::int32_t kMinBattleRate = 1;
    static constexpr std::int32_t kMaxBattleRate = 10'000'000;

    // An empty snapshot: six empty lists, no texts, zeros.
    PvpProfile();
    // The snapshot of that player data (Init).
    explicit PvpProfile(const UserData& data);
    // A record read back over GameContext's master database (the device's own stores): kept
    // whole, an entry naming no master row too; list entries that do not read are dropped,
    // logged.
    explicit PvpProfile(DTO dto);
    // A record from outside: the checks above over `database`; `source` names it in logs.
    PvpProfile(const MasterDatabase& database, DTO dto, std::string_view source,
               ReadNotes* notes = nullptr);
    // The snapshot of a player save record (UserData's save form), as the lobby rows build
    // it; nullopt when the record is no save form.
    static std::optional<PvpProfile> FromSaveRecord(const nlohmann::json& saveForm);

    // Fills the snapshot from the player data (its current team's monsters, copies of the
    // lists), uid the device's app uid.
    void Init(const UserData& data);

    // The record: the lists in their save forms, total_level and battle_rate computed now.
    DTO ToDto() const;

    // A hero record bound to the snapshot's monster list.
    static UserDeck MakeHero(std::int64_t uid, std::string id, bool isDis,
                             std::shared_ptr<const MonsterList> monsters);

    // Why a peer's listed record may not be shown (nick over kMaxNickCodePoints code points
    // or holding control characters or invalid UTF-8, battle rate outside kMinBattleRate..
    // kMaxBattleRate, negative counters); nullopt for a sound record.
    static std::optional<std::string> CheckPeerRecord(const DTO& dto);

    const std::string& GetUid() const { return uid_; }
    const std::string& GetNick() const { return nick_; }
    const MonsterList& GetMonsters() const;
    const std::vector<UserDeck>& GetHeroes() const;
    const std::vector<int>& GetSummonOrder() const;
    const std::vector<ItemAmount>& GetUpgrades() const;
    const std::vector<std::shared_ptr<const TreasureProgress>>& GetTreasures() const;
    const std::vector<PlayerEquipItem>& GetEquipments() const;
    int GetBattleRate() const { return battleRate_; }
    int GetWinCount() const { return win_; }
    int GetLoseCount() const { return lose_; }
    int GetVer() const { return ver_; }
    std::int64_t GetPvpPoint() const { return pt_; }

    // The typed lists (defined where the player types are known).
    struct Lists;

  private:
    void Read(const MasterDatabase& database, DTO dto, std::string_view source, ReadNotes* notes,
              bool checked);

    std::string uid_;
    std::string nick_;
    std::shared_ptr<const Lists> lists_;
    std::int32_t battleRate_ = 0;
    std::int32_t ver_ = 0;
    std::int32_t win_ = 0;
    std::int32_t lose_ = 0;
    std::int64_t pt_ = 0;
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
