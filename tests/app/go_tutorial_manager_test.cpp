// The tutorial runner on test scenes: step lists played as a player plays them (taps only
// through the pointer driver), the game's time while they run, the waits that must not
// halt a group, Stop and a new start that no late wait of the old group may advance, and
// the talk and message dialogs.
#include "app/go_tutorial_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_context.h"
#include "dialogs/dlg_tutorial_msg.h"
#include "dialogs/dlg_tutorial_talk.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/ui/tutorial_access.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik::testing {
namespace {

using Kind = GameDefine::TutorialStepKind;
using Dialogs::dlg_tutorial_talk;
using Util::TimeScaleControl;

// Plays short step lists through the tutorial runner in a UiWorld whose two scenes hold the same
// screen. Start hands a list to the runner and records how and when the group ended; a test then
// lets frames pass, taps real objects and compares the recorded ends, the time scale and the
// runner's state. Waits are measured in unscaled time, because many steps slow or stop the game's
// own time. The later tests open the talk and message dialogs directly, without the runner, and
// count how often a dialog tells its end. Time scale requests are shared by the whole process, so
// the fixture clears them after each test.
TutorialStep Step(Kind kind, std::string param = {}, std::string message = "Hi") {
    return TutorialStep(kind, std::move(param), std::move(message));
}

// A scene root the mover can make current.
class TestSceneRoot : public Kelvrun::Manager::Scene::BaseScene {};

// A screen with two buttons on a canvas scaled as the game's are.
eng::GameObject* MakeScreen() {
    auto* canvasGo = eng::GameObject::CreateUI("screen");
    canvasGo->rectTransform()->SetSizeDelta({1920, 1080});
    canvasGo->AddComponent<eng::ui::Canvas>();
    auto* scaler = canvasGo->AddComponent<eng::ui::CanvasScaler>();
    scaler->SetUiScaleMode(eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1920, 1080});
    // The buttons lie 1000 units apart across and 400 down, while each is 200 by 100, so a tap at
    // the centre of one can't land on the other.
    const struct {
        const char* name;
        eng::Vector2 at;
    } buttons[] = {{"btn_go", {-500, 200}}, {"btn_other", {500, -200}}};
    for (const auto& b : buttons) {
        auto* go = eng::GameObject::CreateUI(b.name);
        go->transform()->SetParent(canvasGo->transform(), false);
        go->rectTransform()->SetSizeDelta({200, 100});
        go->rectTransform()->SetAnchoredPosition(b.at);
        auto* image = go->AddComponent<eng::ui::Image>();
        auto* button = go->AddComponent<eng::ui::Button>();
        button->SetTargetGraphic(image);
    }
    // A bare rectangle without image or button. It is the target of the box steps and also serves
    // as the object that exists but has no button to press.
    auto* box = eng::GameObject::CreateUI("area");
    box->transform()->SetParent(canvasGo->transform(), false);
    box->rectTransform()->SetSizeDelta({400, 300});
    return canvasGo;
}

class TutorialTest : public ::testing::Test {
  public:
    TutorialTest() {
        auto& scenes = eng::SceneManager::Current();
        // Both scenes build the same screen, so a lookup of btn_go also works after a change to
        // ScBattle. The lambda copies a pointer to a string literal, which outlives the
        // registration.
        for (const char* name : {"ScHome", "ScBattle"})
            scenes.Register(name, [name](eng::Scene) {
                eng::GameObject::Create(name)->AddComponent<TestSceneRoot>();
                MakeScreen();
            });
        scenes.LoadScene("ScHome");
        world.Frames(2);
        GameContext::DialogManager().Init();
        GameContext::UserDataManager().Init();  // where a finished group is stored
    }
    // Runs before the members go, so world still lives here. A request left by a test that failed
    // midway would otherwise hold the time scale down in the next one.
    ~TutorialTest() override { TimeScaleControl::ClearRequests(); }

