// GameUtil's game rules: level curves, stage clears, soul limits, the weighted draw, skill
// unlocks, boost items, animation lengths and the thrown arc.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/save_dictionary.h"
#include "battle/game_formula.h"
#include "battle/stage_group_progress.h"
#include "data/game_context.h"
#include "foundation/util/game_util.h"
#include "foundation/util/weighted_picker.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skeleton_animation.h"
#include "platform/skel/skeleton_data_asset.h"
#include "player/owned_monster.h"
#include "player/player_fixture.h"
#include "player/saved_item_records.h"
#include "player/seeded_random.h"
#include "player/user_data_manager.h"

namespace Brevik {
namespace {

using GameDefine::ConsumeKind;
using GameDefine::MapKind;

TEST(GameUtilCurves, LevelCurveAndLerpByLevel) {
    // With both factors at 1 the curve is a straight line from 10 to 110 that is full at level
    // 200: level 100 gives 10 + 100 * 100 / 200 = 60.
    EXPECT_EQ(GameUtil::CalcLevelCurve(200, 10, 110, 1, 1, true), 110);
    EXPECT_EQ(GameUtil::CalcLevelCurve(100, 10, 110, 1, 1, true), 60);
    // Levels past 200 are included, because the value must not climb above the end value.
    for (int level : {1, 50, 150, 200, 400})
        EXPECT_LE(GameUtil::CalcLevelCurve(level, 10, 110, 1, 2, true), 110) << level;
    struct Case {
        int level, max, from, to, value;
    };
    // Level 1 gives the start and the maximum level the end, so level 5 of 10 is 100 + 100 * 4 / 9
    // = 144.4, cut to 144. Levels 0 and 99 are held to the ends. A maximum of 1 leaves no steps to
    // divide by and gives the start value at whatever level.
    for (Case c :
         {Case{1, 10, 100, 200, 100}, Case{10, 10, 100, 200, 200}, Case{5, 10, 100, 200, 144},
          Case{0, 10, 100, 200, 100}, Case{99, 10, 100, 200, 200}, Case{7, 1, 100, 200, 100}}) {
        EXPECT_EQ(GameUtil::LerpByLevel(c.level, c.max, c.from, c.to), c.value) << c.level;
        // GameUtil and GameFormula offer the same function, and one table keeps them from drifting
        // apart.
        EXPECT_EQ(GameFormula::LerpByLevel(c.level, c.max, c.from, c.to), c.value) << c.level;
    }
    // The map is the tens part: 3 * 10 + 7 = 37.
    EXPECT_EQ(GameUtil::GetStageNumber(3, 7), 37);
    // A full level of 0 or less has no curve (it would be an infinite or NaN value).
    for (int full : {0, -3})
        EXPECT_THROW(GameUtil::CalcLevelCurveTo(5, full, 10, 110, 1, 1, false),
                     std::invalid_argument)
            << full;
}

TEST(GameUtilDraw, WeightedDrawFollowsTheWeights) {
    // The fixed seed makes the statistics below come out the same on each run.
    SeededRandom random(20261230);
    struct Case {
        std::vector<int> weights, excluded;
        std::map<int, double> share;  // expected chance per index
    };
    // The shares list just the indexes that may be drawn. Excluding an index also takes its weight
    // out of the total: without the 4, the weights 2 and 2 are worth one half each.
    const Case cases[] = {
        {{5, 1}, {}, {{0, 5.0 / 6}, {1, 1.0 / 6}}},
        {{0, 3, 0, 5}, {}, {{1, 3.0 / 8}, {3, 5.0 / 8}}},
        {{4, -9, 4}, {}, {{0, 0.5}, {2, 0.5}}},  // a negative weight counts as 0
        {{2, 2, 4}, {2}, {{0, 0.5}, {1, 0.5}}},
    };
    // At a chance of one half, 60000 draws have a standard deviation of about 0.002, so the
    // tolerance of 0.01 is nearly five of them wide.
    constexpr int kDraws = 60000;
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i)
            ++seen[GameUtil::PickWeightedIndex(c.weights, c.excluded, random)];
        for (const auto& [index, count] : seen) {
            ASSERT_TRUE(c.share.count(index)) << "drew " << index;
            EXPECT_NEAR(count / static_cast<double>(kDraws), c.share.at(index), 0.01) << index;
        }
        // The loop above checks indexes that were drawn; this catches an expected index that never
        // came up.
        EXPECT_EQ(seen.size(), c.share.size());
    }
    const std::vector<int> weights{1, 2, 3};
    // With nothing left to draw the result is -1, whether by exclusion, zero weights or an empty
    // list. Callers must test for it before using the result as an index.
    EXPECT_EQ(GameUtil::PickWeightedIndex(weights, std::vector<int>{0, 1, 2}, random), -1);
    EXPECT_EQ(GameUtil::PickWeightedIndex(std::vector<int>{0, 0}, {}, random), -1);
    EXPECT_EQ(GameUtil::PickWeightedIndex(std::vector<int>{}, {}, random), -1);
}

