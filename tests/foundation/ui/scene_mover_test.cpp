// Scene changes through the fade on test scenes: refusals, the dialog and pause clean-up,
// real-time fades at time scale 0, the order of the scene calls, unknown names and scenes
// without their root component.
#include "foundation/ui/scene_mover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_context.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/raw_image.h"

namespace Brevik::testing {
namespace {

using Core::SceneMover;
using Util::TimeScaleControl;

// The scenes are made by the registered functions and have no way to reach the fixture, so they
// record through this pointer, which the fixture sets for one test.
std::vector<std::string>* gCalls = nullptr;

// Gives -1 when there is no cover object, so a negative value means no cover at all, while 0 is a
// cover that is there but fully transparent.
float CoverAlpha() {
    eng::GameObject* cover = eng::GameObject::Find("sc_move_fade_panel_image/RawImage");
    return cover ? cover->GetComponent<eng::ui::RawImage>()->color().a : -1;
}

class ScTest : public Kelvrun::Manager::Scene::BaseSceneOf<int> {
  public:
    void Init(int argument) override {
        // The alpha is logged as a whole percentage, rounded by adding 0.5: an opaque cover gives
        // 100. Without a cover, -1 becomes -99.5, and the cast cuts it towards zero, which is why
        // the expected lists say "cover -99".
        gCalls->push_back(Name() + " Init " + std::to_string(argument) + " cover " +
                          std::to_string(static_cast<int>(CoverAlpha() * 100 + 0.5f)));
    }
    void Loaded() override { gCalls->push_back(Name() + " Loaded"); }
    void UnloadStart() override { gCalls->push_back(Name() + " UnloadStart"); }
    void Unloaded() override { gCalls->push_back(Name() + " Unloaded"); }
    virtual std::string Name() const = 0;
};
class ScOne final : public ScTest {
    std::string Name() const override { return "ScOne"; }
};
class ScTwo final : public ScTest {
    std::string Name() const override { return "ScTwo"; }
};

// The loading screen between two scenes: records what it was told and its progress.
class ScLoad final : public Kelvrun::Manager::Scene::BaseLoadingScene {
  protected:
    void Loaded() override { gCalls->push_back("ScLoad Loaded"); }
    void Unloaded() override { gCalls->push_back("ScLoad Unloaded"); }
    // The first report and the last.
    void OnLoadProgress(float p) override {
        // How many reports come in between depends on the frames the load takes, so only the first
        // one and those at exactly 1 are kept. The cast cuts fractions, so any first report below
        // 1 reads "progress 0".
        if (!reported || p == 1)
            gCalls->push_back("progress " + std::to_string(static_cast<int>(p)) + " " +
                              BeforeSceneName() + " -> " + NextSceneName());
        reported = true;
    }
    // Not reset: each load of the loading scene makes a new component, which starts again with
    // false.
    bool reported = false;
};

class SceneMoverTest : public ::testing::Test {
  protected:
    SceneMoverTest() {
        // The members are built before this body, so calls already exists when its address is
        // taken.
        gCalls = &calls;
        auto& scenes = eng::SceneManager::Current();
        // The registered name equals the class name, since the templated moves ask for a scene by
        // the name of its type.
        scenes.Register("ScOne",
                        [](eng::Scene) { eng::GameObject::Create("root")->AddComponent<ScOne>(); });
        scenes.Register("ScTwo",
                        [](eng::Scene) { eng::GameObject::Create("root")->AddComponent<ScTwo>(); });
        // A root object without a scene component, for the case where the load works but nothing
        // can be initialised.
        scenes.Register("ScBare", [](eng::Scene) { eng::GameObject::Create("root"); });
        // The name under which the mover looks for its loading scene; no test asks for it
        // directly.
        scenes.Register(
            "test", [](eng::Scene) { eng::GameObject::Create("root")->AddComponent<ScLoad>(); });
        GameContext::DialogManager().Init();
    }
    ~SceneMoverTest() override { gCalls = nullptr; }
    SceneMover& Mover() { return GameContext::SceneMover(); }
    float Scale() { return eng::Runtime::Current()->time().timeScale(); }
    // Real-time frames until the mover is idle and the cover gone.
    void Settle() {
        // Both conditions are needed, as the mover and the cover need not finish in the same
        // frame. The limit of 200 frames stops a stuck change from hanging the test.
        for (int i = 0; i < 200 && (Mover().IsLoading() || CoverAlpha() >= 0); ++i) world.Frames(1);
    }