    GoTutorialManager& Runner() { return *GameContext::Tutorial().GetTutorialManager(); }
    void Start(std::vector<TutorialStep> steps, int group = 7) {
        Runner().TutorialStart(group, std::move(steps), [this](bool done) {
            ends.push_back(done);
            endedAt = Now();
        });
    }
    // Unscaled, so it moves on while the scale is 0 and differences of it are real seconds.
    double Now() const { return world.runtime->time().unscaledTimeAsDouble(); }
    float Scale() const { return TimeScaleControl::GetTimeScale(); }
    // Null when no dialog is open and also when the top one is of another type.
    dlg_tutorial_talk* Talk() {
        auto* top = GameContext::DialogManager().TopDialog();
        return dynamic_cast<dlg_tutorial_talk*>(top);
    }
    // Runs frames until the predicate holds; false after `seconds` of real time.
    bool Until(const std::function<bool()>& done, float seconds = 10) {
        // Counts 60 frames to the second, so the default limit is 600 frames. The predicate is
        // called once more after the loop, so it should have no side effects.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) world.Frames();
        return done();
    }
    // Taps through every line of the open talk dialog; the taps it took.
    int TalkThrough() {
        int taps = 0;
        while (Talk() != nullptr) {
            // The predicate also holds once the dialog has closed, hence the second check of
            // Talk() before it is used. A line that never completes ends the loop by the time
            // limit instead of hanging the run.
            if (!Until([&] { return !Talk() || Talk()->IsLineComplete(); })) break;
            if (!Talk()) break;
            world.Tap(*Talk()->BoxTouch()->gameObject());
            ++taps;
        }
        return taps;
    }
    // The name must exist in the current scene, since the result of Find is dereferenced
    // unchecked.
    eng::GameObject& Button(const char* name) { return *eng::GameObject::Find(name); }

  public:
    UiWorld world;
    std::vector<bool> ends;
    // Stays at -1 until a group's call-back has run.
    double endedAt = -1;
};

TEST_F(TutorialTest, TalkRunsOneDialogAndTheHighlightFollowsAQuarterSecondAfterIt) {
    struct Case {
        const char* name;
        std::vector<TutorialStep> steps;
        float scaleWhileOpen;
    };
    // The first talk step decides the scale for the whole run of lines: the first case holds a
    // MSG_TIMESTOP in third place and time still runs at 1.
    const Case cases[] = {
        {"MsgFirstKeepsTimeRunning",
         {Step(Kind::MSG), Step(Kind::MSG), Step(Kind::MSG_TIMESTOP), Step(Kind::BUTTON, "btn_go")},
         1.0f},
        {"TimestopFirstStopsTime", {Step(Kind::MSG_TIMESTOP), Step(Kind::BUTTON, "btn_go")}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        int clicks = 0;
        auto* go = Button("btn_go").GetComponent<eng::ui::Button>();
        // Both cases use the same button. The listener of the round before holds a reference to
        // that round's clicks, which no longer exists, so it must go before the next tap.
        go->onClick().RemoveAllListeners();
        go->onClick().AddListener([&] { ++clicks; });
        Start(c.steps);
        // Checked before any frame has run: Start itself opens the dialog.
        ASSERT_NE(Talk(), nullptr);
        EXPECT_EQ(GameContext::DialogManager().OpenCount(), 1);
        EXPECT_FALSE(Runner().IsCameraShown()) << "the talk box takes the taps";
        world.Frames(5);
        EXPECT_FLOAT_EQ(Scale(), c.scaleWhileOpen);
        // Every step but the closing BUTTON is a line of talk, so the cases expect 4 - 1 = 3 taps
        // and 2 - 1 = 1 tap.
        const int lines = static_cast<int>(c.steps.size()) - 1;
        EXPECT_EQ(TalkThrough(), lines) << "one tap per complete line";
        ASSERT_TRUE(Until([&] { return Talk() == nullptr; }));
        const double closed = Now();
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        ASSERT_TRUE(Until([&] { return Runner().IsHighlightShown(); }));
        // The tolerance of 0.05 s is three frames at 60 a second, which covers the frames on which
        // the close and the highlight are noticed.
        EXPECT_NEAR(Now() - closed, GoTutorialManager::kAfterTalk, 0.05);
        // The window opens on the button once it has closed in.
        world.Seconds(0.6f);
        world.Tap(Button("btn_go"));
        EXPECT_EQ(clicks, 1) << "the tap on the window clicks the real button";
        ASSERT_TRUE(Until([&] { return !ends.empty(); }));
        EXPECT_EQ(ends, std::vector<bool>{true});
    }
}

TEST_F(TutorialTest, ButtonTimestopFreezesTheGameUntilTheTapRunsTheRealClick) {
    int clicks = 0;
    Button("btn_go").GetComponent<eng::ui::Button>()->onClick().AddListener([&] { ++clicks; });
    Start({Step(Kind::BUTTON_TIMESTOP, "btn_go")});
    // Long enough for the freeze to be set, yet still inside the time in which the window closes
    // in, so the next tap comes too early.
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    world.Tap(Button("btn_go"));
    EXPECT_EQ(clicks, 0) << "the window is not tappable while it closes in";
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    // More than 0.7 s have now passed since the start, and the window accepts taps although the
    // game's time has stood still throughout.
    world.Seconds(0.5f);
    ASSERT_NE(Runner().Arrow(), nullptr);
    world.Tap(Button("btn_other"));
    EXPECT_EQ(clicks, 0) << "the blocker takes every other tap";
    world.Tap(Button("btn_go"));
    EXPECT_EQ(clicks, 1);
    // The freeze is lifted with the tap itself, before the wait for the group's end below.
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Runner().Arrow(), nullptr);
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
}