// The index draw and the battle's picker are one draw: on the same table and seed they
// spend the same random calls and give the same winners.
TEST(GameUtilDraw, TheIndexDrawIsThePickersDraw) {
    const std::vector<int> weights{3, 0, 7, 1, 9, 2};
    // Two sources with one seed rather than a shared one: if either side spent an extra random
    // call, the sequences would part and a later round would differ.
    SeededRandom forIndex(77);
    SeededRandom forPicker(77);
    for (int i = 0; i < 500; ++i) {
        Util::WeightedPicker<int> picker(forPicker);
        // The picker gets the positive weights in index order, with the index as its value.
        // Another order could map the same random number to another winner.
        for (std::size_t k = 0; k < weights.size(); ++k)
            if (weights[k] > 0) picker.Add(static_cast<int>(k), weights[k]);
        ASSERT_EQ(GameUtil::PickWeightedIndex(weights, {}, forIndex), picker.Draw().first) << i;
    }
}

// The game-wide source belongs to its run: one a run put in is gone with that run.
TEST(GameUtilRandom, EachRunHasItsOwnSource) {
    // Declared outside the block because the run holds a pointer to it. It is also still alive at
    // the last check, so no other source can have its address.
    SeededRandom put(1);
    {
        eng::Runtime first{eng::RuntimeOptions{}};
        RandomSource* own = &GameUtil::GlobalRandom();
        GameUtil::SetGlobalRandom(&put);
        EXPECT_EQ(&GameUtil::GlobalRandom(), &put);
        GameUtil::SetGlobalRandom(nullptr);
        EXPECT_EQ(&GameUtil::GlobalRandom(), own) << "null puts the run's own back";
        // Put in again so that the run ends with a foreign source still set, which is the
        // situation the last check is about.
        GameUtil::SetGlobalRandom(&put);
    }
    eng::Runtime later{eng::RuntimeOptions{}};
    EXPECT_NE(&GameUtil::GlobalRandom(), &put) << "a source put in outlived its run";
}

TEST(GameUtilArc, ALevelShotBendsUpAndARandomSideComesFromTheSource) {
    SeededRandom random(5);
    // The point at index 1 is the bend: t = 0.5 of the way along a throw of length 10 gives x = 5,
    // and the height factor 0.5 * 10 gives y = 5. The height factor comes before t in the
    // arguments.
    auto right = GameUtil::MakeCurvePoints({0, 0, 0}, {10, 0, 0}, 0.5f, 0.5f, false, random);
    EXPECT_FLOAT_EQ(right[1].x, 5);
    EXPECT_FLOAT_EQ(right[1].y, 5);
    // A side taken from the direction of flight would flip for this reversed throw and bend down.
    auto left = GameUtil::MakeCurvePoints({10, 0, 0}, {0, 0, 0}, 0.5f, 0.5f, false, random);
    EXPECT_FLOAT_EQ(left[1].y, 5) << "a throw to the left bends up as well";
    int up = 0;
    // The random side should go up about 100 times in 200, with a standard deviation of 7, so the
    // bounds 60 and 140 leave ample room while still refusing a fixed side.
    for (int i = 0; i < 200; ++i)
        up += GameUtil::MakeCurvePoints({0, 0, 0}, {10, 0, 0}, 0.5f, 2.0f, true, random)[1].y > 0;
    EXPECT_GT(up, 60);
    EXPECT_LT(up, 140);
    // t = 2 is held to 1, which puts the bend above the target at x = 10 and not at 20.
    EXPECT_FLOAT_EQ(
        GameUtil::MakeCurvePoints({0, 0, 0}, {10, 0, 0}, 0.5f, 2.0f, false, random)[1].x, 10)
        << "t is clamped";
}

