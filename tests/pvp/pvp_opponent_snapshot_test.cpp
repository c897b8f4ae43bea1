/*
 * Checks how text becomes an opponent snapshot: which flaws cost a single monster entry and which
 * refuse the whole text. Entry and Profile build JSON that is dumped to a string, and the
 * fixture's Read hands it to PvpOpponentSnapshot::Read together with the test database. A refusal
 * comes back as an empty optional plus a message in the fixture's error member. The last test
 * covers the parsing of difficulty names.
 */
#include "pvp/pvp_opponent_snapshot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "player/player_fixture.h"

namespace Brevik {
namespace {

using nlohmann::json;

json Entry(std::int64_t uid, const char* id, int level, int ev = 0, int add = 0) {
    return json{{"uid", uid}, {"id", id}, {"level", level}, {"ev_count", ev}, {"add_lv", add}};
}

json Profile(json monsters) {
    return json{{"nick", "Rival"},          {"uid", "opp-1"},
                {"total_level", 40},        {"battle_rate", 1200},
                {"monsters", monsters},     {"heroes", json::array()},
                {"upgrade", json::array()}, {"treasure", json::array()},
                {"p_equip", json::array()}, {"summon_order", json::array({4, 3})}};
}

class PvpOpponentSnapshotTest : public testing::PlayerDataTest {
  protected:
    std::optional<PvpOpponentSnapshot> Read(const std::string& text) {
        // Emptied before each read, so a message left by an earlier case cannot satisfy the checks
        // of a later one.
        error.clear();
        return PvpOpponentSnapshot::Read(text, db(), "opponent.json", error);
    }
    std::string error;
};

// Index 3 reuses uid 11 with another id and is dropped, so the first holder of a uid wins. The
// last entry shows the lower bound: level 0 is accepted. The indexes in the messages count
// positions in the input, not in the filtered list.
TEST_F(PvpOpponentSnapshotTest, BadEntriesAreDroppedAndTheRestKeepTheirOrder) {
    const json monsters = json::array({
        Entry(11, "m_atk", 5),
        Entry(12, "m_missing", 5),  // unknown id
        Entry(13, "m_def", -1),     // negative level
        Entry(11, "m_cheap", 2),    // duplicate uid
        Entry(14, "m_def", 3, -2),  // negative evolution count
        Entry(15, "m_cheap", 0, 0, 1),
    });
    const auto snapshot = Read(Profile(monsters).dump());
    ASSERT_TRUE(snapshot) << error;
    ASSERT_EQ(snapshot->monsters.size(), 2u);
    EXPECT_EQ(snapshot->monsters[0].uid, 11);
    EXPECT_EQ(snapshot->monsters[0].id, "m_atk");
    EXPECT_EQ(snapshot->monsters[1].uid, 15);
    EXPECT_EQ(snapshot->dropped,
              (std::vector<std::string>{
                  "monsters[1]: unknown monster id 'm_missing'", "monsters[2]: negative level",
                  "monsters[3]: duplicate uid 11", "monsters[4]: negative level"}));
    // The profile itself carries only the kept entries.
    EXPECT_EQ(snapshot->profile.ToDto().monsters.size(), 2u);
    EXPECT_EQ(snapshot->profile.GetNick(), "Rival");
    EXPECT_EQ(snapshot->profile.ToDto().summon_order, json::array({4, 3}));
}

TEST_F(PvpOpponentSnapshotTest, ASnapshotThatDoesNotParseIsRefused) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The brackets are balanced, so this is well-formed JSON: 40 arrays inside one object. The
    // refusal therefore has to come from the nesting depth and not from a syntax error.
    std::string deep = "{\"monsters\":";
    for (int i = 0; i < 40; ++i) deep += "[";
    for (int i = 0; i < 40; ++i) deep += "]";
    deep += "}";
    // Wrong JSON types refuse the whole text, even inside one monster entry, while an unknown id
    // or a negative level drops just that entry.
    const Case cases[] = {
        {"{\"nick\": \"x\", ", "not a readable snapshot"},
        {"[1, 2]", "not a JSON object"},
        {json{{"total_level", "forty"}}.dump(), "not a PvpProfile"},
        {json{{"total_level", 1e12}}.dump(), "not a PvpProfile"},
        {json{{"monsters", json{{"a", 1}}}}.dump(), "not an array"},
        {Profile(json::array({json{{"uid", "eleven"}, {"id", "m_atk"}}})).dump(), "monsters[0]"},
        {Profile(json::array({json::array({1})})).dump(), "monsters[0]"},
        {deep, "nest"},
        {std::string(PvpOpponentSnapshot::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // The cut to 60 characters keeps a failure of the oversized case from printing more than
        // kMaxBytes spaces.
        EXPECT_FALSE(Read(c.text)) << c.text.substr(0, 60);
        EXPECT_NE(error.find("opponent.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(PvpOpponentSnapshotTest, TooManyMonstersAreRefused) {
    json monsters = json::array();
    // The inclusive bound makes kMaxMonsters + 1 entries. Their uids differ and their id is known,
    // so the count is what gets them refused.
    for (std::size_t i = 0; i <= PvpOpponentSnapshot::kMaxMonsters; ++i) {
        monsters.push_back(Entry(static_cast<std::int64_t>(i), "m_atk", 1));
    }
    EXPECT_FALSE(Read(Profile(monsters).dump()));
    EXPECT_NE(error.find("more than"), std::string::npos);
}

TEST(PvpDifficultyNames, OnlyExactValueNames) {
    EXPECT_EQ(ParsePvpDifficulty("HARD"), GameDefine::PvpDifficultyLevel::HARD);
    EXPECT_EQ(ParsePvpDifficulty("VERY_HARD"), GameDefine::PvpDifficultyLevel::VERY_HARD);
    EXPECT_FALSE(ParsePvpDifficulty("hard"));
    EXPECT_FALSE(ParsePvpDifficulty(""));
}

}  // namespace
}  // namespace Brevik
