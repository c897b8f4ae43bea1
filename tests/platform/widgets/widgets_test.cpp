// The older widget kit: depth decides which widget a finger reaches, buttons and their
// delegate lists, the shared current-button and hovered state, tweeners, add-child and the
// camera for a layer.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_types.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/resources/game_object_template.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tween_position.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_tools.h"

namespace eng::widgets {
namespace {

// Each test gets its own runtime, a 1920 x 1080 screen and a fresh root canvas. Buttons from
// MakeButton sit centred in full-screen panels, so they all overlap at (960, 540) and only depth
// decides which one a tap reaches. The clock is manual, so time passes only through the runtime's
// own ticks.
class WidgetsTest : public ::testing::Test {
  protected:
    WidgetsTest() : runtime_(Options()) {
        input::Screen::Current().SetResolution(1920, 1080);
        RegisterTypes();
        root_ = GameObject::CreateUI("Root");
        root_->AddComponent<ui::Canvas>();
        root_->AddComponent<ui::CanvasScaler>();
    }
    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }
    GameObject* MakePanel(const std::string& name, int depth) {
        GameObject* go = GameObject::CreateUI(name, root_->transform());
        go->rectTransform()->SetSizeDelta({1920, 1080});
        go->AddComponent<Panel>()->SetDepth(depth);
        return go;
    }
    // A centred 400 x 200 sprite with a button that records its name into clicks_.
    Button* MakeButton(const std::string& name, GameObject* parent) {
        // The delegate outlives this call, so it copies the name instead of keeping the reference
        // parameter. It also holds the fixture pointer, because the click is recorded in clicks_.
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        go->AddComponent<Sprite>()->SetDimensions(400, 200);
        auto* b = go->AddComponent<Button>();
        b->onClick().Add([this, name] { clicks_.push_back(name); });
        return b;
    }
    // Runs n ticks of 1/60 s, so Frame(15) is a quarter of a second.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(1.0f / 60.0f);
    }
    // Queues a press and release at the middle of the screen, then drains the input, so the
    // delegates have run by the time it returns and clicks_ can be checked at once.
    void TapCentre() {
        ui::PointerDriver::ForCurrent().Tap(Vector2{960, 540});
        ui::DrainInput(runtime_);
    }

    Runtime runtime_;
    GameObject* root_ = nullptr;
    // Names in the order the clicks arrived. Comparing the whole vector also catches a tap that
    // reached two buttons or none.
    std::vector<std::string> clicks_;
};

