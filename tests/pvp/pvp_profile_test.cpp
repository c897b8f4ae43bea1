/*
 * Exercises PvpProfile along its ways in: from live UserData, from a stored DTO, from a peer's DTO
 * checked against the database, and from a save record in JSON. FillPlayer sets up the player that
 * most of these tests copy, and ToDto gives the form in which two profiles are compared. The tests
 * separate the lenient read of the device's own record from the peer read, which drops or clamps
 * entries and counts them in ReadNotes.
 */
#include "pvp/pvp_profile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/app_uid.h"
#include "battle/game_formula.h"
#include "data/game_context.h"
#include "platform/codec/json_record.h"
#include "player/monster_save_entry.h"
#include "player/player_equip_item.h"
#include "player/player_fixture.h"
#include "player/saved_item_records.h"
#include "player/treasure_progress.h"
#include "player/unit_slot_list.h"
#include "player/user_data.h"
#include "player/user_deck.h"

namespace Brevik {
namespace {

using nlohmann::json;

json ProfileEntry(std::int64_t uid, const char* id, int level, int ev = 0, int add = 0) {
    return json{{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", ev}, {"add_lv", add}};
}

class PvpProfileTest : public testing::PlayerDataTest {
  protected:
    // A player owning three monsters, two of them (m_atk, m_def) in the current team.
    void FillPlayer(UserData& u) {
        auto a = u.AddMonsterEntry("m_atk");
        auto b = u.AddMonsterEntry("m_def");
        auto c = u.AddMonsterEntry("m_cheap");
        a->SetLevel(7);
        b->SetLevel(4);
        c->SetLevel(9);
        // The 0 between the two uids is an empty slot and yields no monster. m_cheap stands in
        // team 2 alone, so it shows whether the other team leaks into a snapshot of team 1.
        u.SetUnitTeams({UnitSlotList(db(), 1, {a->GetUid(), 0, b->GetUid()}),
                        UnitSlotList(db(), 2, {c->GetUid()})});
        u.SetCurrentTeam(1);
        u.AddDeck(*a, false);
        u.LevelUpUpgrade(GameDefine::PlayerUpgradeKind::TOWER_HP);
        u.SetTreasureState(1, 2, 3);
        u.SetSummonOrder({4, 3});
        // One win against two losses, so that swapped counters would be noticed.
        u.AddWin();
        u.AddLose();
        u.AddLose();
    }

    static std::vector<std::string> Ids(const PvpProfile& p) {
        std::vector<std::string> ids;
        for (const auto& m : p.GetMonsters()) ids.push_back(m->GetId());
        return ids;
    }
};

// The counts of equipments, upgrades and treasures are compared with the player's own lists by
// size alone. The monsters, the heroes and the summon order are checked by content.
TEST_F(PvpProfileTest, ASnapshotOfThePlayerHoldsTheCurrentTeamAndCopiesOfTheLists) {
    UserData u;
    FillPlayer(u);
    const PvpProfile profile(u);
    EXPECT_EQ(Ids(profile), (std::vector<std::string>{"m_atk", "m_def"}))
        << "the monster of the other team is never part of the snapshot";
    ASSERT_EQ(profile.GetHeroes().size(), 1u);
    ASSERT_NE(profile.GetHeroes()[0].GetMonsterEntry(), nullptr);
    // Compares addresses, not values: an equal copy of the monster would fail here.
    EXPECT_EQ(profile.GetHeroes()[0].GetMonsterEntry().get(), profile.GetMonsters()[0].get())
        << "a hero is bound to the snapshot's own monster list";
    EXPECT_EQ(profile.GetSummonOrder(), (std::vector<int>{4, 3}));
    EXPECT_EQ(profile.GetEquipments().size(), u.GetEquipments().size());
    EXPECT_EQ(profile.GetUpgrades().size(), u.GetUpgrades().size());
    EXPECT_EQ(profile.GetTreasures().size(), u.GetTreasureProgressList().size());
    EXPECT_EQ(profile.GetWinCount(), 1);
    EXPECT_EQ(profile.GetLoseCount(), 2);
    EXPECT_EQ(profile.GetVer(), 0);
    EXPECT_EQ(profile.GetUid(), AppUid::Get());
    EXPECT_EQ(profile.GetPvpPoint(), u.GetPvpPoint());
    EXPECT_GT(profile.GetBattleRate(), 1);

    // Later changes of the player data do not reach the snapshot.
    u.GetMonsterEntries()[0]->SetLevel(20);
    u.SetSummonOrder({1});
    EXPECT_EQ(profile.GetMonsters()[0]->GetLevel(), 7);
    EXPECT_EQ(profile.GetSummonOrder(), (std::vector<int>{4, 3}));
}

// The player owns a monster, but both slots of the team are 0, so ownership alone puts nothing in
// the snapshot. The list must be an empty JSON array, which nlohmann::json does not treat as equal
// to null.
TEST_F(PvpProfileTest, ATeamWithoutMonstersGivesEmptyMonstersAndTotalLevelZero) {
    UserData u;
    u.AddMonsterEntry("m_atk");
    u.SetUnitTeams({UnitSlotList(db(), 1, {0, 0})});
    u.SetCurrentTeam(1);
    const auto dto = PvpProfile(u).ToDto();
    EXPECT_EQ(dto.monsters, json::array());
    EXPECT_EQ(dto.total_level, 0);
}

TEST_F(PvpProfileTest, ARecordReadBackRecomputesTotalLevelAndBattleRateAndKeepsTheRest) {
    UserData u;
    FillPlayer(u);
    PvpProfile::DTO record = PvpProfile(u).ToDto();
    const int totalLevel = record.total_level;
    const int battleRate = record.battle_rate;
    ASSERT_GT(totalLevel, 0);
    // Both numbers are falsified on purpose. GetBattleRate answers the 123 as read, while ToDto
    // computes total level and battle rate anew from the contents, so the false values do not
    // survive a write.
    record.total_level = 9999;
    record.battle_rate = 123;
    record.ver = 3;
    const PvpProfile back(record);
    EXPECT_EQ(back.GetBattleRate(), 123) << "the read snapshot answers the record's rate";
    EXPECT_EQ(back.GetVer(), 3);
    const auto again = back.ToDto();
    EXPECT_EQ(again.total_level, totalLevel);
    EXPECT_EQ(again.battle_rate, battleRate);
    // Starts from the altered record so that ver 3 and the other fields must come through
    // unchanged, then puts back the two values that ToDto recomputes.
    PvpProfile::DTO expected = record;
    expected.total_level = totalLevel;
    expected.battle_rate = battleRate;
    EXPECT_EQ(again, expected) << eng::codec::ToJson(again).dump();
    EXPECT_EQ(again.summon_order, json::array({4, 3}));
}

TEST_F(PvpProfileTest, ThePeerCheckedReadDropsWhatCannotBePlayedAndTheStoredReadKeepsIt) {
    PvpProfile::DTO dto;
    dto.uid = "peer";
    // One sound monster, then an unknown id, a second use of uid 1 and a value that is no object.
    // The peer read keeps just the first.
    dto.monsters = json::array({ProfileEntry(1, "m_atk", 5), ProfileEntry(2, "m_gone", 5),
                                ProfileEntry(1, "m_def", 2), "not a record"});
    dto.heroes = json::array({json{{"uid", 1}, {"id", "m_atk"}, {"isDis", false}}, 7});
    dto.upgrade = json::array({json{{"lv", 99}, {"type", "TOWER_HP"}}});
    dto.p_equip = json::array({json{{"lv", 1}, {"id", 999}}});
    dto.summon_order = json::array({3, -1, "x", 4});

    PvpProfile::ReadNotes notes;
    const PvpProfile checked(db(), dto, "peer.json", &notes);
    EXPECT_EQ(Ids(checked), (std::vector<std::string>{"m_atk"}));
    EXPECT_EQ(checked.GetHeroes().size(), 1u);
    ASSERT_EQ(checked.GetUpgrades().size(), 1u);
    EXPECT_EQ(checked.GetUpgrades()[0].GetLevel(), 10) << "clamped to the upgrade's last level";
    ASSERT_EQ(checked.GetEquipments().size(), 1u);
    EXPECT_FALSE(checked.GetEquipments()[0].IsUsable()) << "an unknown equipment adds nothing";
    EXPECT_EQ(checked.GetSummonOrder(), (std::vector<int>{3, 4}));
    // Three monsters, the hero given as 7, and the summon entries -1 and "x" make six. The unknown
    // equipment stays in its list as unusable and is not counted; the upgrade lowered from 99 to
    // 10 is the single clamp.
    EXPECT_EQ(notes.dropped.size(), 6u) << json(notes.dropped).dump();
    EXPECT_EQ(notes.clamped.size(), 1u);

    const PvpProfile stored(dto);
    // The stored read skips the database and uid checks, so the unknown id and the repeated uid
    // stay. The plain string still gives no monster.
    EXPECT_EQ(Ids(stored), (std::vector<std::string>{"m_atk", "m_gone", "m_def"}))
        << "the device's own copy writes back what it read";
    EXPECT_EQ(stored.GetUpgrades()[0].GetLevel(), 99);
}

TEST_F(PvpProfileTest, PeerRecordChecks) {
    struct Case {
        const char* name;
        std::function<void(PvpProfile::DTO&)> change;
        bool sound;
    };
    // The nickname limit counts code points, not bytes: 16 letters plus 16 three-byte characters
    // take 64 bytes and pass, while 33 letters fail. The bytes C2 85 are valid UTF-8 for U+0085,
    // so that case is refused as a control character and not as bad encoding.
    const Case cases[] = {
        {"sound", [](auto&) {}, true},
        {"32 code points", [](auto& d) { d.nick = std::string(16, 'a'); for (int i = 0; i < 16; ++i) d.nick += "\xEA\xB0\x80"; }, true},
        {"33 characters", [](auto& d) { d.nick = std::string(33, 'a'); }, false},
        {"control character", [](auto& d) { d.nick = "a\nb"; }, false},
        {"C1 control", [](auto& d) { d.nick = "a\xC2\x85"; }, false},
        {"invalid UTF-8", [](auto& d) { d.nick = "a\xFF"; }, false},
        {"rate 0", [](auto& d) { d.battle_rate = 0; }, false},
        {"rate 10^7", [](auto& d) { d.battle_rate = 10'000'000; }, true},
        {"rate above 10^7", [](auto& d) { d.battle_rate = 10'000'001; }, false},
        {"negative win", [](auto& d) { d.win = -1; }, false},
        {"negative pt", [](auto& d) { d.pt = -1; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh sound record and changes one field, so a refusal can be
        // traced to that field. The rate is set to 1 because 0 is refused.
        PvpProfile::DTO dto;
        dto.nick = "Rival";
        dto.battle_rate = 1;
        c.change(dto);
        // CheckPeerRecord returns a value when it objects, so an empty optional means the record
        // is sound.
        EXPECT_EQ(!PvpProfile::CheckPeerRecord(dto).has_value(), c.sound) << c.name;
    }
}

TEST_F(PvpProfileTest, ASaveRecordGivesTheSnapshotOfThatPlayer) {
    UserData u;
    FillPlayer(u);
    // Goes through the JSON form of the player's save data and must end in the same DTO as a
    // snapshot taken straight from the player. A save that is an array instead of an object gives
    // no profile.
    const json form = eng::codec::ToJson(u.GetDto());
    const auto profile = PvpProfile::FromSaveRecord(form);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->ToDto(), PvpProfile(u).ToDto());
    EXPECT_FALSE(PvpProfile::FromSaveRecord(json::array()));
}

}  // namespace
}  // namespace Brevik
