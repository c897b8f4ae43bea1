/*
 * Checks the battle harness at three depths: the scenario parser alone, whole runs with a scripted
 * driver, and whole runs with the real one. Scenario text goes into RunText, which validates it,
 * opens the driver on a fresh data root, steps frames until a result or the frame limit, and
 * returns status, frame count and hash. ScriptedDriver records what the harness did to it, without
 * playing a battle. The fixture owns the scratch folder and one scripted driver that keeps some
 * counters across the runs of a test. RealBattleTest reuses that fixture but takes a new driver
 * for each run.
 */
#include "battle/harness/battle_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "app/save_dictionary.h"
#include "platform/core/stable_hash.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using nlohmann::json;

const std::filesystem::path kScenarios =
    std::filesystem::path(BREVIK_SOURCE_DIR) / "tests" / "battle" / "scenarios";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, which
// then fails in the parser rather than here.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A NORMAL form that is valid as it stands. Each caller gets its own copy to alter, so one case
// cannot affect the next.
json Story() {
    return json{{"mode", "NORMAL"}, {"map", 1},     {"stage", 1},
                {"seed", 5},        {"step", 0.02}, {"frame_limit", 600}};
}

TEST(BattleScenarioForm, ReadsEveryMember) {
    std::string error;
    const auto s =
        ParseBattleScenario(ReadText(kScenarios / "pvp_win.json"), "pvp_win.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->mode, ScenarioMode::PVP);
    EXPECT_EQ(s->seed, 18u);
    EXPECT_FLOAT_EQ(s->step, 1.0f / 60.0f);
    EXPECT_EQ(s->battleSpeed, 1);
    EXPECT_EQ(s->difficulty, GameDefine::PvpDifficultyLevel::EASY);
    EXPECT_EQ(s->opponentProfile.at("nick"), "Tilde");
    EXPECT_EQ(s->player.at("last_map"), 2);
    EXPECT_EQ(s->frameLimit, 108000);
    const auto d = ParseBattleScenario(ReadText(kScenarios / "dungeon_loss.json"), "d", error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->dungeonMap, 5);
    EXPECT_EQ(d->difficulty, GameDefine::PvpDifficultyLevel::LEGEND);
}

TEST(BattleScenarioForm, RefusesABadFormWithAClearError) {
    struct Case {
        const char* what;
        json patch;  // merged over Story(); null members removed
        const char* message;
    };
    const Case cases[] = {
        {"unknown mode", {{"mode", "ARENA"}}, "unknown mode 'ARENA'"},
        {"no mode", {{"mode", nullptr}}, "'mode' is missing"},
        {"no map", {{"map", nullptr}}, "'map' is missing"},
        {"stage 0", {{"stage", 0}}, "'stage' is 0"},
        {"fractional map", {{"map", 1.5}}, "'map' is not an integer"},
        {"negative seed", {{"seed", -1}}, "'seed'"},
        {"text seed", {{"seed", "7"}}, "'seed'"},
        // Past the battle generator's range a seed is refused, never folded onto another.
        {"seed 2^31 - 1",
         {{"seed", 2147483647}},
         "outside the battle generator's range 0..2147483646"},
        {"seed 2^32 - 2", {{"seed", 4294967294ull}}, "outside the battle generator's range"},
        {"seed 2^64 - 1",
         {{"seed", 18446744073709551615ull}},
         "outside the battle generator's range"},
        {"zero step", {{"step", 0}}, "'step'"},
        {"long step", {{"step", 0.5}}, "'step'"},
        {"speed 4", {{"battle_speed", 4}}, "'battle_speed' is 4"},
        {"no limit", {{"frame_limit", nullptr}}, "'frame_limit' is missing"},
        {"huge limit", {{"frame_limit", 18446744073709551615ull}}, "'frame_limit' is out of range"},
        {"unknown member", {{"seeds", 3}}, "unknown member 'seeds'"},
        {"player not a form", {{"player", "x"}}, "'player'"},
        {"opponent in a story", {{"opponent", {{"difficulty", "HARD"}}}}, "only for PVP"},
        {"dungeon map in a story", {{"dungeon_map", 2}}, "only for DUNGEON"},
        {"pvp without opponent", {{"mode", "PVP"}}, "'opponent' is missing"},
        {"dungeon without map",
         {{"mode", "DUNGEON"}, {"opponent", {{"profile", json::object()}, {"difficulty", "EASY"}}}},
         "'dungeon_map' is missing"},
        {"bad difficulty",
         {{"mode", "PVP"}, {"opponent", {{"profile", json::object()}, {"difficulty", "Hard"}}}},
         "unknown difficulty 'Hard'"},
    };
    for (const Case& c : cases) {
        json j = Story();
        j.merge_patch(c.patch);
        std::string error;
        EXPECT_FALSE(ParseBattleScenario(j.dump(), "case.json", error)) << c.what;
        // rfind with position 0 only matches at the start, so each error must open with the file
        // name it was given.
        EXPECT_EQ(error.rfind("case.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // The ends of the range are two battles: seeds 1 and 2^31 - 1.
    std::set<int> battleSeeds;
    for (std::int64_t seed : {0LL, 1LL, 2147483646LL}) {
        json j = Story();
        j["seed"] = seed;
        const auto parsed = ParseBattleScenario(j.dump(), "case.json", error);
        ASSERT_TRUE(parsed) << error;
        // BattleSeed is the scenario seed plus one: 0 gives 1 and 2147483646 gives 2147483647, the
        // largest 32-bit int, which is why 2147483647 itself is refused. The set would shrink if
        // two seeds met.
        battleSeeds.insert(parsed->BattleSeed());
    }
    EXPECT_EQ(battleSeeds, (std::set<int>{1, 2, 2147483647}));
    EXPECT_FALSE(ParseBattleScenario("{\"mode\": ", "x.json", error));
    EXPECT_NE(error.find("x.json: not a readable scenario"), std::string::npos);
    // Valid JSON is not enough; an array at the top level is refused too.
    EXPECT_FALSE(ParseBattleScenario("[]", "x.json", error));
}

// A stand-in for the battle driver: the outcome after a fixed number of frames, a state
// made of the seed and the frames played.
class ScriptedDriver final : public BattleDriverPort {
  public:
    // Counts the attempt before it can refuse, so opens also shows whether the harness reached the
    // driver at all. frames restarts at 0 for each run, but answers does not, so it adds up over a
    // test.
    bool Open(BattleHarnessSession& session, std::string& error) override {
        ++opens;
        if (refuse) {
            error = "no current match";
            return false;
        }
        seed = session.scenario().seed;
        frames = 0;
        startUtc = session.clock().UtcNow();
        persistent = session.runtime().application().persistentDataPath();
        // The check comes before the write: the marker can only be there if an earlier run's data
        // root was reused.
        leftover = std::filesystem::exists(persistent / "marker");
        std::ofstream(persistent / "marker") << "run";
        // Reading through a store of its own shows that the harness put the player's save in place
        // before Open. A missing key leaves an empty string, which the later json::parse in the
        // test would reject.
        SaveDictionary store(UserDataManager::kStoreName);
        store.Load();
        savedForm = store.GetRaw(UserDataManager::kPlayerDataKey).value_or("");
        return true;
    }
    void BeforeFrame(BattleHarnessSession&) override { ++frames; }
    // Empty means the battle is still going. From frame endAt on, the same outcome comes back on
    // each call.
    std::optional<BattleOutcome> Result() const override {
        if (frames < endAt) return std::nullopt;
        return win ? BattleOutcome::WIN : BattleOutcome::LOSE;
    }
    void AnswerResult() override { ++answers; }
    // Fixed at 60 frames a second whatever step the scenario sets: 150 frames read as 2.5 seconds.
    float GameTime() const override { return static_cast<float>(frames) / 60.0f; }
    // With only the seed and the frame count hashed, runs of equal seed and length feed the hash
    // the same input, and a changed seed alters it from the first frame.
    void HashState(eng::StableHash& hash) const override { hash.Add(seed).Add(frames); }
    // The reward shows only after AnswerResult, so a gain is the difference between a reading
    // before and one after: coin 0 to 190, stage 1-1 to 1-2. Since answers is kept between runs, a
    // second run on one driver starts with the reward already there.
    PlayerDataFacts ReadPlayerData() const override {
        PlayerDataFacts f;
        f.coin = answers > 0 ? 190 : 0;
        f.exp = answers > 0 ? 33 : 0;
        f.lastMap = 1;
        f.lastStage = answers > 0 ? 2 : 1;
        return f;
    }

    std::uint64_t seed = 0;
    std::int64_t frames = 0;
    std::int64_t endAt = 150;
    bool win = true;
    bool refuse = false;
    int opens = 0;
    int answers = 0;
    bool leftover = false;
    std::string savedForm;
    std::filesystem::path persistent;
    std::chrono::system_clock::time_point startUtc;
};

class BattleHarnessTest : public ::testing::Test {
  protected:
    // The random suffix gives each test its own folder, so tests running at once in other
    // processes do not share files.
    BattleHarnessTest() {
        std::random_device rd;
        paths.streamingAssets = std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
        paths.resources = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
        paths.scratch = std::filesystem::temp_directory_path() /
                        ("brevik-harness-test-" + std::to_string(rd()));
        std::filesystem::create_directories(paths.scratch);
    }
    ~BattleHarnessTest() override {
        // The error_code form reports failure instead of throwing, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(paths.scratch, ec);
    }
    BattleRunResult Run(const json& scenario, BattleDriverPort* port) {
        return BattleHarness::RunText(scenario.dump(), "case.json", paths, port);
    }
    // Each run must delete its own data root but leave the scratch folder itself: is_empty throws
    // on a missing path.
    bool ScratchEmpty() const { return std::filesystem::is_empty(paths.scratch); }

    HarnessPaths paths;
    ScriptedDriver driver;
};

TEST_F(BattleHarnessTest, FreshRunsGiveOneHashChainAndAnotherSeedDiffers) {
    const json story = json::parse(ReadText(kScenarios / "story_1_1.json"));
    const BattleRunResult first = Run(story, &driver);
    ASSERT_EQ(first.status, RunStatus::WIN) << first.error;
    EXPECT_FALSE(driver.leftover);
    const BattleRunResult second = Run(story, &driver);
    EXPECT_FALSE(driver.leftover);  // nothing of the first run's data root is left
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.frames, 150);
    EXPECT_EQ(driver.answers, 2);
    json other = story;
    other["seed"] = 99;
    EXPECT_NE(Run(other, &driver).hash, first.hash);
    EXPECT_EQ(driver.startUtc, BattleHarnessSession::kStartUtc());
    EXPECT_EQ(json::parse(driver.savedForm).at("nick"), "Harness");
    EXPECT_TRUE(ScratchEmpty());
    EXPECT_EQ(BattleHarness::FormatLine(first),
              "NORMAL WIN frames=150 time=2.500 coin=+190 exp=+33 stars=+0 progress=1-1>1-2 "
              "hash=" +
                  first.hash);
    EXPECT_EQ(BattleHarness::ExitCode(first), 0);
}

TEST_F(BattleHarnessTest, TheFrameLimitEndsARunAsATimeout) {
    json story = Story();
    // The limit of 100 falls before the driver's frame 150, so the run stops with no result and
    // nothing is answered.
    story["frame_limit"] = 100;
    const BattleRunResult r = Run(story, &driver);
    EXPECT_EQ(r.status, RunStatus::TIMEOUT);
    EXPECT_EQ(r.frames, 100);
    EXPECT_EQ(driver.answers, 0);
    EXPECT_NE(BattleHarness::ExitCode(r), 0);
    EXPECT_EQ(BattleHarness::FormatLine(r).rfind("NORMAL TIMEOUT frames=100 ", 0), 0u);
}

TEST_F(BattleHarnessTest, ScenariosTheMasterDataLacksAreRefusedBeforeAnythingPlays) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"bad_map.json", "unknown NORMAL map 7"},
        {"bad_stage.json", "unknown stage 1-11"},
        {"bad_boss_map.json", "unknown BOSS map 2"},
        {"bad_dungeon_map.json", "unknown dungeon map 99"},
        {"bad_snapshot.json", "malformed snapshot"},
        {"bad_snapshot_lists.json", "malformed snapshot"},
        {"bad_mode.json", "unknown mode"},
        {"bad_json.json", "not a readable scenario"},
    };
    for (const Case& c : cases) {
        const BattleRunResult r =
            BattleHarness::RunText(ReadText(kScenarios / "bad" / c.file), c.file, paths, &driver);
        EXPECT_EQ(r.status, RunStatus::ERROR) << c.file;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
        EXPECT_NE(BattleHarness::ExitCode(r), 0);
    }
    // The driver was never opened, so each refusal came from the checks on the form or the master
    // data alone.
    EXPECT_EQ(driver.opens, 0);
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(BattleHarnessTest, EveryCommittedScenarioIsValidAndWaitsForTheDriver) {
    int count = 0;
    // The iterator does not go into subfolders, so the forms under bad are left out of the count.
    for (const auto& entry : std::filesystem::directory_iterator(kScenarios)) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        const auto name = entry.path().filename().string();
        // With no driver given, a valid scenario passes each check and stops at the missing
        // driver; a faulty one would end with a different error.
        const BattleRunResult r =
            BattleHarness::RunText(ReadText(entry.path()), name, paths, nullptr);
        EXPECT_EQ(r.status, RunStatus::ERROR) << name;
        EXPECT_EQ(r.error, "battle driver not available") << name << ": " << r.error;
        EXPECT_TRUE(r.modeKnown);
    }
    // A lower bound, so adding a scenario does not break this test, while an empty folder does.
    EXPECT_GE(count, 9);
    EXPECT_TRUE(ScratchEmpty());
}