// At first "low" has depth 10 against 5 and takes the tap, although "high" was created later.
// Raising "high" to 20 must change the answer for the next tap, so the order cannot be fixed at
// creation.
TEST_F(WidgetsTest, TheDeeperPanelTakesTheTapWhateverTheCreationOrder) {
    GameObject* low = MakePanel("low", 10);
    GameObject* high = MakePanel("high", 5);
    MakeButton("a", low);
    MakeButton("b", high);
    TapCentre();
    high->GetComponent<Panel>()->SetDepth(20);
    TapCentre();
    EXPECT_EQ(clicks_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(WidgetsTest, WidgetDepthOrdersSiblingsAndTheTopOneIsHit) {
    GameObject* panel = MakePanel("p", 0);
    Button* a = MakeButton("a", panel);
    Button* b = MakeButton("b", panel);
    Button* c = MakeButton("c", panel);
    // Depth reorders the siblings: a, b, c becomes b, c, a here, and later c, b, a once c drops to
    // -10.
    a->GetComponent<Sprite>()->SetDepth(5);
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    TapCentre();
    c->GetComponent<Sprite>()->SetDepth(-10);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    // The order is now a, c, b, which leaves b on top for the second tap.
    a->GetComponent<Sprite>()->SetDepth(-20);
    TapCentre();
    EXPECT_EQ(clicks_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(WidgetsTest, ButtonRunsWhileEnabledWithItselfAsTheCurrentButton) {
    GameObject* panel = MakePanel("p", 0);
    Button* b = MakeButton("b", panel);
    Button* seen = nullptr;
    // Added after the recorder from MakeButton, so one click runs both delegates. The current
    // button is read inside the call because it is null again once the list has finished.
    b->onClick().Add([&] { seen = WidgetState::currentButton(); });
    b->SetIsEnabled(false);
    TapCentre();
    EXPECT_TRUE(clicks_.empty());
    b->SetIsEnabled(true);
    auto finger = ui::PointerDriver::ForCurrent();
    // Press and release go in separate frames so that the hovered object can be read while the
    // finger is still down.
    finger.Press({960, 540});
    Frame();
    EXPECT_EQ(WidgetState::hoveredObject(), b->gameObject());  // a finger enters on press
    finger.Release();
    Frame();
    EXPECT_EQ(clicks_.size(), 1u);
    EXPECT_EQ(seen, b);
    EXPECT_EQ(WidgetState::currentButton(), nullptr);
    EXPECT_EQ(WidgetState::hoveredObject(), nullptr);  // and leaves on release
}

TEST_F(WidgetsTest, DelegatesMayRemoveClearOrDestroyWhileTheListRuns) {
    GameObject* panel = MakePanel("p", 0);
    Button* b = MakeButton("b", panel);
    auto& list = b->onClick();
    // Drops the recorder that MakeButton added, leaving only the delegates of this test in the
    // list.
    list.Clear();
    std::vector<int> ran;
    int second = 0;
    // Captures second by reference: the id does not exist until the next Add returns, but it is
    // set before the click reads it. Removing an entry that has not run yet must skip it without
    // losing the third one.
    list.Add([&] {
        ran.push_back(1);
        list.Remove(second);
    });
    second = list.Add([&] { ran.push_back(2); });
    list.Add([&] { ran.push_back(3); });
    b->Click();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));

    ran.clear();
    // Set replaces the whole list, so 1 and 3 do not run again. The number is recorded before the
    // button is destroyed, and nothing in the delegate touches the button afterwards. A real tap
    // is used so that the pointer handling must also survive losing its target.
    list.Set([&] {
        ran.push_back(4);
        Object::DestroyImmediate(b->gameObject());
    });
    list.Add([&] { ran.push_back(5); });  // its list is gone with the button
    TapCentre();
    EXPECT_EQ(ran, (std::vector<int>{4}));
    EXPECT_EQ(WidgetState::currentButton(), nullptr);
}

TEST_F(WidgetsTest, ToggleInputAndTrigger) {
    GameObject* panel = MakePanel("p", 0);
    GameObject* go = GameObject::CreateUI("t", panel->transform());
    go->AddComponent<Sprite>()->SetDimensions(400, 200);
    auto* toggle = go->AddComponent<Toggle>();
    auto* trigger = go->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    toggle->onChange().Add([&] { log.push_back(toggle->value() ? "on" : "off"); });
    trigger->onPress().Add([&] { log.push_back("press"); });
    trigger->onRelease().Add([&] { log.push_back("release"); });
    trigger->onClick().Add([&] { log.push_back("click"); });
    // The toggle starts off, so this tap logs "on", between the trigger's release and click. The
    // second tap finds the toggle disabled: its value stays on, while the trigger on the same
    // object still logs all three events.
    TapCentre();
    toggle->SetIsEnabled(false);
    TapCentre();
    toggle->SetValue(true);  // no change, no call
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "on", "click", "press", "release",
                                             "click"}));

    auto* input = go->AddComponent<Input>();
    // The default text shows only while the value is empty.
    input->SetDefaultText("Your name");
    EXPECT_EQ(input->shownText(), "Your name");
    input->SetValue("Tove");
    EXPECT_EQ(input->shownText(), "Tove");
}

TEST_F(WidgetsTest, TweenerForwardReverseResetOnRealTime) {
    GameObject* go = GameObject::CreateUI("mover", root_->transform());
    auto* tw = go->AddComponent<TweenPosition>();
    tw->from = {0, 0, 0};
    tw->to = {100, 0, 0};
    tw->duration = 0.5f;
    int finished = 0;
    tw->onFinished().Add([&] { ++finished; });
    // With the time scale at 0 the tween still moves, because it ignores the scale unless told
    // otherwise.
    runtime_.time().SetTimeScale(0);
    tw->PlayForward();
    // 15 frames are 0.25 s, half of the 0.5 s duration, hence x = 50. One frame moves about 3.3
    // units, so the tolerance of 0.5 would notice a frame too many or too few.
    Frame(15);
    EXPECT_NEAR(go->transform()->localPosition().x, 50, 0.5);
    // 35 frames in all are about 0.58 s, past the end: the position stops exactly at 100 and
    // onFinished runs once, not on each further frame.
    Frame(20);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->isPlaying());
    tw->PlayReverse();
    Frame(40);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    EXPECT_EQ(finished, 2);

    tw->ignoreTimeScale = false;
    tw->PlayForward();
    Frame(10);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);  // game time stands
    tw->ResetToBeginning();
    EXPECT_FALSE(tw->isPlaying());
    // With no duration PlayForward itself jumps to the end and reports the finish. No frame runs
    // before the checks.
    tw->duration = 0;
    tw->PlayForward();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 100);
    EXPECT_EQ(finished, 3);
}