TEST(GameUtilBoost, BoostItemsAreTheSixSpeedKinds) {
    // The boost kinds are the enum values 3 to 8, so a kind inserted among them would shift what
    // this loop tests.
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(GameUtil::IsBoostItem(static_cast<ConsumeKind>(k)), k >= 3) << k;
    AutoGenerated::DB::ConsumeItem item;
    item.ConsumeType = "MERGE_BOOST_3X";
    // The overload for a row decides by the ConsumeType text.
    EXPECT_TRUE(GameUtil::IsBoostItem(item));
    item.ConsumeType = "MONSTER_SOUL";
    EXPECT_FALSE(GameUtil::IsBoostItem(item));
}

TEST(GameUtilAnimation, ClipLengthsByName) {
    eng::RuntimeOptions options;
    options.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(options);
    auto* go = eng::GameObject::Create("panel");
    auto* animator = go->AddComponent<eng::anim::Animator>();
    EXPECT_EQ(GameUtil::GetAnimationClipLength(animator, "show"), 0) << "no controller";
    animator->SetRuntimeAnimatorController(eng::anim::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"name": "c", "parameters": [],
            "clips": [{"name": "idle", "length": 1}, {"name": "show", "length": 0.5}],
            "layers": [{"name": "Base", "states": [{"name": "idle", "clip": "idle"}],
                        "defaultState": "idle"}]})"),
        "c"));
    // "show" is a clip that no state of the layer plays, so the length is looked up among the
    // controller's clips and not its states.
    EXPECT_FLOAT_EQ(GameUtil::GetAnimationClipLength(animator, "show"), 0.5f);
    // An unknown clip and a null animator both give 0, the same as a clip of no length, so callers
    // get no error to react to.
    EXPECT_EQ(GameUtil::GetAnimationClipLength(animator, "hide"), 0);
    EXPECT_EQ(GameUtil::GetAnimationClipLength(nullptr, "show"), 0);
    // The search climbs from the child, which has no Animator, to the panel that does.
    EXPECT_EQ(GameUtil::GetComponentInParents<eng::anim::Animator>(
                  eng::GameObject::Create("child", go->transform())->transform()),
              animator);
}

TEST(GameUtilAnimation, SkeletonEventsAndDurationsByName) {
    eng::RuntimeOptions options;
    options.clock = std::make_shared<eng::ManualClock>();
    eng::Runtime runtime(options);
    auto* actor = eng::GameObject::Create("actor")->AddComponent<eng::skel::SkeletonAnimation>();
    actor->SetSkeletonDataAsset(eng::skel::SkeletonDataAsset::LoadFile(
        std::string(BREVIK_SOURCE_DIR) + "/tests/platform/skel/fixtures/creature.skel.json"));
    // The skeleton can be built once its data is set, so this comes after the asset.
    actor->Initialize(true);
    // The fixture's attack keys "strike" twice and "ready" once over one second.
    EXPECT_EQ(GameUtil::CountSkeletonEvents(actor, "attack", "strike"), 2);
    EXPECT_EQ(GameUtil::CountSkeletonEvents(actor, "attack", "ready"), 1);
    // Event names must match in full; a prefix counts nothing. Unknown animations and a null actor
    // give 0 as well.
    EXPECT_EQ(GameUtil::CountSkeletonEvents(actor, "attack", "strik"), 0);
    EXPECT_EQ(GameUtil::CountSkeletonEvents(actor, "fly", "strike"), 0);
    EXPECT_EQ(GameUtil::CountSkeletonEvents(nullptr, "attack", "strike"), 0);
    EXPECT_FLOAT_EQ(GameUtil::GetSkeletonAnimationDuration(actor, "attack"), 1.0f);
    EXPECT_EQ(GameUtil::GetSkeletonAnimationDuration(actor, "fly"), 0);
}

