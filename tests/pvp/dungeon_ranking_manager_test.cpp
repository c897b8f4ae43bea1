// The dungeon ranking's board of an opponent kept on the device, and the current match.
#include "pvp/dungeon_ranking_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/save_dictionary.h"
#include "data/master_database_fixture.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik::testing {
namespace {

TileRecord Tile(int r, int c, int hp, int max) {
    TileRecord t;
    t.SetPosition(c, r);
    t.SetHp(hp, max);
    return t;
}

TEST(DungeonRankingTileSetTest, ABoardIsKeptForItsOpponentOnly) {
    DataRun run;
    {
        DungeonRankingManager ranking;
        ASSERT_TRUE(ranking.SaveTileSet("op-7", {Tile(0, 1, 40, 90), Tile(2, 3, 5, 5)}));
    }
    DungeonRankingManager read;
    read.Init();
    const auto tiles = read.GetTileSet("op-7");
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].ToDto(), Tile(0, 1, 40, 90).ToDto());
    EXPECT_EQ(tiles[1].ToDto(), Tile(2, 3, 5, 5).ToDto());
    EXPECT_TRUE(read.GetTileSet("someone-else").empty());
}

TEST(DungeonRankingTileSetTest, AMalformedStoredBoardReadsEmpty) {
    DataRun run;
    for (const char* stored : {R"({"uid":"op","tiles":[{"r":"x"}]})", R"({"uid":"op","tiles":3})",
                               R"([1,2])", R"({"uid":5})"}) {
        SCOPED_TRACE(stored);
        SaveDictionary store(DungeonRankingManager::kStoreName);
        store.SetRaw("dungeon_continue", stored);
        store.Save();
        DungeonRankingManager read;
        read.Init();
        EXPECT_TRUE(read.GetTileSet("op").empty());
    }
}

TEST(CurrentMatchTest, TheMatchBeingPlayedIsKeptUntilReplaced) {
    DataRun run;
    PvpRankingManager pvp;
    DungeonRankingManager dungeon;
    EXPECT_EQ(pvp.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(dungeon.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(dungeon.GetCurrentMap(), nullptr);
    PvpProfile::DTO profile;
    profile.uid = "op-1";
    auto match = std::make_shared<PvpHistoryEntry>("", PvpProfile(profile), 0, 0, 0);
    match->SetDiff(GameDefine::PvpDifficulty::HARD);
    pvp.SetCurrentMatchRecord(match);
    dungeon.SetCurrentMatchRecord(match);
    ASSERT_NE(pvp.GetCurrentMatchRecord(), nullptr);
    EXPECT_EQ(pvp.GetCurrentMatchRecord()->GetUid(), "op-1");
    EXPECT_EQ(pvp.GetCurrentMatchRecord()->GetDiff(), GameDefine::PvpDifficulty::HARD);
    EXPECT_EQ(dungeon.GetCurrentMatchRecord()->GetUid(), "op-1");
}

}  // namespace
}  // namespace Brevik::testing
