// Buttons as a finger and a mouse use them: the click sound and pop of CommonButtonAction,
// the long press of ButtonLongPress (touch only, held still, game time) and of its helper
// (real time).
#include <gtest/gtest.h>

#include "foundation/time/time_scale_control.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/ui/common_button_action.h"
#include "foundation/ui/ui_world.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_driver.h"

namespace Brevik::testing {
namespace {

using Common::CommonButtonAction;
using Util::ButtonLongPress;
using Util::ButtonLongPressHelper;

// Each test gets its own world and a scaled canvas, and presses go through the input and pointer
// code instead of calling button methods directly.
class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        canvas = eng::GameObject::CreateUI("canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        canvas->AddComponent<eng::ui::CanvasScaler>();
    }
    template <class B>
    B* Make(const char* name) {
        auto* go = eng::GameObject::CreateUI(name, canvas->transform());
        go->rectTransform()->SetSizeDelta({200, 100});
        // The image gives the pointer raycast a graphic to hit, and it goes on before the button.
        go->AddComponent<eng::ui::Image>();
        return go->AddComponent<B>();
    }
    eng::Vector2 Centre(const eng::Component& c) {
        return eng::ui::PointerDriver::CenterOf(*c.gameObject());
    }

    UiWorld world;
    eng::GameObject* canvas = nullptr;
};

TEST_F(ButtonTest, PressPopsAndReleaseSoundsOnlyOnAnInteractableButton) {
    auto* b = Make<eng::ui::Button>("b");
    auto* action = b->gameObject()->AddComponent<CommonButtonAction>();
    world.Frames(1);
    auto finger = eng::ui::PointerDriver::ForCurrent();
    finger.Press(Centre(*b));
    world.Frames(1);
    // A short tick lands in the middle of the pop, where the scale is above 1; a long one could
    // step past it.
    world.runtime->Tick(0.03f);
    EXPECT_GT(b->transform()->localScale().x, 1.0f) << "popping";
    finger.Release();
    world.Frames(10);
    // An exact comparison on purpose: the pop has to end on exactly 1, or small errors would add
    // up over many presses.
    EXPECT_EQ(b->transform()->localScale().x, 1.0f);
    EXPECT_EQ(world.Plays("se_click"), 1);

    action->SetScaleAnimationOn(false);
    finger.Press(Centre(*b));
    world.Frames(2);
    EXPECT_EQ(b->transform()->localScale().x, 1.0f) << "no pop";
    finger.Release();
    world.Frames(1);
    EXPECT_EQ(world.Plays("se_click"), 2) << "still sounds";

    // The pop is switched on again so that its absence below can be put down to the button not
    // being interactable, and not to the setting.
    action->SetScaleAnimationOn(true);
    b->SetInteractable(false);
    world.Tap(*b->gameObject());
    world.Frames(3);
    EXPECT_EQ(world.Plays("se_click"), 2);
    EXPECT_EQ(b->transform()->localScale().x, 1.0f);
}

TEST_F(ButtonTest, PopRunsOnUnscaledTime) {
    // With a zero request the scaled delta time is 0, so a pop driven by game time would stay at
    // scale 1.
    Util::TimeScaleControl::SetRequest("pause", 0);
    auto* b = Make<eng::ui::Button>("b");
    b->gameObject()->AddComponent<CommonButtonAction>();
    world.Frames(1);
    auto finger = eng::ui::PointerDriver::ForCurrent();
    finger.Press(Centre(*b));
    world.Frames(1);
    world.runtime->Tick(0.03f);
    EXPECT_GT(b->transform()->localScale().x, 1.0f);
    finger.Release();
    world.Frames(5);
    // Takes back the request this test made, by the same name.
    Util::TimeScaleControl::RemoveRequest("pause");
}

struct LongPressCase {
    const char* name;
    bool mouse;
    float moveBy;  // pixels, while held
    // Whether holding counts as a long press; it also decides whether the click on release is
    // swallowed.
    bool fires;
};

TEST_F(ButtonTest, LongPressNeedsAStillFinger) {
    // The two moves lie on either side of the allowed distance: 30 pixels still counts as still,
    // 45 does not. The mouse case does not move at all, so it can fail to fire only because of the
    // kind of pointer.
    for (const LongPressCase& c :
         {LongPressCase{"touch", false, 0, true}, LongPressCase{"small move", false, 30, true},
          LongPressCase{"moved over 2 %", false, 45, false},
          LongPressCase{"mouse", true, 0, false}}) {
        SCOPED_TRACE(c.name);
        auto* b = Make<ButtonLongPress>(c.name);
        int longPresses = 0, clicks = 0;
        b->onLongPress().AddListener([&] { ++longPresses; });
        b->onClick().AddListener([&] { ++clicks; });
        world.Frames(1);
        const eng::Vector2 at = Centre(*b);
        auto& queue = eng::input::Input::Current().queue();
        auto finger = eng::ui::PointerDriver::ForCurrent();
        if (c.mouse) {
            // The mouse goes straight into the input queue, since the pointer driver plays a
            // finger.
            queue.PushMouseButton(0, true, at);
        } else {
            finger.Press(at);
        }
        // The press has to be handled before the move, so that the move is measured from the point
        // of the press.
        world.Frames(2);
        if (c.moveBy > 0) finger.MoveTo({at.x + c.moveBy, at.y});
        world.Seconds(0.7f);
        // Read while the pointer is still down, since the long press must fire during the hold and
        // not on release.
        EXPECT_EQ(b->IsLongPressed(), c.fires);
        if (c.mouse) {
            queue.PushMouseButton(0, false, at);
        } else {
            finger.Release();
        }
        world.Frames(2);
        EXPECT_EQ(longPresses, c.fires ? 1 : 0);
        if (c.fires) {
            EXPECT_EQ(clicks, 0) << "a long press swallows its click";
        }
        // The cases that do not fire make no claim about clicks from the release, so the next tap
        // is measured against the count so far.
        const int before = clicks;
        // Swallowing must last for one press only; a flag left set would eat this click too.
        world.Tap(*b->gameObject());
        EXPECT_EQ(clicks, before + 1) << "the next press clicks";
        // The buttons share one position, so the used one is hidden to keep it from taking the
        // next case's press.
        b->gameObject()->SetActive(false);
    }
}

TEST_F(ButtonTest, ReleaseBeforeTheDelayIsAPlainClick) {
    auto* b = Make<ButtonLongPress>("b");
    int longPresses = 0, clicks = 0;
    b->onLongPress().AddListener([&] { ++longPresses; });
    b->onClick().AddListener([&] { ++clicks; });
    world.Frames(1);
    world.Tap(*b->gameObject());
    // Runs on well after the release, to show that lifting the finger ended the pending long press
    // and did not just come before it.
    world.Seconds(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longPresses, 0);
}

TEST_F(ButtonTest, HelperFiresAtTimeScaleZeroAndTheButtonWaitsForGameTime) {
    Util::TimeScaleControl::SetRequest("pause", 0);
    auto* plain = Make<eng::ui::Button>("helped");
    auto* helper = plain->gameObject()->AddComponent<ButtonLongPressHelper>();
    auto* lp = Make<ButtonLongPress>("long");
    // The buttons are 200 wide, so a shift of 400 keeps them apart and a press reaches one of them
    // only.
    lp->transform()->SetLocalPosition({400, 0, 0});
    int helped = 0, exits = 0, held = 0;
    helper->onLongPress().AddListener([&] { ++helped; });
    helper->onLongPressExit().AddListener([&] { ++exits; });
    lp->onLongPress().AddListener([&] { ++held; });
    world.Frames(1);
    // The casts to the common base are needed because a braced list in a range-for must have a
    // single element type.
    for (auto* target : {static_cast<eng::Component*>(plain), static_cast<eng::Component*>(lp)}) {
        auto finger = eng::ui::PointerDriver::ForCurrent();
        finger.Press(Centre(*target));
        // One second of real time at scale 0: enough for the helper's delay, while the game-time
        // delay of the other button does not move.
        world.Seconds(1);
        finger.Release();
        world.Frames(2);
    }
    // Exactly one for the whole hold, so the helper does not fire again while the finger stays
    // down.
    EXPECT_EQ(helped, 1);
    EXPECT_EQ(exits, 2) << "the release and the finger leaving both report it";
    EXPECT_EQ(held, 0) << "game time stands";
    Util::TimeScaleControl::RemoveRequest("pause");
}

}  // namespace
}  // namespace Brevik::testing
