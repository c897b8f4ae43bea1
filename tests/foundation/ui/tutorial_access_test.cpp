// Tutorial access and the small scene scripts: the runner made only when needed and again
// after a scene change, the marker scaler, and the keyboard unit controller.
#include "foundation/ui/tutorial_access.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/go_tutorial_manager.h"
#include "app/network_loading_indicator.h"
#include "data/tutorial_step.h"
#include "data/game_context.h"
#include "foundation/ui/tutorial_custom_object_scaler.h"
#include "foundation/ui/ui_world.h"
#include "foundation/ui/unit_control.h"
#include "foundation/ui/unit_team_ref.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "player/unit_slot_list.h"

namespace Brevik::testing {
namespace {

class TutorialAccessTest : public ::testing::Test {
  protected:
    TutorialAccessTest() {
        // The world member is already built when this body runs, so there is a current scene
        // manager. The empty scene gives the tests something to change to without bringing objects
        // of its own.
        eng::SceneManager::Current().Register("ScEmpty", [](eng::Scene) {});
    }
    Core::TutorialAccess& Tutorial() { return GameContext::Tutorial(); }
    UiWorld world;
};

// Follows one runner from before it exists, through a scene change, to the stop. The queries come
// first, because GetTutorialManager makes the runner and would spoil the checks that nothing is
// there.
TEST_F(TutorialAccessTest, AskingMakesNoRunnerAndTheRunnerGoesOnThroughASceneChange) {
    EXPECT_FALSE(Tutorial().IsTutorialMode());
    EXPECT_FALSE(Tutorial().IsTutorialMode(1));
    EXPECT_FALSE(Tutorial().HasRunner());
    EXPECT_EQ(eng::GameObject::Find("GoTutorialManager"), nullptr);

    bool ended = false;
    GoTutorialManager* first = Tutorial().GetTutorialManager();
    // Group 3 has a single delay step, which is still running when the scene has changed. Only the
    // running group answers to its number: 3 is on, 4 is not.
    first->TutorialStart(3,
                         {TutorialStep(GameDefine::TutorialStepKind::DELAY, "100", std::nullopt)},
                         [&](bool) { ended = true; });
    EXPECT_TRUE(Tutorial().IsTutorialMode());
    EXPECT_TRUE(Tutorial().IsTutorialMode(3));
    EXPECT_FALSE(Tutorial().IsTutorialMode(4));

    eng::SceneManager::Current().LoadScene("ScEmpty");
    world.Frames(2);
    EXPECT_TRUE(Tutorial().IsTutorialMode(3)) << "a group goes on through a scene change";
    // The same pointer shows that the runner itself was kept, not replaced by a new one that took
    // over the group.
    EXPECT_EQ(Tutorial().GetTutorialManager(), first);
    Tutorial().StopTutorial();
    EXPECT_FALSE(Tutorial().IsTutorialMode(3));
    // Stopping ends the mode but does not call the end call-back, so code waiting for that call
    // hears nothing after a stop.
    EXPECT_FALSE(ended);
    // A group without rows leaves the mode off.
    Tutorial().StartTutorial(5, {});
    EXPECT_FALSE(Tutorial().IsTutorialMode(5));
}

// The overlay object is made by the first Show; neither a query nor a Hide creates it. Showing is
// a plain on or off state and not a count.
TEST_F(TutorialAccessTest, NetworkOverlayShowsHidesAndOutlivesScenes) {
    auto& overlay = GameContext::NetworkLoading();
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_EQ(eng::GameObject::Find("NetworkLoading"), nullptr) << "asking makes nothing";
    EXPECT_NO_THROW(overlay.Hide()) << "nothing shown: nothing to hide";
    EXPECT_EQ(eng::GameObject::Find("NetworkLoading"), nullptr) << "hiding makes nothing";
    overlay.Show();
    // A second Show needs no second Hide: the single Hide after the scene change is enough to take
    // the overlay away.
    overlay.Show();
    eng::SceneManager::Current().LoadScene("ScEmpty");
    world.Frames(2);
    EXPECT_TRUE(overlay.IsShowing());
    overlay.Hide();
    EXPECT_FALSE(overlay.IsShowing());
    {
        // The lock hides the overlay when it leaves its scope, so the Show inside needs no Hide of
        // its own, even on an early return.
        auto lock = overlay.Lock();
        overlay.Show();
        EXPECT_TRUE(overlay.IsShowing());
    }
    EXPECT_FALSE(overlay.IsShowing());
}

// A page refers to its team and holds no copy, so edits made after the pages are built show
// through them. The teams vector must therefore not grow or go away while the pages are in use.
TEST_F(TutorialAccessTest, TeamPagesShowTheTeamsLaterEdits) {
    std::vector<UnitSlotList> teams{{GameContext::MasterDatabase(), 1, {11, 0, 13}},
                                    {GameContext::MasterDatabase(), 2, {21}}};
    std::vector<Util::UnitTeamRef> pages;
    for (auto& team : teams) pages.emplace_back(team);
    // Zero marks an empty slot. Adding 12 to {11, 0, 13} fills the gap and gives {11, 12, 13};
    // removing 21 from {21} leaves the slot in place as {0}.
    teams[0].AddUnit(12);
    teams[1].RemoveUnit(21);
    EXPECT_EQ(pages[0].Team->GetUnitId(), 1);
    EXPECT_EQ(pages[0].Team->GetUnits(), (std::vector<std::int64_t>{11, 12, 13}));
    EXPECT_EQ(pages[1].Team->GetUnits(), (std::vector<std::int64_t>{0}));
}

// The scale is worked out again in each frame, so it follows a target that changes size: 200 x 100
// gives 20 x 10, then 50 x 40 gives 5 x 4. The z scale is 0.
TEST_F(TutorialAccessTest, MarkerScalesToATenthOfItsTarget) {
    auto* target = eng::GameObject::CreateUI("target")->rectTransform();
    target->SetSizeDelta({200, 100});
    auto* marker =
        eng::GameObject::Create("marker")->AddComponent<Util::TutorialCustomObjectScaler>();
    marker->SetTarget(target);
    world.Frames(1);
    EXPECT_EQ(marker->transform()->localScale(), (eng::Vector3{20, 10, 0}));
    target->SetSizeDelta({50, 40});
    world.Frames(1);
    EXPECT_EQ(marker->transform()->localScale(), (eng::Vector3{5, 4, 0}));
}

TEST_F(TutorialAccessTest, UnitWalksRunsAfterTwoSecondsAndIdlesOnRelease) {
    eng::anim::RegisterTypes();
    // A small state graph in which run can be reached only from walk, and idle_1 leads only to
    // walk. A unit that has stopped must therefore walk again before it can run.
    const auto controller = eng::anim::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "walk", "type": "Trigger"}, {"name": "run", "type": "Trigger"},
                     {"name": "idle_1", "type": "Trigger"}],
      "defaultState": "idle",
      "states": [
        {"name": "idle", "transitions": [{"to": "walk", "conditions": [{"parameter": "walk"}]}]},
        {"name": "walk", "transitions": [{"to": "run", "conditions": [{"parameter": "run"}]},
                                         {"to": "idle_1", "conditions": [{"parameter": "idle_1"}]}]},
        {"name": "run", "transitions": [{"to": "idle_1", "conditions": [{"parameter": "idle_1"}]}]},
        {"name": "idle_1", "transitions": [{"to": "walk", "conditions": [{"parameter": "walk"}]}]}]
    })"),
                                                                    "unit");
    auto* go = eng::GameObject::Create("unit");
    auto* animator = go->AddComponent<eng::anim::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* unit = go->AddComponent<Util::UnitControl>();
    auto& queue = eng::input::Input::Current().queue();
    // The state info only answers whether it has a given name, so the known names are tried in
    // turn; "?" means that none of them matched.
    auto state = [&] {
        for (const char* s : {"idle", "walk", "run", "idle_1"})
            if (animator->GetCurrentAnimatorStateInfo(0).IsName(s)) return std::string(s);
        return std::string("?");
    };
    world.Frames(1);
    // The key and the axis are pushed together, as a held key would set both.
    queue.PushKeyDown(eng::input::KeyCode::D);
    queue.PushAxis("Horizontal", 1);
    world.Seconds(1);
    EXPECT_EQ(state(), "walk");
    EXPECT_GT(go->transform()->position().x, 0.0f);
    // One second of walking plus 1.5 more makes 2.5, past the two seconds after which the unit
    // runs.
    world.Seconds(1.5f);
    EXPECT_EQ(state(), "run");
    queue.PushAxis("Horizontal", 0);
    queue.PushKeyUp(eng::input::KeyCode::D);
    world.Frames(3);
    EXPECT_EQ(state(), "idle_1");
    // The release sets the start time back to 0, so the time already walked does not count towards
    // the next run.
    EXPECT_EQ(unit->RunStartTime(), 0.0f);
    // Only the axis is pushed this time, and the unit walks all the same. After one second it must
    // still be walking; had the earlier 2.5 seconds been kept, it would be running.
    queue.PushAxis("Horizontal", -1);
    world.Seconds(1);
    EXPECT_EQ(state(), "walk") << "the count starts again";
    EXPECT_LT(go->transform()->localScale().x, 0.0f) << "faces left";
}

}  // namespace
}  // namespace Brevik::testing