    UiWorld world;
    std::vector<std::string> calls;
};

TEST_F(SceneMoverTest, ChangesCallTheScenesInOrderAndInitRunsUnderTheCover) {
    EXPECT_EQ(Mover().GetCurrentScene(), nullptr);
    ASSERT_TRUE((Mover().MoveSceneWithFade<ScOne>(7)));
    EXPECT_TRUE(Mover().IsLoading());
    Settle();
    ASSERT_NE(dynamic_cast<ScOne*>(Mover().GetCurrentScene()), nullptr);
    ASSERT_TRUE((Mover().MoveSceneWithFade<ScTwo>(8)));
    Settle();
    EXPECT_NE(dynamic_cast<ScTwo*>(Mover().GetCurrentScene()), nullptr);
    // The first change has no scene to unload, so the list starts with Loaded. The old scene is
    // told of both its unload steps before the new one is loaded, and both Init calls see an
    // opaque cover.
    EXPECT_EQ(calls, (std::vector<std::string>{"ScOne Loaded", "ScOne Init 7 cover 100",
                                               "ScOne UnloadStart", "ScOne Unloaded",
                                               "ScTwo Loaded", "ScTwo Init 8 cover 100"}));
    // The requested name is only held while a change runs.
    EXPECT_EQ(Mover().RequestedName(), "");
}

TEST_F(SceneMoverTest, FadesRunOnRealTimeAtTimeScaleZero) {
    // Scaled time stands still from here on, so a fade that used it would never move.
    TimeScaleControl::SetBaseScale(0);
    ASSERT_TRUE((Mover().MoveSceneWithFade<ScOne>(1)));
    world.runtime->Tick(0.15f);
    // A tick without any time: the fade still stands at 0.15 s of 0.3 s. The bounds are wide
    // enough not to depend on the exact curve.
    world.runtime->Tick(0);
    EXPECT_GT(CoverAlpha(), 0.2f) << "half way through the 0.3 s cover";
    EXPECT_LT(CoverAlpha(), 1.0f);
    int frames = 0;
    // Of the 0.5 s for both fades 0.15 s have passed, so 0.35 s or 7 ticks of 0.05 s remain, plus
    // the load. A frozen fade would run to 100 and fail the check below.
    while ((Mover().IsLoading() || CoverAlpha() >= 0) && frames < 100) {
        world.runtime->Tick(0.05f);
        ++frames;
    }
    EXPECT_LT(frames, 20) << "0.3 s cover, the load, 0.2 s uncover";
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_NE(Mover().GetCurrentScene(), nullptr);
}

TEST_F(SceneMoverTest, SecondChangeDuringOneIsIgnoredEntirely) {
    ASSERT_TRUE((Mover().MoveSceneWithFade<ScOne>(1)));
    world.Frames(2);
    // Opened after the change began, because starting a change clears the open dialogs. If the
    // refused call did any of that clean-up, this box would be gone.
    auto* box = GameContext::DialogManager().ShowOk("Opened during the change");
    EXPECT_FALSE((Mover().MoveSceneWithFade<ScTwo>(2)));
    world.Frames(1);
    EXPECT_TRUE(GameContext::DialogManager().HasOpenDialog());
    EXPECT_FALSE(box->IsClosing());
    // The refused change must not overwrite the name of the one that runs.
    EXPECT_EQ(Mover().RequestedName(), "ScOne");
    Settle();
    EXPECT_NE(dynamic_cast<ScOne*>(Mover().GetCurrentScene()), nullptr);
}

TEST_F(SceneMoverTest, ChangeDuringAYesNoResumesTimeAndDropsTheBoxSilently) {
    bool answered = false;
    GameContext::DialogManager().ShowYesNo("Leave?", [&](bool) { answered = true; });
    world.Frames(2);
    // The yes/no box pauses the game, which is the state the change has to undo.
    ASSERT_EQ(Scale(), 0.0f);
    ASSERT_TRUE((Mover().MoveSceneWithFade<ScOne>(1)));
    // Time resumes within the call, before the next frame.
    EXPECT_EQ(Scale(), 1.0f);
    world.Frames(1);
    EXPECT_FALSE(GameContext::DialogManager().HasOpenDialog());
    // The box is dropped without an answer, so the caller's call-back never runs, not even with
    // no.
    EXPECT_FALSE(answered);
    // A pause asked during the change is refused.
    TimeScaleControl::SetRequest("late", 0);
    EXPECT_EQ(Scale(), 1.0f);
    Settle();
}

TEST_F(SceneMoverTest, UnknownNameChangesNothingAndTheNextChangeWorks) {
    eng::log::TestSink sink;
    GameContext::DialogManager().ShowYesNo("Stay?", {});
    world.Frames(1);
    // The name is checked before anything is cleaned up, so a refusal leaves the dialog, its pause
    // and the mover as they were.
    EXPECT_FALSE(Mover().MoveSceneWithFade("ScNowhere", std::any(3)));
    EXPECT_TRUE(sink.Contains("ScNowhere"));
    EXPECT_FALSE(Mover().IsLoading());
    EXPECT_EQ(Scale(), 0.0f) << "the pause still holds";
    EXPECT_TRUE(GameContext::DialogManager().HasOpenDialog());
    EXPECT_TRUE((Mover().MoveSceneWithFade<ScOne>(4)));
    Settle();
    EXPECT_NE(dynamic_cast<ScOne*>(Mover().GetCurrentScene()), nullptr);
}

TEST_F(SceneMoverTest, SceneWithoutItsRootIsLoggedUncoveredAndReleasesTheMover) {
    eng::log::TestSink sink;
    ASSERT_TRUE(Mover().MoveSceneWithFade("ScBare", std::any()));
    Settle();
    // A load that ends in an error must still free the mover, or each later change would be
    // refused as a second one.
    EXPECT_FALSE(Mover().IsLoading());
    EXPECT_LT(CoverAlpha(), 0) << "the cover is gone";
    EXPECT_TRUE(sink.Contains("ScBare has no root scene component"));
    EXPECT_TRUE((Mover().MoveSceneWithFade<ScTwo>(5)));
    Settle();
    EXPECT_NE(dynamic_cast<ScTwo*>(Mover().GetCurrentScene()), nullptr);
}

TEST_F(SceneMoverTest, PlainMoveHasNoFadeAndLeavesPausesAndDialogsAlone) {
    eng::log::TestSink sink;
    GameContext::DialogManager().ShowYesNo("Stay?", {});
    world.Frames(1);
    // The mover counts as busy as soon as the call returns, before the first frame of the
    // coroutine.
    eng::Coroutine run = Mover().MoveScene<ScOne>(3);
    EXPECT_TRUE(Mover().IsLoading());
    (void)Mover().MoveScene<ScOne>(4);
    // The request with argument 4 is dropped because ScOne is still the requested name. The list
    // at the end shows a single Init, with 3.
    EXPECT_TRUE(sink.Contains("BlankCoroutine")) << "the scene already requested";
    // An unknown name gives a coroutine that is already over, so a caller waiting for it does not
    // wait forever.
    EXPECT_FALSE(Mover().MoveScene("ScNowhere", std::any(5)).isRunning());
    for (int i = 0; i < 100 && run.isRunning(); ++i) {
        // Checked in every frame, as a cover that came and went would not show at the end.
        EXPECT_LT(CoverAlpha(), 0) << "no fade screen";
        world.Frames(1);
    }
    EXPECT_FALSE(Mover().IsLoading());
    EXPECT_EQ(Mover().RequestedName(), "");
    EXPECT_EQ(Scale(), 0.0f) << "the pause still holds";
    EXPECT_TRUE(GameContext::DialogManager().HasOpenDialog());
    EXPECT_EQ(calls, (std::vector<std::string>{"ScOne Loaded", "ScOne Init 3 cover -99"}));
}

TEST_F(SceneMoverTest, ThroughTheLoadingSceneInLineOrBeside) {
    for (bool inLine : {true, false}) {
        SCOPED_TRACE(inLine ? "in line" : "beside");
        calls.clear();
        ASSERT_TRUE((Mover().MoveSceneWithFade<ScOne>(1)));
        Settle();
        // The first change only puts ScOne in place. Its entries, which in the second round
        // include the unload of ScTwo, are not part of what is compared.
        calls.clear();
        ASSERT_TRUE((Mover().MoveSceneViaLoading<ScTwo>(9, inLine)));
        EXPECT_FALSE((Mover().MoveSceneViaLoading<ScOne>(9, inLine))) << "one runs";
        for (int i = 0; i < 200 && Mover().IsLoading(); ++i) world.Frames(1);
        EXPECT_FALSE(Mover().IsLoading());
        EXPECT_NE(dynamic_cast<ScTwo*>(Mover().GetCurrentScene()), nullptr);
        // The loading scene stands between the two: ScOne is fully unloaded before it loads, and
        // it is gone before ScTwo is told anything. The order is the same for both values of
        // inLine.
        EXPECT_EQ(calls, (std::vector<std::string>{"ScOne UnloadStart", "ScOne Unloaded",
                                                   "ScLoad Loaded", "progress 0 ScOne -> ScTwo",
                                                   "progress 1 ScOne -> ScTwo", "ScLoad Unloaded",
                                                   "ScTwo Loaded", "ScTwo Init 9 cover -99"}));
        // The name is not kept: the same scene can be asked for again.
        EXPECT_EQ(Mover().RequestedName(), "");
        ASSERT_TRUE((Mover().MoveSceneViaLoading<ScTwo>(10, inLine)));
        for (int i = 0; i < 200 && Mover().IsLoading(); ++i) world.Frames(1);
        // The 10 shows that a new ScTwo was initialised, not that the old one with 9 was kept.
        EXPECT_EQ(calls.back(), "ScTwo Init 10 cover -99");
    }
}

}  // namespace
}  // namespace Brevik::testing