// Story map 1 (5 stages), 2, Boss map 4 and Defence map 6; a soul table for levels 1-2.
class GameUtilRulesTest : public testing::PlayerDataTest {
  protected:
    // Prepares the master tables and leaves the player unloaded; a test that needs progress calls
    // LoadPlayer itself.
    void SetUp() override {
        auto tables = testing::PlayerTables();
        for (auto& [name, rows] : tables)
            if (name == "MapMaster")
                rows.push_back(nlohmann::json{
                    {"pid", 9}, {"MapType", "Defence"}, {"MapId", 6}, {"StageGroupId", "g2"}});
        // The Speed row is a decoy: it is the one row for level 3, so a lookup that ignored the
        // type would find it.
        tables.emplace_back("SoulMaster",
                            std::vector<nlohmann::json>{
                                {{"pid", 1}, {"Type", "Max"}, {"Level", 1}, {"Grade8", 3}},
                                {{"pid", 2}, {"Type", "Max"}, {"Level", 2}, {"Grade8", 5}},
                                {{"pid", 3}, {"Type", "Speed"}, {"Level", 3}, {"Grade8", 9}}});
        run.WriteDataFile("masterdb.db", tables);
        GameContext::MasterDatabase().Open();
    }
    // Stores the given save and then loads it. Init comes last because it reads what Save has
    // written.
    void LoadPlayer(nlohmann::json save) {
        SaveDictionary store(UserDataManager::kStoreName);
        store.SetRaw(UserDataManager::kPlayerDataKey, save.dump());
        store.Save();
        GameContext::UserDataManager().Init();
    }
};

TEST_F(GameUtilRulesTest, StageClearsOnStoryBossAndDefenceMaps) {
    LoadPlayer({{"last_map", 1}, {"last_stage", 3}, {"last_boss", 4}, {"last_def", 5}});
    struct Case {
        int map, stage;
        GameDefine::MapType kind;
        bool cleared;
    };
    // On story maps the saved stage itself is not yet cleared: with 1-3 saved, 1-2 is done but 1-3
    // is not, nor is a later map. For bosses the saved map counts as cleared (4 against 4).
    // Defence map 6 lies beyond the saved 5.
    for (Case c : {Case{1, 3, MapKind::Story, false}, Case{1, 2, MapKind::Story, true},
                   Case{1, 4, MapKind::Story, false}, Case{2, 1, MapKind::Story, false},
                   Case{4, 1, MapKind::Boss, true}, Case{6, 1, MapKind::Defence, false}}) {
        SCOPED_TRACE(::testing::Message() << c.map << "-" << c.stage);
        EXPECT_EQ(GameUtil::IsStageCleared(StageGroupProgress(c.map, c.stage, c.kind)), c.cleared);
    }
}

TEST_F(GameUtilRulesTest, SoulLimitByTheUpgradeLevel) {
    const std::vector<ItemAmount> none;
    const std::vector<ItemAmount> level2{ItemAmount(GameDefine::PlayerUpgradeKind::SOUL_MAX, 2)};
    // Without upgrades the Max row of level 1 applies, whose Grade8 is 3: grade 3 answers true and
    // grade 4 false. An upgrade to level 2 moves the mark to 5.
    EXPECT_TRUE(GameUtil::IsSoulMaxGradeReached(3, none));
    EXPECT_FALSE(GameUtil::IsSoulMaxGradeReached(4, none));
    EXPECT_TRUE(GameUtil::IsSoulMaxGradeReached(5, level2));
    // The arguments are the grade and then the level. A level without a Max row answers false and
    // raises no error.
    EXPECT_FALSE(GameUtil::IsSoulMaxGradeReachedAtLevel(1, 3)) << "no Max row for level 3";
    // The soul limit upgrade does not affect the stat rate, which stays at 1.
    EXPECT_EQ(GameUtil::GetMonsterStatRate(3, level2), 1.0f);
}

TEST_F(GameUtilRulesTest, SkillUnlocksFromTheEvolutionRows) {
    OwnedMonster withRows("m_atk", 1, 0, 0);
    OwnedMonster without("m_def", 1, 0, 0);
    // 0 is a real answer here as well as the one for m_def, which has no evolution rows, so the
    // value alone does not tell the two apart.
    EXPECT_EQ(GameUtil::GetSkill1UnlockEvolution(withRows), 0);
    EXPECT_EQ(GameUtil::GetSkill2UnlockEvolution(withRows), 2);
    EXPECT_EQ(GameUtil::GetSkill2UnlockEvolution(without), 0);
}

}  // namespace
}  // namespace Brevik