TEST_F(WidgetsTest, SizesAspectAndPixelPerfect) {
    GameObject* go = GameObject::CreateUI("s", root_->transform());
    auto* sprite = go->AddComponent<Sprite>();
    sprite->SetDimensions(200, 100);
    sprite->SetAspectMode(Widget::AspectMode::BasedOnWidth);
    // The ratio 200 / 100 = 2 is kept, so a width of 300 gives a height of 150.
    sprite->SetWidth(300);
    EXPECT_FLOAT_EQ(sprite->height(), 150);
    sprite->SetAspectMode(Widget::AspectMode::Free);
    sprite->SetSprite(std::make_shared<ui::Sprite>("icon", Vector2{64, 48}));
    sprite->MakePixelPerfect();
    EXPECT_FLOAT_EQ(sprite->width(), 64);
    EXPECT_FLOAT_EQ(sprite->height(), 48);

    auto* tex = GameObject::CreateUI("t", root_->transform())->AddComponent<Texture>();
    // Without a texture there is no natural size to take, so MakePixelPerfect rounds the present
    // one: 10.4 to 10 and 20.6 to 21.
    tex->SetDimensions(10.4f, 20.6f);
    tex->MakePixelPerfect();
    EXPECT_FLOAT_EQ(tex->width(), 10);
    EXPECT_FLOAT_EQ(tex->height(), 21);
    auto t = std::make_shared<ui::Texture>();
    t->width = 256;
    t->height = 128;
    tex->SetMainTexture(t);
    tex->SetAspectMode(Widget::AspectMode::BasedOnHeight);
    // Takes the texture's 256 x 128 and also renews the ratio to 2, so a height of 64 gives 128.
    // The ratio of the earlier 10 x 21 would give about 30.
    tex->MakePixelPerfect();
    EXPECT_FLOAT_EQ(tex->width(), 256);
    tex->SetHeight(64);
    EXPECT_FLOAT_EQ(tex->width(), 128);
}

TEST_F(WidgetsTest, AddChildPutsTheTreeOnTheParentsLayerAtTheOrigin) {
    GameObject* parent = GameObject::CreateUI("parent", root_->transform());
    parent->SetLayer(5);
    // The template carries an offset of (30, 40) and an inner layer of 2. AddChild has to override
    // both, down through the children, while the component fields stay as written.
    auto tpl = GameObjectTemplate::FromJson(
        {{"name", "dlg"},
         {"rect", {{"anchoredPosition", {30, 40}}}},
         {"components", {{{"type", "WidgetLabel"}, {"fields", {{"text", "Hej"}}}}}},
         {"children", {{{"name", "inner"}, {"layer", 2}}}}});
    GameObject* child = AddChild(*parent, *tpl);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(child->transform()->Find("inner")->gameObject()->layer(), 5);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 0);
    EXPECT_EQ(child->GetComponent<Label>()->text(), "Hej");
    EXPECT_EQ(AddChild(*parent, "empty")->layer(), 5);
}

TEST_F(WidgetsTest, CameraForALayerIsTheLastDrawnThatShowsIt) {
    camera::RegisterTypes();
    // Bit n of the mask shows layer n, and a higher depth is drawn later. Both layers 0 and 5 have
    // two cameras, so the answer depends on depth and not on the first match.
    auto make = [](const char* name, int mask, float depth) {
        auto* c = GameObject::Create(name)->AddComponent<camera::Camera>();
        c->SetCullingMask(mask);
        c->SetDepth(depth);
        return c;
    };
    auto* world = make("world", 1 << 0, 0);
    auto* ui1 = make("ui", 1 << 5, 1);
    auto* ui2 = make("ui-top", (1 << 5) | (1 << 0), 2);
    EXPECT_EQ(FindCameraForLayer(0), ui2);
    EXPECT_EQ(FindCameraForLayer(5), ui2);
    // A disabled camera is passed over, so each layer falls back to the next one that shows it.
    ui2->SetEnabled(false);
    EXPECT_EQ(FindCameraForLayer(5), ui1);
    EXPECT_EQ(FindCameraForLayer(0), world);
    EXPECT_EQ(FindCameraForLayer(7), nullptr);
    // A 32-bit mask has layers 0 to 31. Shifting by -1 or 32 is undefined in C++, so such layers
    // must be turned away before the mask is tested.
    EXPECT_EQ(FindCameraForLayer(-1), nullptr);
    EXPECT_EQ(FindCameraForLayer(32), nullptr);
}

}  // namespace
}  // namespace eng::widgets
