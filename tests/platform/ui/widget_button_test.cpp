// Buttons and their listener lists: template (persistent) listeners against the ones
// code adds, clicks from code against taps, clones of templates.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

using Journal = std::vector<std::string>;

class Panel : public Behaviour {
  public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it has
    // to be asked for explicitly.
    Panel() = default;
    Panel(const Panel&) = default;
    void OnOk() { ++clicks; }
    int clicks = 0;
};

class ButtonTest : public UiTest {};

TEST_F(ButtonTest, PersistentListenersSurviveRemoveAllListeners) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* b = MakeButton("ok", canvas);
    Journal j;
    b->onClick().AddPersistentListener([&] { j.push_back("template"); });
    b->onClick().AddListener([&] { j.push_back("code1"); });
    // AddListener returns an id, and RemoveListener takes that id. Lambdas cannot be compared, so
    // the id is what picks out "code2" below.
    int second = b->onClick().AddListener([&] { j.push_back("code2"); });

    Tap(*b->gameObject());
    EXPECT_EQ(j, (Journal{"template", "code1", "code2"}));

    j.clear();
    b->onClick().RemoveListener(second);
    Tap(*b->gameObject());
    EXPECT_EQ(j, (Journal{"template", "code1"}));

    j.clear();
    // Only listeners added by code are dropped. The template listener stays and still runs ahead
    // of the replacement, which leaves one entry of each kind.
    b->onClick().RemoveAllListeners();
    b->onClick().AddListener(
        [&] { j.push_back("replacement"); });  // what SetOnClick-style helpers do
    Tap(*b->gameObject());
    EXPECT_EQ(j, (Journal{"template", "replacement"}));
    EXPECT_EQ(b->onClick().GetPersistentEventCount(), 1);
    EXPECT_EQ(b->onClick().runtimeListenerCount(), 1);
}

TEST_F(ButtonTest, ClickFromCodeRunsTheSameListenersAsATap) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* b = MakeButton("ok", canvas);
    Journal j;
    b->onClick().AddPersistentListener([&] { j.push_back("p"); });
    b->onClick().AddListener([&] { j.push_back("r"); });
    Tap(*b->gameObject());
    // Keep the tap's record before clearing, so the direct Invoke can be compared with it entry by
    // entry.
    Journal tapped = j;
    j.clear();
    b->onClick().Invoke();
    EXPECT_EQ(j, tapped);
    EXPECT_EQ(j, (Journal{"p", "r"}));
}

// Pins down what happens when a listener edits the list that is being run: a removal takes effect
// at once, while an addition waits for the next Invoke.
TEST_F(ButtonTest, ListenersChangedDuringAClick) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* b = MakeButton("ok", canvas);
    Journal j;
    int later = 0;
    // This listener removes itself along with "removed", which is registered after it and has not
    // yet run in the current Invoke. It then adds a listener that must not run in the same pass.
    b->onClick().AddListener([&] {
        j.push_back("first");
        b->onClick().RemoveAllListeners();
        b->onClick().AddListener([&] { j.push_back("added"); });
    });
    later = b->onClick().AddListener([&] { j.push_back("removed"); });
    (void)later;
    b->onClick().Invoke();
    EXPECT_EQ(j, (Journal{"first"}));
    // The journal is not cleared in between, so "first" is left over from the first Invoke and
    // this one contributes only "added".
    b->onClick().Invoke();
    EXPECT_EQ(j, (Journal{"first", "added"}));
}

TEST_F(ButtonTest, CloneCarriesPersistentListenersRetargetedAndNotCodeOnes) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* templ = MakeRect("dialog", canvas, {}, {400, 400});
    auto* panel = templ->AddComponent<Panel>();
    Button* ok = MakeButton("btn_ok", templ);
    // Bound as an object plus a member function, not as a lambda, so that the clone's listener can
    // point at the clone's own Panel. A lambda's captures would stay tied to the original.
    ok->onClick().AddPersistentListener(panel, &Panel::OnOk);
    int codeClicks = 0;
    ok->onClick().AddListener([&] { ++codeClicks; });

    GameObject* copy = Object::Instantiate(templ, canvas->transform());
    // The copy has the same layout as the template under the same canvas, so the template is
    // hidden to keep it from competing for the tap.
    templ->SetActive(false);
    auto* copyPanel = copy->GetComponent<Panel>();
    GameObject* copyOk = copy->transform()->Find("btn_ok")->gameObject();
    Tap(*copyOk);
    // The three counters tell the outcomes apart: the copy's panel got the click, the template's
    // panel did not, and the listener added by code was not cloned.
    EXPECT_EQ(copyPanel->clicks, 1);
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_EQ(codeClicks, 0);
    // The reference to the graphic is remapped as well, so the clone tints its own image and not
    // the template's.
    EXPECT_EQ(copyOk->GetComponent<Button>()->targetGraphic(), copyOk->GetComponent<Image>());
}

TEST_F(ButtonTest, PersistentListenerOnADestroyedTargetIsSkipped) {
    GameObject* canvas = MakeCanvas("canvas");
    // The target lives outside the canvas, so destroying it leaves the button and its listener
    // list in place.
    GameObject* host = GameObject::Create("host");
    auto* panel = host->AddComponent<Panel>();
    Button* b = MakeButton("ok", canvas);
    b->onClick().AddPersistentListener(panel, &Panel::OnOk);
    int after = 0;
    b->onClick().AddListener([&] { ++after; });
    // `panel` dangles from here on and must not be read. The later listener's counter shows that
    // Invoke skipped the dead target and carried on.
    Object::DestroyImmediate(host);
    b->onClick().Invoke();
    EXPECT_EQ(after, 1);
}

TEST_F(ButtonTest, PressedStateTintsTheTargetGraphic) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* b = MakeButton("ok", canvas);
    auto* img = b->GetComponent<Image>();
    auto f = Finger();
    // Press without Release keeps the finger down, so the pressed state can be observed once the
    // queue is drained.
    f.Press(PointerDriver::CenterOf(*b->gameObject()));
    DrainInput(runtime_);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(img->tint(), b->colors().pressedColor);
    f.Release();
    DrainInput(runtime_);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
    // Turning the button off also clears the event system's selection, which the released press
    // had left on this button.
    b->SetInteractable(false);
    EXPECT_EQ(img->tint(), b->colors().disabledColor);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    SpritePtr normal = std::make_shared<Sprite>("n", Vector2{10, 10});
    SpritePtr disabled = std::make_shared<Sprite>("d", Vector2{10, 10});
    img->SetSprite(normal);
    // The button is still non-interactable here, so supplying the sprite state shows the disabled
    // sprite straight away. Enabling it again brings back the image's own sprite.
    b->SetTransition(Selectable::Transition::SpriteSwap);
    SpriteState ss;
    ss.disabledSprite = disabled;
    b->SetSpriteState(ss);
    EXPECT_EQ(img->activeSprite(), disabled);
    b->SetInteractable(true);
    EXPECT_EQ(img->activeSprite(), normal);
}

}  // namespace
}  // namespace eng::ui::testing
