// Animated panels: the show and hide waits by the controller's clips, the hand-over to the
// next panel found in the scene or made from its template, and a missing next panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/ui/sample_animation_panels.h"
#include "foundation/ui/ui_world.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace Brevik::testing {
namespace {

using Common::SampleNextPanel;
using Common::SampleStartPanel;

// A controller with "show" and "hide" triggers and the given clips.
eng::anim::AnimatorControllerPtr Controller(const nlohmann::json& clips) {
    // One object inside an array. The idle state has no clip and no transitions, so the triggers
    // lead nowhere, and the waits under test can take their length only from the clip list.
    nlohmann::json states = nlohmann::json::array({{{"name", "idle"}}});
    return eng::anim::AnimatorController::FromJson(
        {{"parameters",
          {{{"name", "show"}, {"type", "Trigger"}}, {{"name", "hide"}, {"type", "Trigger"}}}},
         {"clips", clips},
         {"defaultState", "idle"},
         {"states", states}},
        "test");
}

// Members are built before the constructor body runs, so the world is up by the time types are
// registered and the root canvas is made.
class AnimationPanelTest : public ::testing::Test {
  protected:
    AnimationPanelTest() {
        eng::anim::RegisterTypes();  // the controller loader, as the game registers it
        SampleStartPanel::RegisterType();
        SampleNextPanel::RegisterType();
        root = eng::GameObject::CreateUI("PanelRoot");
        root->AddComponent<eng::ui::Canvas>();
    }
    template <class T>
    T* MakePanel(const char* name, eng::anim::AnimatorControllerPtr controller = {}) {
        // Panels are made as children of the root, which lets a test check where a panel made from
        // a template ends up.
        eng::GameObject* go = eng::GameObject::CreateUI(name, root->transform());
        go->AddComponent<eng::ui::Canvas>();
        // Without a controller no animator is added at all, which leaves it to the panel to supply
        // its own. The animator goes on before the panel, so it is in place when the panel is
        // added.
        if (controller)
            go->AddComponent<eng::anim::Animator>()->SetRuntimeAnimatorController(controller);
        return go->AddComponent<T>();
    }
    // Frames until the flag is set (0: already set); -1 after 200 frames.
    int FramesUntil(const bool& flag) {
        // The flag is a reference because event listeners set it while the frames run. It is
        // tested before the first frame, so an event raised inside the call under test counts as
        // 0.
        for (int n = 0; n <= 200; ++n) {
            if (flag) return n;
            world.Frames(1);
        }
        return -1;
    }