TEST_F(BattleHarnessTest, ADriverThatRefusesToStartIsAnError) {
    driver.refuse = true;
    const BattleRunResult r = Run(Story(), &driver);
    EXPECT_EQ(r.status, RunStatus::ERROR);
    EXPECT_EQ(BattleHarness::FormatLine(r),
              "NORMAL ERROR case.json: the battle refused to start: no current match");
}

}  // namespace
}  // namespace Brevik

namespace Brevik {
namespace {

// The real driver: every committed scenario plays to its result twice in fresh runtimes
// with one hash chain, the committed one; another seed gives another chain.
class RealBattleTest : public BattleHarnessTest {
  protected:
    // A new driver for each run keeps its state from passing between them. RunText gets a plain
    // pointer; the local port holds the driver until the run is over.
    BattleRunResult RunReal(const json& scenario, const std::string& name) {
        auto port = MakeBattleDriverPort();
        return BattleHarness::RunText(scenario.dump(), name, paths, port.get());
    }
};

TEST_F(RealBattleTest, EveryScenarioPlaysTheSameBattleTwiceAndMatchesItsCommittedHash) {
    // The hash file sits beside the scenario folder, not in it, so the directory loop above does
    // not take it for a scenario.
    const json expected = json::parse(ReadText(kScenarios.parent_path() / "expected_hashes.json"));
    struct Case {
        const char* file;
        RunStatus status;
    };
    const Case cases[] = {
        {"story_1_1", RunStatus::WIN},       {"story_1_10_first_clear", RunStatus::WIN},
        {"story_2_9_lost", RunStatus::LOSE}, {"boss_1", RunStatus::WIN},
        {"defence_1", RunStatus::WIN},       {"dungeon_win", RunStatus::WIN},
        {"dungeon_loss", RunStatus::LOSE},   {"pvp_win", RunStatus::WIN},
        {"pvp_loss", RunStatus::LOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const json scenario = json::parse(ReadText(kScenarios / (std::string(c.file) + ".json")));
        const BattleRunResult first = RunReal(scenario, c.file);
        // A wrong outcome ends the test here, before the hashes of a different battle are
        // compared.
        ASSERT_EQ(first.status, c.status) << BattleHarness::FormatLine(first);
        const BattleRunResult second = RunReal(scenario, c.file);
        EXPECT_EQ(second.hash, first.hash);
        EXPECT_EQ(second.frames, first.frames);
        ASSERT_TRUE(expected.contains(c.file));
        EXPECT_EQ(expected.at(c.file).get<std::string>(), first.hash)
            << "a deliberate change rewrites tests/battle/expected_hashes.json with "
               "brevik-battle --write-expected";
        json other = scenario;
        // Only the hash of this run is compared, not its status, since another seed may end the
        // battle differently.
        other["seed"] = scenario.at("seed").get<int>() + 1001;
        EXPECT_NE(RunReal(other, c.file).hash, first.hash);
    }
    EXPECT_TRUE(ScratchEmpty());
}

}  // namespace
}  // namespace Brevik

namespace Brevik {
namespace {

TEST_F(RealBattleTest, AScenarioSaveThatDoesNotReadIsAnErrorNamingTheField) {
    json scenario = json::parse(ReadText(kScenarios / "story_1_1.json"));
    // Text where a number belongs: the scenario form itself is accepted, and the failure comes
    // when the player save is read.
    scenario["player"]["coin"] = "lots";
    const BattleRunResult r = RunReal(scenario, "story_1_1.json");
    EXPECT_EQ(r.status, RunStatus::ERROR) << BattleHarness::FormatLine(r);
    EXPECT_EQ(r.error.rfind("story_1_1.json: ", 0), 0u) << r.error;
    EXPECT_EQ(BattleHarness::ExitCode(r), 2);
    EXPECT_NE(r.error.find("player save does not read"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("coin"), std::string::npos) << r.error;
    EXPECT_TRUE(r.hash.empty()) << "nothing played, nothing to record";
}

}  // namespace
}  // namespace Brevik

namespace Brevik {
namespace {

// The battle speed of a scenario is the base time scale once the battle is set up (the
// speed widget's start-up, finding no item, sets it back to 1 first).
TEST_F(RealBattleTest, TheScenariosBattleSpeedSurvivesTheSpeedWidget) {
    json scenario = json::parse(ReadText(kScenarios / "story_1_1.json"));
    const BattleRunResult normal = RunReal(scenario, "story_1_1");
    scenario["battle_speed"] = 3;
    const BattleRunResult fast = RunReal(scenario, "story_1_1");
    ASSERT_EQ(fast.status, normal.status) << BattleHarness::FormatLine(fast);
    // At triple speed the frames should drop to about a third; asking for under half leaves room
    // for a battle that does not scale exactly. With 9000 normal frames, 3000 fast ones give 6000
    // < 9000, while a speed set back to 1 would give 18000 and fail.
    EXPECT_LT(fast.frames * 2, normal.frames) << "three game seconds a real one";
}

}  // namespace
}  // namespace Brevik