TEST_F(TutorialTest, AButtonThatStartsASceneChangeIsFollowedHalfASecondAfterTheLoad) {
    // The scene change belongs to the button's own click, so it happens only if the tap on the
    // highlight reaches the real button.
    Button("btn_go").GetComponent<eng::ui::Button>()->onClick().AddListener(
        [] { GameContext::SceneMover().MoveSceneWithFade("ScBattle", {}); });
    double loadedAt = -1;
    auto sub =
        eng::SceneManager::Current().sceneLoaded().Subscribe([&](eng::Scene s, eng::LoadSceneMode) {
            if (s.name() == "ScBattle") loadedAt = Now();
        });
    Start({Step(Kind::BUTTON, "btn_go"), Step(Kind::WAIT_SCENE_MOVE, "ScBattle")});
    world.Seconds(0.7f);
    world.Tap(Button("btn_go"));
    // The tap has already moved the runner to its second step, so it is waiting for the scene
    // before the load takes place.
    EXPECT_EQ(Runner().AwaitedSceneName(), "ScBattle");
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
    // Still -1 if the load was never reported, which would make the difference below meaningless.
    ASSERT_GT(loadedAt, 0);
    // Measured from the load and not from the tap, so the length of the fade does not matter.
    EXPECT_NEAR(endedAt - loadedAt, GoTutorialManager::kAfterSceneLoad, 0.05);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(TutorialTest, AutoClearBoxSlowsTheGameForItsRealSecondsAndALastBoxStays) {
    Start({Step(Kind::BOX_AUTO_CLEAR_2S, "area"), Step(Kind::BOX, "area")});
    world.Seconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), GoTutorialManager::kSlowScale);
    EXPECT_TRUE(Runner().IsHighlightShown());
    // This makes 2.1 s of real time. A wait counted in slowed game time would not be over yet, and
    // the scale would still be kSlowScale.
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "two seconds of real time, not of game time";
    // The second box waits for no tap: as the last step it is shown and the group ends, leaving
    // the highlight in place.
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
    EXPECT_TRUE(Runner().IsHighlightShown()) << "a last box stays until cleared";
    EXPECT_TRUE(Runner().IsCameraShown());
    world.Seconds(0.15f);
    EXPECT_FALSE(Runner().IsCameraShown()) << "the camera goes 0.1 s after the group";
}

