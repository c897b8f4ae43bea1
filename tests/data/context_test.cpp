/*
 * Takes GameContext through its start-up steps, Initialize, OpenDatabases and InitManagers, and
 * checks what each leaves ready. The context belongs to the current run: a DataRun has to exist
 * before it is used, and a new run starts with a new context. Data comes either from the built
 * package, compared with the JSON rows of the content folder, or from small tables a test writes
 * itself. Player and ranking saves are written to disk before InitManagers, which loads them.
 */
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/await_task.h"
#include "app/save_dictionary.h"
#include "app/sound_manager_helper.h"
#include "data/game_constants.h"
#include "data/game_context.h"
#include "data/game_define_enums.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "data/master_database_fixture.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/sound/sound_player.h"
#include "foundation/sound/sound_settings.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/task/task.h"
#include "player/game_event_list.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"
#include "pvp/dungeon_ranking_manager.h"
#include "pvp/pvp_ranking_manager.h"

namespace Brevik {
namespace {

using nlohmann::json;
using testing::DataRun;
namespace fs = std::filesystem;

// The databases come from the build folder and the expected rows from the source folder, so a
// package built from older content fails the comparisons.
const fs::path kPackage = fs::path(BREVIK_BINARY_DIR) / "StreamingAssets";
const fs::path kResources = fs::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
const fs::path kContent = fs::path(BREVIK_SOURCE_DIR) / "content";

// Only a name that begins with "L_" is looked up under localize: L_System gives
// content/localize/L_System.json, while MapMaster gives content/masterdb/MapMaster.json.
json Content(const std::string& table) {
    auto folder = table.rfind("L_", 0) == 0 ? "localize" : "masterdb";
    std::ifstream in(kContent / folder / (table + ".json"));
    return json::parse(in);
}

// The boot scene's preparation: the package copies into the data folder.
void PrepareDataFolder(const DataRun& run) {
    // copy_file does not create missing folders, so the data folder has to exist before the loop.
    fs::create_directories(run.dataFolder());
    for (const char* name : {"masterdb.db", "localize.db"})
        fs::copy_file(kPackage / name, run.dataFolder() / name,
                      fs::copy_options::overwrite_existing);
}

TEST(GameContext, BootsHeadlessAndAnswersFromTheSampleContent) {
    DataRun run(kPackage, kResources);
    // Initialize hands back a task. The wait must end without a fatal failure, or the test stops
    // here instead of checking a half-started context.
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
    EXPECT_TRUE(GameContext::IsInitialized());
    PrepareDataFolder(run);
    GameContext::OpenDatabases();
    GameContext::InitManagers();

    auto& db = GameContext::MasterDatabase();
    ASSERT_TRUE(db.IsLoaded());
    ASSERT_TRUE(GameContext::LocalizeManager().IsOpen());

    // Monsters: the first row of every id, indexed ones in table order.
    std::set<std::string> ids;
    // Collects ids in row order, because IndexedMonsters is compared position by position below.
    std::vector<std::string> indexed;
    for (const auto& row : Content("MonsterMaster")) {
        // insert reports false for an id already seen, so only its first row counts. With two rows
        // for "a" costing 3 and 5, the database has to answer 3.
        if (!ids.insert(row["MonsterId"].get<std::string>()).second) continue;
        // A row without MonsterIndex counts as 0 and is left out of the indexed list, though it is
        // still expected in MonstersById.
        if (row.value("MonsterIndex", 0) >= 1) indexed.push_back(row["MonsterId"]);
        EXPECT_EQ(db.MonstersById.at(row["MonsterId"].get<std::string>())->Cost,
                  row.value("Cost", 0));
    }
    EXPECT_EQ(db.MonstersById.size(), ids.size());
    // A fatal check, since the loop below indexes both lists with the same position.
    ASSERT_EQ(db.IndexedMonsters.size(), indexed.size());
    for (std::size_t i = 0; i < indexed.size(); ++i)
        EXPECT_EQ(db.IndexedMonsters[i]->MonsterId, indexed[i]);
    EXPECT_EQ(db.MonstersByCostRank.size(), indexed.size());

    // Every cached list has the content's rows.
    EXPECT_EQ(db.Maps.size(), Content("MapMaster").size());
    EXPECT_EQ(db.Events.size(), Content("EventMaster").size());
    EXPECT_EQ(db.Gifts.size(), Content("GiftMaster").size());
    EXPECT_EQ(db.StageClearRewards.size(), Content("StageClearRewardMaster").size());
    // The rows of this one table are split over two lists, so only their sum can match the row
    // count.
    EXPECT_EQ(db.PvpTopRewards.size() + db.PvpRatioRewards.size(), Content("PVP_Reward").size());
    EXPECT_EQ(db.PvpDifficulties.size(), Content("PVP_Difficulty").size());
    EXPECT_EQ(GameContext::GameEvents().GetEvents().size(), db.Events.size());

    // Query lookups against the content's rows.
    for (const auto& row : Content("MonsterUpgradePrice"))
        EXPECT_EQ(db.GetMonsterUpgradePrice(row["Level"]), row["Price"].get<int>());
    // at(0) throws on an empty array, so the content needs at least one row in this table and in
    // RewardItemMaster.
    const auto board = Content("Leaderboard").at(0);
    EXPECT_EQ(db.GetLeaderboardId(GameDefine::ParseEnum<GameDefine::LeaderboardKind>(
                  board["Key"].get<std::string>())),
              board["and"].get<std::string>());
    const auto reward = Content("RewardItemMaster").at(0);
    EXPECT_FALSE(db.GetRewardItems(reward["RewardId"]).empty());
    EXPECT_EQ(db.GetShopList().size(), Content("ShopMaster").size());

    // Constants stored in the content.
    int checked = 0;
    for (const auto& row : Content("CommonValueMaster")) {
        auto key =
            GameDefine::TryParseEnum<GameDefine::CommonValueKey>(row["Key"].get<std::string>());
        // Rows are skipped when their key is no enum value, has no entry in the constants table or
        // is not an int there. The others are compared with std::stoi of the stored text.
        const auto* entry = key ? GameConstants::Find(*key) : nullptr;
        if (!entry || entry->kind != CommonValueKind::Int) continue;
        // The unusual default makes a row the database failed to find show up as a mismatch.
        EXPECT_EQ(db.GetCommonInt(*key, -12345), std::stoi(row["CommonValue"].get<std::string>()))
            << row["Key"];
        ++checked;
    }
    // Without this, a loop that skipped every row would pass.
    EXPECT_GT(checked, 0);

    // Texts, and the player data of a first start.
    for (const auto& row : Content("L_System")) {
        const std::string english = row.value("ENG", "");
        // Texts with a backslash or a double slash are passed over, so the comparison uses a text
        // without them. The first suitable row is enough, and the loop ends there.
        if (english.empty() || english.find('\\') != std::string::npos ||
            english.find("//") != std::string::npos)
            continue;
        auto key = GameDefine::TryParseEnum<GameDefine::TextKey>(row["Key"].get<std::string>());
        ASSERT_TRUE(key);
        EXPECT_EQ(GameContext::LocalizeManager().GetSystemText(*key), english);
        break;
    }
    // This run has no player save, so map 1 and English are the values a first start gets.
    EXPECT_EQ(GameContext::UserDataManager().GetUserData().GetLastMap(), 1);
    EXPECT_EQ(GameContext::UserDataManager().GetLanguage(), GameDefine::Language::Eng);
    EXPECT_NE(GameContext::Ads(), nullptr) << "the managers' last step puts in the ad provider";
}

TEST(GameContext, ASecondInitializeOnlyWarnsAndClosesNothing) {
    DataRun run;
    run.WritePackageFile("masterdb.db", {{"MonsterMaster", {{{"MonsterId", "a"}}}}});
    run.WritePackageFile("localize.db", {{"L_System", {}}});
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
    GameContext::OpenDatabases();  // copies the package files into the data folder first
    // Created after the first Initialize, so the single warning counted below can only come from
    // the second call.
    eng::log::TestSink sink;
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
    // The search is letter by letter, so this has to follow the spelling of the logged message.
    EXPECT_TRUE(sink.Contains("already initizlied"));
    EXPECT_EQ(sink.Count(eng::log::Level::Warn), 1u);
    EXPECT_TRUE(GameContext::MasterDatabase().IsOpen());
    EXPECT_TRUE(GameContext::LocalizeManager().IsOpen());
}

TEST(GameContext, InitializeReadiesTheSoundPlayerOverTheContextsLoaderAndVolumes) {
    DataRun run;
    // The player can be reached before Initialize, but it is not ready until then.
    EXPECT_FALSE(GameContext::SoundPlayer().IsReady());
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
    auto& sound = GameContext::SoundPlayer();
    ASSERT_TRUE(sound.IsReady());
    // Compares addresses, not levels: the player has to use the very volume object that the
    // settings own, so that a change there reaches it.
    EXPECT_EQ(sound.player()->Volume(), &GameContext::SoundSettings().volume());
    // The resource manager is reachable; battles initialise it when they start.
    EXPECT_FALSE(GameContext::ResourceManager().IsInitialized());
    // Init accepts null as its second argument and still creates the pool.
    GameContext::ResourceManager().Init(&GameContext::AssetLoader(), nullptr);
    EXPECT_NE(GameContext::ResourceManager().GetPool(), nullptr);
}

TEST(GameContext, TouchingItBeforeTheDataFilesExistOpensNothing) {
    DataRun run;
    EXPECT_FALSE(GameContext::IsInitialized());
    EXPECT_FALSE(GameContext::MasterDatabase().IsLoaded());
    EXPECT_EQ(GameContext::MasterDatabase().GetDatabase(), nullptr);
    EXPECT_EQ(GameContext::Ads(), nullptr);
    EXPECT_FALSE(GameContext::UserDataManager().IsLoaded());
    // Closing is allowed when nothing was opened.
    EXPECT_NO_THROW(GameContext::CloseDatabases());
    // Neither the getters nor the close may create the data folder or a save file.
    EXPECT_FALSE(fs::exists(run.dataFolder()));
    EXPECT_FALSE(fs::exists(run.persistent() / "etc.json"));
}

TEST(GameContext, AFailedMasterDataOpenLeavesTheTextsUnopened) {
    DataRun run;  // its package holds no data files
    run.WritePackageFile("localize.db", {{"L_System", {}}});
    // Only the text file is in the package. The master data is opened first and throws, so the
    // text file is neither opened nor copied, as the checks below confirm.
    EXPECT_THROW(GameContext::OpenDatabases(), DataFileError);
    EXPECT_FALSE(GameContext::MasterDatabase().IsLoaded());
    EXPECT_FALSE(GameContext::LocalizeManager().IsOpen());
    EXPECT_FALSE(fs::exists(run.dataFolder() / "localize.db"));
}

TEST(GameContext, EachRunHasAFreshContext) {
    const MasterDatabase* first = nullptr;
    {
        DataRun run;
        run.WritePackageFile("masterdb.db", {{"MonsterMaster", {{{"MonsterId", "a"}}}}});
        run.WritePackageFile("localize.db", {{"L_System", {}}});
        ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(run.runtime(), GameContext::Initialize()));
        GameContext::OpenDatabases();
        // Points into the first run's context, so it may be used only inside this block.
        first = &GameContext::MasterDatabase();
        ASSERT_TRUE(first->IsLoaded());
    }
    // Between the two runs there is no context to answer from, and the access throws instead of
    // reviving the old one.
    EXPECT_THROW(GameContext::MasterDatabase(), std::logic_error);
    DataRun second;
    EXPECT_FALSE(GameContext::IsInitialized());
    EXPECT_FALSE(GameContext::MasterDatabase().IsLoaded());
    EXPECT_TRUE(GameContext::MasterDatabase().MonstersById.empty());
    // A first Initialize of the new run runs its body again.
    eng::log::TestSink sink;
    // If the initialized state outlived its run, this call would only warn and skip its work.
    ASSERT_NO_FATAL_FAILURE(::testing::AwaitTask(second.runtime(), GameContext::Initialize()));
    EXPECT_TRUE(GameContext::IsInitialized());
    EXPECT_FALSE(sink.Contains("already initizlied"));
}

TEST(GameContext, InitManagersLoadsTheDeviceStores) {
    DataRun run;
    run.WriteDataFile("masterdb.db", {{"EventMaster",
                                       {{{"pid", 1},
                                         {"event_type", "COIN"},
                                         {"event_value", 50},
                                         {"start", "2025-01-01 00:00:00"},
                                         {"end", "2025-01-08"}}}}});
    run.WriteDataFile("localize.db", {{"L_System", {}}});
    {
        // The saves have to be on disk before InitManagers runs; the values set here are what the
        // managers are expected to report.
        SaveDictionary etc("etc");
        etc.Set("player_data",
                json{{"nick", "mori"}, {"last_map", 4}, {"last_stage", 7}, {"gem", 12}});
        etc.Set("system_language", std::string("Jpn"));
        etc.Save();
        SaveDictionary pp("pp");
        pp.Set("my_scores",
               json{{"myScores", json::array({json{{"year", 2026},
                                                   {"week", 3},
                                                   {"ranking", json{{"kind", 0}, {"value", 2}, {"valid", true}}},
                                                   {"dto", nullptr}}})}});
        pp.Set("targets", json{{"list", json::array()}, {"ts", 0}});
        pp.Save();
    }
    GameContext::OpenDatabases();
    GameContext::InitManagers();

    auto& users = GameContext::UserDataManager();
    EXPECT_EQ(users.GetNick(), "mori");
    EXPECT_EQ(users.GetUserData().GetLastMap(), 4);
    EXPECT_EQ(users.GetUserData().GetLastStage(), 7);
    EXPECT_EQ(users.GetLanguage(), GameDefine::Language::Jpn);
    ASSERT_EQ(GameContext::PvpRanking().GetMyScores().myScores.size(), 1u);
    // The stored kind 0 with value 2 reads back as position 2, so these numbers are part of the
    // save format.
    EXPECT_EQ(GameContext::PvpRanking().GetMyScores().myScores[0].ranking, RankInfo::AtPosition(2));
    // A stored target list counts as present even though it is empty. No rank score list was
    // saved, so that one has no value.
    EXPECT_TRUE(GameContext::PvpRanking().GetTargets().has_value());
    EXPECT_FALSE(GameContext::PvpRanking().GetRankScoreList().has_value());
    EXPECT_FALSE(GameContext::DungeonRanking().GetRankScoreList() != nullptr);
    ASSERT_EQ(GameContext::GameEvents().GetEvents().size(), 1u);
    // The row's start carries a time of day and its end only a date, and the event made from it is
    // still valid.
    EXPECT_TRUE(GameContext::GameEvents().GetEvents()[0].IsValid());

    // Saving writes back what the save held, also the keys this model does not read.
    users.Save();
    SaveDictionary check("etc");
    ASSERT_TRUE(check.Load());
    json saved;
    ASSERT_TRUE(check.TryGet<json>("player_data", saved));
    EXPECT_EQ(saved["gem"], 12);
    EXPECT_EQ(saved["last_map"], 4);
}

TEST(GameContext, ABrokenPlayerSaveIsKeptAsideBeforeTheFirstRunWrites) {
    DataRun run;
    // The files hold no tables at all; opening them and starting the managers has to work
    // regardless.
    run.WriteDataFile("masterdb.db", {});
    run.WriteDataFile("localize.db", {});
    {
        SaveDictionary etc("etc");
        // The map is stored as text where a number is expected, which is what makes this save
        // unreadable.
        etc.Set("player_data", json{{"last_map", "four"}});
        etc.Save();
    }
    GameContext::OpenDatabases();
    // An unreadable save must not stop the start: the managers come up as on a first run and
    // report what happened.
    ASSERT_NO_THROW(GameContext::InitManagers());
    const auto& report = GameContext::UserDataManager().GetLoadReport();
    EXPECT_TRUE(report.firstRun);
    ASSERT_TRUE(report.keptAside);
    // The kept file holds just the value stored under player_data, not the whole etc save.
    EXPECT_EQ(eng::storage::ReadFile(*report.keptAside), R"({"last_map":"four"})");
}

TEST(GameContext, NeedsARun) {
    // No DataRun exists in this test, so even a plain state query throws.
    EXPECT_THROW(GameContext::IsInitialized(), std::logic_error);
    EXPECT_THROW(GameContext::OpenDatabases(), std::logic_error);
}

}  // namespace
}  // namespace Brevik