    UiWorld world;
    eng::GameObject* root = nullptr;
};

TEST_F(AnimationPanelTest, HideWaitsItsClipElseTheShowClipElseNothing) {
    struct Case {
        const char* what;
        nlohmann::json clips;
        int frames;  // at 60 frames a second
    };
    // The expected frames are clip length times 60: 0.25 s gives 15 and 0.5 s gives 30. In the
    // first case both clips exist, so 15 rather than 30 shows that the hide clip takes precedence.
    const Case cases[] = {
        {"hide clip",
         {{{"name", "show"}, {"length", 0.5}}, {{"name", "hide"}, {"length", 0.25}}},
         15},
        {"show clip only", {{{"name", "show"}, {"length", 0.5}}}, 30},
        {"neither", nlohmann::json::array(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* panel = MakePanel<SampleStartPanel>("start", Controller(c.clips));
        bool hidden = false;
        // The listener goes on before Hide, because with no clip to wait for the event may be
        // raised during the call.
        panel->evtOnHideComplete.Add([&] { hidden = true; });
        panel->Hide();
        // The hide hook runs right in the call; only the completion event waits for the clip.
        EXPECT_EQ(panel->hides, 1);
        const int frames = FramesUntil(hidden);
        // One frame of slack on either side allows for rounding when frame times are summed, so 15
        // accepts 14 to 16.
        EXPECT_GE(frames, c.frames - 1);
        EXPECT_LE(frames, c.frames + 1);
        eng::Object::Destroy(panel->gameObject());
        // Destroy is deferred, so a frame has to pass before the next case makes its own panel
        // under the same name.
        world.Frames(1);
    }
}

TEST_F(AnimationPanelTest, ShowEnablesThePanelAndCompletesAfterTheShowClip) {
    // No animator of its own: the default controller (show 0.5 s) is added.
    auto* panel = MakePanel<SampleStartPanel>("start");
    // Switched off first, so that the enabled state checked below can only come from Show.
    panel->PanelComponent()->SetEnabled(false);
    bool shown = false;
    panel->evtOnShowComplete.Add([&] { shown = true; });
    panel->Show(7);
    EXPECT_TRUE(panel->PanelComponent()->enabled());
    EXPECT_EQ(panel->lastArg, 7);
    ASSERT_NE(panel->PanelAnimator(), nullptr);
    ASSERT_NE(panel->PanelAnimator()->runtimeAnimatorController(), nullptr);
    // The default show clip of 0.5 s is 30 frames at 60 a second, with one frame of slack either
    // way.
    const int frames = FramesUntil(shown);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
}

TEST_F(AnimationPanelTest, HandOverReusesTheNextPanelInTheSceneAndDisablesThisOne) {
    // Controllers without clips make the hide wait zero, so the hand-over is done within the two
    // frames run below.
    auto* start = MakePanel<SampleStartPanel>("start", Controller(nlohmann::json::array()));
    auto* next = MakePanel<SampleNextPanel>("next", Controller(nlohmann::json::array()));
    // Any object would do as the argument; the test only checks that the same one reaches the next
    // panel.
    eng::Ref<eng::GameObject> arg(root);
    start->NextPanelFromPrefab<SampleNextPanel>(arg);
    world.Frames(2);
    EXPECT_EQ(next->inits, 1);
    EXPECT_EQ(next->lastArg.get(), root);
    // Only the panel component is switched off. The game object stays active, which is why a later
    // Show can bring the panel back without making it again.
    EXPECT_FALSE(start->PanelComponent()->enabled());
    EXPECT_TRUE(start->gameObject()->activeSelf()) << "stays in the scene";
    // A count of one shows that the existing panel was used and no second one was made from the
    // template.
    EXPECT_EQ(eng::Object::FindObjectsOfType<SampleNextPanel>().size(), 1u);
    start->Show(2);
    EXPECT_TRUE(start->PanelComponent()->enabled()) << "enabled again";
}

TEST_F(AnimationPanelTest, HandOverMakesTheNextPanelFromItsTemplateWhenNoneIsThere) {
    auto* start = MakePanel<SampleStartPanel>("start", Controller(nlohmann::json::array()));
    // The argument is an empty reference; the next panel is still initialised once.
    start->NextPanelFromPrefab<SampleNextPanel>(eng::Ref<eng::GameObject>());
    world.Frames(2);
    auto* made = eng::Object::FindObjectOfType<SampleNextPanel>();
    ASSERT_NE(made, nullptr);
    // The new panel becomes a sibling of the one it replaces, under the same root.
    EXPECT_EQ(made->transform()->parent(), root->transform());
    EXPECT_EQ(made->inits, 1);
    EXPECT_FALSE(start->PanelComponent()->enabled());
}

TEST_F(AnimationPanelTest, NoNextPanelInTheSceneLeavesThisPanelAsItIs) {
    auto* start = MakePanel<SampleStartPanel>("start", Controller(nlohmann::json::array()));
    // Unlike the prefab form, this one only looks in the scene. With nothing found it must stop
    // before hiding, or the screen would be left with no panel.
    start->NextPanelFromSceneObject<SampleNextPanel>(eng::Ref<eng::GameObject>());
    world.Frames(2);
    EXPECT_EQ(start->hides, 0);
    EXPECT_TRUE(start->PanelComponent()->enabled());
    EXPECT_EQ(eng::Object::FindObjectOfType<SampleNextPanel>(), nullptr);
}

}  // namespace
}  // namespace Brevik::testing