TEST_F(TutorialTest, StepsThatWouldHaltTheGroupMoveOnAndNothingStaysFrozen) {
    struct Case {
        const char* name;
        std::vector<TutorialStep> steps;
        std::function<void(TutorialTest&)> act;  // what the player does meanwhile
    };
    // All cases but the last two run with nobody acting. A missing target, a wait that has no
    // battle to watch or a scene that is already current must let the group pass by itself.
    const Case cases[] = {
        {"BoxClickOfAMissingObject", {Step(Kind::BOX_CLICK, "nowhere")}, {}},
        {"ButtonTimestopOfAMissingButton", {Step(Kind::BUTTON_TIMESTOP, "nowhere")}, {}},
        {"ButtonTimestopOfAnObjectWithoutButton", {Step(Kind::BUTTON_TIMESTOP, "area")}, {}},
        {"SoulWaitOutsideABattle", {Step(Kind::WAIT_SOUL_COST, "10")}, {}},
        {"SoulGiftOutsideABattle", {Step(Kind::SET_SOUL_COST, "10")}, {}},
        {"MergeWaits", {Step(Kind::WAIT_MERGE_LEFT), Step(Kind::WAIT_MERGE_DOWN)}, {}},
        {"SceneWaitOfTheCurrentScene", {Step(Kind::WAIT_SCENE_MOVE, "ScHome")}, {}},
        {"DialogWaits",
         {Step(Kind::WAIT_SHOW_DLG, "DefaultOk"), Step(Kind::WAIT_CLOSE_DLG, "DefaultOk")},
         [](TutorialTest& t) {
             // Half a second without the dialog proves that the first wait really holds. The same
             // pause after ShowOk proves it for the second, so the end can come only from
             // CloseAll.
             t.world.Seconds(0.5f);
             EXPECT_TRUE(t.ends.empty()) << "waits for the dialog";
             GameContext::DialogManager().ShowOk(std::string_view("hello"));
             t.world.Seconds(0.5f);
             EXPECT_TRUE(t.ends.empty()) << "waits for it to close";
             GameContext::DialogManager().CloseAll(false);
         }},
        {"SkipQuestionNoGoesOn",
         {Step(Kind::SHOW_SKIP_DLG), Step(Kind::DELAY, "0.1")},
         [](TutorialTest& t) {
             t.world.Frames(2);
             t.world.Tap(*eng::GameObject::Find("button_no"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        Start(c.steps);
        // An empty std::function tests as false, and calling one would throw, so cases without an
        // act skip this.
        if (c.act) c.act(*this);
        // Three seconds instead of the default ten, as the longest delay in these lists is 0.1 s.
        EXPECT_TRUE(Until([&] { return !ends.empty(); }, 3));
        EXPECT_EQ(ends, std::vector<bool>{true});
        EXPECT_FALSE(Runner().IsTutorialMode());
        EXPECT_FALSE(TimeScaleControl::HasRequest(GoTutorialManager::kButtonRequest));
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
    }
}

TEST_F(TutorialTest, SkipYesEndsTheGroupAsDone) {
    // The button of the second step is never tapped, so the end can come only from the skip. It is
    // stored under the group's own number, 3.
    Start({Step(Kind::SHOW_SKIP_DLG), Step(Kind::BUTTON, "btn_go")}, 3);
    world.Frames(2);
    world.Tap(*eng::GameObject::Find("button_yes"));
    ASSERT_TRUE(Until([&] { return !ends.empty(); }, 1));
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(GameContext::UserDataManager().GetUserData().IsTutorialDone(3));
}

TEST_F(TutorialTest, GroupEndsAreToldOnceAndNoLateWaitAdvancesAnotherGroup) {
    // A group without steps: mode off at once, told false.
    Start({}, 4);
    EXPECT_FALSE(Runner().IsTutorialMode());
    // No frame has run since Start, so the call-back came from within it.
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(GameContext::UserDataManager().GetUserData().IsTutorialDone(4));

    // Stop mid-step: no call-back, no request left, nothing stored.
    ends.clear();
    // A step that freezes time is chosen so that Stop has a request to take back.
    Start({Step(Kind::BUTTON_TIMESTOP, "btn_go")}, 5);
    world.Seconds(0.2f);
    Runner().Stop();
    EXPECT_FALSE(Runner().IsTutorialMode());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // Gives waits begun before Stop a full second to fire; ends must stay empty through it.
    world.Seconds(1);
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(GameContext::UserDataManager().GetUserData().IsTutorialDone(5));
    EXPECT_EQ(Runner().CurrentTutorial(), 5) << "the old id still answers";

    // A delay of the group before must not advance the next one.
    Start({Step(Kind::DELAY, "1"), Step(Kind::BOX_CLEAR)}, 6);
    world.Seconds(0.5f);
    // Group 6's delay is due 1 s after its start, but group 8 takes over at 0.5 s with a delay due
    // at 2.5 s. The checks at 1.5 s fall between the two: had the old wait advanced the runner, it
    // would already stand on BOX_CLEAR or have ended.
    Start({Step(Kind::DELAY, "2"), Step(Kind::BOX_CLEAR)}, 8);
    world.Seconds(1.0f);
    EXPECT_EQ(Runner().GetCurrentTutorialData()->GetStepType(), Kind::DELAY);
    EXPECT_EQ(Runner().StepCount(), 1);
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true}) << "group 6 never ended, group 8 once";
    EXPECT_TRUE(GameContext::UserDataManager().GetUserData().IsTutorialDone(8));
    EXPECT_FALSE(GameContext::UserDataManager().GetUserData().IsTutorialDone(6));
    // Runs well past both delays, so a second end of either group would show up in the count.
    world.Seconds(2);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TutorialTest, ATalkClosedByTheSceneChangeStillMovesTheGroupOn) {
    // Nobody taps the line. The closing of the dialog has to be enough to bring the runner to
    // BOX_CLEAR and so to the end.
    Start({Step(Kind::MSG), Step(Kind::BOX_CLEAR)});
    ASSERT_NE(Talk(), nullptr);
    GameContext::SceneMover().MoveSceneWithFade("ScBattle", {});
    ASSERT_TRUE(Until([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<bool>{true});
}

// ---- the talk and message dialogs ----

class TalkTest : public TutorialTest {
  protected:
    dlg_tutorial_talk* Open(std::vector<TutorialStep> lines) {
        Dialogs::dlg_tutorial_talk::RegisterType();
        auto* talk = GameContext::DialogManager().OpenDialogAs<dlg_tutorial_talk>(
            "dlg_tutorial_talk", Core::Dialog::DialogOption::NONE);
        // The call-back copies the shared pointer instead of capturing this. The counter is a
        // member of the derived fixture and goes before world in the base, so a dialog closed as
        // world goes would otherwise write to a dead counter.
        talk->SetData(std::move(lines), [count = told] { ++*count; });
        return talk;
    }
    int Told() const { return *told; }
    // Shared: a dialog still open when the run ends tells it as the fixture goes.
    std::shared_ptr<int> told = std::make_shared<int>(0);
};

TEST_F(TalkTest, EachLineTakesOneTapOnceCompleteAndAtMostOneToSkip) {
    auto* talk = Open({Step(Kind::MSG, {}, "one"), Step(Kind::MSG, {}, "two two"),
                       Step(Kind::MSG, {}, "three three three")});
    world.Seconds(0.3f);  // the illustration slides in
    int taps = 0;
    for (int line = 0; line < 3; ++line) {
        // Half a second of this is the wait before a line's typing, which leaves about 0.05 s of
        // typing. A short line may be whole by then, so the skipping tap is conditional.
        world.Seconds(0.55f);  // into the typing
        if (!talk->IsLineComplete()) {
            world.Tap(*talk->BoxTouch()->gameObject());  // skip
            ++taps;
            world.Seconds(0.2f);  // shown whole at the next character
        }
        ASSERT_TRUE(talk->IsLineComplete()) << line;
        world.Tap(*talk->BoxTouch()->gameObject());
        ++taps;
    }
    // Three lines at no more than two taps, one to skip and one to go on.
    EXPECT_LE(taps, 6);
    world.Seconds(0.3f);
    EXPECT_EQ(Told(), 1);
    EXPECT_EQ(Talk(), nullptr);
}

TEST_F(TalkTest, ATapInTheWaitShowsTheLineWholeAtOnce) {
    auto* talk = Open({Step(Kind::MSG, {}, "a rather long line of talk")});
    world.Seconds(0.3f);
    world.Tap(*talk->BoxTouch()->gameObject());  // in the 0.5 s wait
    EXPECT_EQ(talk->ShownText(), "");
    // Just past the 0.5 s wait. Typing would have shown a few characters at most by now, so the
    // whole line proves that the early tap was remembered.
    world.Seconds(0.52f);
    EXPECT_EQ(talk->ShownText(), "a rather long line of talk");
    EXPECT_TRUE(talk->IsLineComplete());
}

TEST_F(TalkTest, TheBackKeyOnTheLastLineEndsItAndTypingRunsWithTimeStopped) {
    // Set before the dialog opens, so its slide, wait and typing all run at a scale of 0. The
    // fixture's destructor takes the request back.
    TimeScaleControl::SetRequest("test", 0);
    auto* talk = Open({Step(Kind::MSG, {}, "last")});
    ASSERT_TRUE(Until([&] { return talk->IsLineComplete(); }, 2)) << "real time drives it";
    world.BackKey();
    ASSERT_TRUE(Until([&] { return Told() == 1; }, 1));
    EXPECT_EQ(Talk(), nullptr);
}

TEST_F(TalkTest, AKoreanLineIsTypedByWholeCharacters) {
    const std::string line = "안녕하세요 소환사님";
    auto* talk = Open({Step(Kind::MSG, {}, line)});
    std::vector<std::string> seen;
    // Records every change of the text for up to 120 frames, about two seconds, so that a
    // half-written character would be caught even if it showed for a single frame.
    for (int i = 0; i < 120 && !talk->IsLineComplete(); ++i) {
        world.Frames();
        if (seen.empty() || seen.back() != talk->ShownText()) seen.push_back(talk->ShownText());
    }
    ASSERT_TRUE(talk->IsLineComplete());
    EXPECT_EQ(seen.back(), line);
    const auto whole = dlg_tutorial_talk::Characters(line);
    // Nine syllables and a space make 10 characters in 28 bytes.
    EXPECT_EQ(whole.size(), 10u);
    for (const auto& text : seen) {
        // Every text shown is a run of whole characters from the start.
        std::string prefix;
        bool matches = text.empty();
        // Rebuilds the line character by character. The prefixes are 3, 6, 9, 12, 15, 16 bytes and
        // so on, so a text cut after 4 bytes equals none of them and fails.
        for (const auto ch : whole) {
            prefix.append(ch);
            if (prefix == text) matches = true;
        }
        EXPECT_TRUE(matches) << text.size();
    }
}

TEST_F(TalkTest, CharactersNeverSplitASequence) {
    struct Case {
        std::string text;
        std::size_t count;
    };
    // The emoji takes four bytes and counts as one. Broken input is split as well: the first two
    // bytes of an unfinished three-byte sequence count as two, and a byte that can't start a
    // sequence stands alone before the a. That literal is in two pieces because the a would
    // otherwise be read as a further hex digit.
    const Case cases[] = {{"", 0},
                          {"abc", 3},
                          {"한글", 2},
                          {"システム", 4},
                          {"a😀b", 3},
                          {"\xE3\x81", 2},
                          {"\xFF"
                           "a",
                           2}};
    for (const auto& c : cases) {
        const auto parts = dlg_tutorial_talk::Characters(c.text);
        EXPECT_EQ(parts.size(), c.count) << c.text;
        // The parts must join to the very same bytes, so malformed input may be split but not
        // dropped or replaced.
        std::string joined;
        for (auto p : parts) joined.append(p);
        EXPECT_EQ(joined, c.text);
    }
}

TEST_F(TalkTest, TheEndIsToldOnceHoweverItClosesAndAtOnceWithoutLines) {
    Open({Step(Kind::MSG, {}, "x")});
    world.Seconds(0.3f);
    GameContext::DialogManager().CloseAll(false);
    world.Frames(2);
    EXPECT_EQ(Told(), 1);

    *told = 0;
    Open({});
    world.Seconds(0.3f);
    EXPECT_EQ(Told(), 1);
    EXPECT_EQ(Talk(), nullptr);
}

TEST_F(TalkTest, MessageBoxNamesTheSystemForAnEmptyTitleAndTellsItsCloseOnce) {
    Dialogs::dlg_tutorial_msg::RegisterType();
    auto* msg = GameContext::DialogManager().OpenDialogAs<Dialogs::dlg_tutorial_msg>(
        "dlg_tutorial_msg", Core::Dialog::DialogOption::NONE);
    int closed = 0;
    std::function<void()> onClose = [&] { ++closed; };
    msg->SetPopup("", "Body", onClose);
    // The same call is made twice on purpose. The second must replace the call-back of the first,
    // or closed would reach 2.
    msg->SetPopup("", "Body", onClose);
    EXPECT_EQ(msg->TitleText(), "システム");
    EXPECT_EQ(msg->MessageText(), "Body");
    world.Frames(2);
    // Compared as a difference, so sounds played before this point don't matter.
    const int before = world.Plays("se_close");
    world.Tap(*msg->CloseButtonOf()->gameObject());
    world.Seconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world.Plays("se_close"), before + 1);
    EXPECT_FALSE(GameContext::DialogManager().IsOpen("dlg_tutorial_msg"));
}

}  // namespace
}  // namespace Brevik::testing
