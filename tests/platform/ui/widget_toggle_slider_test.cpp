// Toggles and toggle groups, sliders and scrollbars: values, clamping, notifications and
// pointer control.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Toggles, groups, sliders and scrollbars are built in code, driven by setters and by pointer
// input, and checked for both their state and the notifications they send. Listeners are attached
// after the setup calls, so the recorded values come only from the steps under test. Pointer
// positions are screen pixels on a canvas centred at (960, 540), from which the expected slider
// and scrollbar values follow.
class ToggleSliderTest : public UiTest {
  protected:
    Toggle* MakeToggle(const std::string& name, GameObject* parent, Vector2 pos, ToggleGroup* group,
                       bool on) {
        GameObject* go = MakeImage(name, parent, pos, {100, 100})->gameObject();
        auto* t = go->AddComponent<Toggle>();
        // The state is set before the toggle joins the group, so whatever the group enforces on
        // joining has the last word.
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        return t;
    }
};

TEST_F(ToggleSliderTest, ToggleFlipsOnTapAndNotifies) {
    GameObject* canvas = MakeCanvas("canvas");
    Toggle* t = MakeToggle("t", canvas, {}, nullptr, false);
    auto* check = MakeImage("check", t->gameObject(), {}, {50, 50});
    // Keeps the check mark from taking the tap meant for the toggle beneath it.
    check->SetRaycastTarget(false);
    t->SetGraphic(check);
    std::vector<bool> seen;
    t->onValueChanged().AddListener([&](bool v) { seen.push_back(v); });
    // The check mark's tint alpha mirrors the state: 0 while off, 1 while on.
    EXPECT_EQ(check->tint().a, 0);
    Tap(*t->gameObject());
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(check->tint().a, 1);
    Tap(*t->gameObject());
    EXPECT_FALSE(t->isOn());
    t->SetIsOnWithoutNotify(true);
    // The silent setter has already turned it on, so this call changes nothing, and `seen` holds
    // just the two taps.
    t->SetIsOn(true);  // no change, no call
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    t->SetInteractable(false);
    Tap(*t->gameObject());
    EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleSliderTest, ToggleGroupKeepsExactlyOneOn) {
    GameObject* canvas = MakeCanvas("canvas");
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", canvas, {-200, 0}, group, false);
    Toggle* b = MakeToggle("b", canvas, {0, 0}, group, false);
    Toggle* c = MakeToggle("c", canvas, {200, 0}, group, false);
    EXPECT_TRUE(a->isOn()) << "a group that may not be empty turns its first toggle on";
    EXPECT_FALSE(b->isOn());

    std::vector<std::string> log;
    // Attached after the group has turned `a` on, so that change is not in the log. Each lambda
    // captures its toggle pointer by value, since the loop variable is gone by the time it runs.
    for (Toggle* t : {a, b, c})
        t->onValueChanged().AddListener(
            [&log, t](bool v) { log.push_back(t->name() + (v ? "+" : "-")); });

    Tap(*c->gameObject());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{c}));
    // The toggle being replaced reports before the new one does.
    EXPECT_EQ(log, (std::vector<std::string>{"a-", "c+"}));

    log.clear();
    Tap(*c->gameObject());  // the one that is on stays on
    EXPECT_TRUE(c->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    b->SetIsOn(true);
    EXPECT_EQ(group->GetFirstActiveToggle(), b);
    EXPECT_FALSE(c->isOn());

    group->SetAllowSwitchOff(true);
    // With switching off allowed, tapping the active toggle clears it and the group may be left
    // empty; the same tap on `c` above had no effect.
    Tap(*b->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    a->SetIsOn(true);
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(group->allowSwitchOff());
}

TEST_F(ToggleSliderTest, GroupWithSeveralOnKeepsTheFirst) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* holder = MakeRect("holder", canvas, {}, {10, 10});
    // Deactivated before the group is added, so two toggles can be on at once until the holder is
    // activated.
    holder->SetActive(false);
    auto* group = holder->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", canvas, {-200, 0}, group, false);
    Toggle* b = MakeToggle("b", canvas, {0, 0}, group, false);
    a->SetIsOnWithoutNotify(true);
    b->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(a->isOn() && b->isOn());  // the group is inactive: nothing enforced yet
    holder->SetActive(true);
    // On activation the group keeps the first toggle that is on and turns off the other.
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
}

TEST_F(ToggleSliderTest, SliderClampsRoundsAndNotifiesOnChangeOnly) {
    GameObject* canvas = MakeCanvas("canvas");
    auto* s = MakeRect("s", canvas, {}, {400, 40})->AddComponent<Slider>();
    s->SetMinValue(10);
    s->SetMaxValue(20);
    std::vector<float> seen;
    s->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float set;
        float expect;
    };
    // The range is 10 to 20, so 25 is clamped to 20 and -3 to 10. The repeated 12.5 changes
    // nothing, which is why five calls leave four notifications.
    const Case cases[] = {{15, 15}, {25, 20}, {-3, 10}, {12.5f, 12.5f}, {12.5f, 12.5f}};
    for (const auto& c : cases) {
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.expect);
    }
    EXPECT_EQ(seen, (std::vector<float>{15, 20, 10, 12.5f}));
    // (12.5 - 10) / (20 - 10) = 0.25.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);

    s->SetWholeNumbers(true);  // re-rounds and tells
    // The tie at 12.5 goes down to 12, not up to 13.
    EXPECT_EQ(s->value(), 12);
    s->SetMaxValue(11);  // re-clamps and tells
    EXPECT_EQ(s->value(), 11);
    EXPECT_EQ(seen.back(), 11);
    size_t n = seen.size();
    s->SetValueWithoutNotify(10);
    EXPECT_EQ(s->value(), 10);
    EXPECT_EQ(seen.size(), n);
}

TEST_F(ToggleSliderTest, SliderFollowsThePointerAndMovesItsFill) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* go = MakeImage("slider", canvas, {}, {400, 40})->gameObject();
    auto* s = go->AddComponent<Slider>();
    GameObject* area = MakeRect("fill area", go, {}, {400, 40});
    GameObject* fill = MakeRect("fill", area, {}, {0, 0});
    s->SetFillRect(fill->rectTransform());
    s->SetValue(0.5f);
    // The fill shows the value through its anchor: x is the normalized value, and y stays 1 for a
    // horizontal slider.
    EXPECT_EQ(fill->rectTransform()->anchorMax(), (Vector2{0.5f, 1}));

    TapAt({960 + 100, 540});  // three quarters along
    EXPECT_NEAR(s->value(), 0.75f, 1e-4);
    // The slider covers x 760 to 1160. The drag ends at 560, far past the left edge, and the value
    // stops at 0.
    Drag({{960 - 100, 540}, {960 - 150, 540}, {960 - 400, 540}});
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(fill->rectTransform()->anchorMax(), (Vector2{0, 1}));

    s->SetDirection(Slider::Direction::RightToLeft);
    TapAt({960 + 100, 540});
    // The same point lies three quarters from the left, so counted from the right it is 1 - 0.75 =
    // 0.25.
    EXPECT_NEAR(s->value(), 0.25f, 1e-4);
}

TEST_F(ToggleSliderTest, ScrollbarStepsPagesAndDrags) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* go = MakeImage("bar", canvas, {}, {400, 40})->gameObject();
    auto* bar = go->AddComponent<Scrollbar>();
    GameObject* area = MakeRect("sliding area", go, {}, {400, 40});
    auto* handle = MakeImage("handle", area, {}, {0, 0});
    handle->rectTransform()->SetSizeDelta({0, 0});
    bar->SetHandleRect(handle->rectTransform());
    bar->SetSize(0.25f);
    std::vector<float> seen;
    bar->onValueChanged().AddListener([&](float v) { seen.push_back(v); });

    bar->SetValue(0.5f);
    // A size of 0.25 leaves 0.75 of the track to travel: 0.5 * 0.75 = 0.375 is the near edge, and
    // adding the size gives 0.625.
    EXPECT_EQ(handle->rectTransform()->anchorMin().x, 0.375f);
    EXPECT_EQ(handle->rectTransform()->anchorMax().x, 0.625f);

    // The handle spans 150..250 of the 400 track (x 910..1010 on screen): a press left of it pages
    // back.
    TapAt({960 - 150, 540});
    // A page is as long as the handle, so the value drops by 0.25.
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);

    // Dragging the handle by 75 px moves the value by 75 / (400 * 0.75).
    float before = bar->value();
    // Asked for after the page step, because the handle has moved. The drag must start on the
    // handle; a press beside it would page instead.
    Vector2 c = PointerDriver::CenterOf(*handle->gameObject());
    Drag({c, c + Vector2{40, 0}, c + Vector2{75, 0}});
    EXPECT_NEAR(bar->value(), before + 0.25f, 1e-4);

    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.3 snaps to the nearest.
    EXPECT_EQ(bar->value(), 0.25f);
    bar->SetValue(2);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(seen.back(), 1);
}

}  // namespace
}  // namespace eng::ui::testing
