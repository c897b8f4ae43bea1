// Pointer events reach the topmost raycast target under the finger: canvas order,
// sibling order, canvas groups and masks decide; handlers bubble up the parents.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

using Journal = std::vector<std::string>;

// Records every pointer event it gets, by the name of its object.
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    // The journal is borrowed from the test, which reads it after the events have run.
    explicit Recorder(Journal* j) : journal_(j) {}
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData& e) override {
        // The count goes into the entry, so a first click reads "click1" and a quick second one
        // "click2".
        Log("click" + std::to_string(e.clickCount));
    }

  private:
    // Entries read like "target:down", which lets several recorders share one journal and still be
    // told apart.
    void Log(const std::string& what) { journal_->push_back(name() + ":" + what); }
    Journal* journal_;
};

// Logs the drag and the click without the object's name, so it suits tests with a single dragger.
// Begin and end note the position, the moves in between note the delta.
class Dragger : public Behaviour,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IPointerClickHandler {
  public:
    explicit Dragger(Journal* j) : journal_(j) {}
    void OnBeginDrag(PointerEventData& e) override {
        journal_->push_back("begin@" + Pos(e.position));
    }
    void OnDrag(PointerEventData& e) override { journal_->push_back("drag+" + Pos(e.delta)); }
    void OnEndDrag(PointerEventData& e) override { journal_->push_back("end@" + Pos(e.position)); }
    void OnPointerClick(PointerEventData&) override { journal_->push_back("click"); }

  private:
    static std::string Pos(Vector2 v) {
        // The casts drop the fraction, which keeps the entries free of float formatting: {980,
        // 540} becomes "980,540".
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
    Journal* journal_;
};

class EventDispatchTest : public UiTest {};

TEST_F(EventDispatchTest, TapReachesOnlyTheTopmostOfOverlappingWidgets) {
    GameObject* canvas = MakeCanvas("canvas");
    int below = 0, above = 0;
    Button* b1 = CountingButton("below", canvas, &below);
    // Moved 50 to the right, so that the two overlap in the middle and each keeps a strip of its
    // own.
    CountingButton("above", canvas, &above, {50, 0});

    TapAt({960 + 75, 540});  // inside both: the later sibling is on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    TapAt({960 - 90, 540});  // inside the lower one only
    EXPECT_EQ(below, 1);

    // Sibling order is the only thing changed here, so the same tap point now has to find the
    // other button.
    b1->transform()->SetAsLastSibling();
    TapAt({960 + 75, 540});
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 1);
}

TEST_F(EventDispatchTest, CanvasSortingOrderBeatsHierarchyOrder) {
    GameObject* high = MakeCanvas("high", 5);
    GameObject* low = MakeCanvas("low", 0);  // later in the hierarchy, lower order
    int h = 0, l = 0;
    CountingButton("h", high, &h);
    CountingButton("l", low, &l);
    // Both buttons lie at the centre of the screen, so this one point tells which canvas is on
    // top.
    TapAt({960, 540});
    EXPECT_EQ(h, 1);
    EXPECT_EQ(l, 0);

    // Now -1 against 0: the canvas that won a moment ago drops below the other.
    high->GetComponent<Canvas>()->SetSortingOrder(-1);
    TapAt({960, 540});
    EXPECT_EQ(l, 1);

    // Same order: the later canvas in the hierarchy is on top.
    GameObject* late = MakeCanvas("late", 0);
    int lt = 0;
    CountingButton("lt", late, &lt);
    TapAt({960, 540});
    EXPECT_EQ(lt, 1);
    EXPECT_EQ(l, 1);
    // Removed so that the remaining taps are decided between the two first canvases alone.
    Object::DestroyImmediate(late);

    // A nested canvas that overrides sorting lifts its subtree above the others.
    GameObject* nested = MakeRect("nested", high, {}, {400, 400});
    auto* nc = nested->AddComponent<Canvas>();
    int n = 0;
    CountingButton("n", nested, &n);
    TapAt({960, 540});
    // The parent canvas sits at -1 by now, so without an override the nested button lies under the
    // low canvas and its order of 0.
    EXPECT_EQ(n, 0) << "without override it draws inside its parent";
    nc->SetOverrideSorting(true);
    // 10 is compared with the other canvases directly, no longer through the parent's -1.
    nc->SetSortingOrder(10);
    TapAt({960, 540});
    EXPECT_EQ(n, 1);
}

TEST_F(EventDispatchTest, CanvasGroupsBlockOrLetTapsThrough) {
    struct Case {
        bool blocksRaycasts;
        bool groupEnabled;
        int expectPanel, expectButton;
    };
    const Case cases[] = {
        {true, true, 1, 0},    // a blocking panel swallows the tap
        {false, true, 0, 1},   // a non-blocking one lets it through to the button behind
        {false, false, 1, 0},  // a disabled group has no say
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "blocks=" << c.blocksRaycasts << " enabled=" << c.groupEnabled);
        // Each round builds its own two canvases and destroys them at the end, so no case meets
        // the widgets of another.
        GameObject* back = MakeCanvas("back", 0);
        GameObject* front = MakeCanvas("front", 1);
        int button = 0, panel = 0;
        CountingButton("button", back, &button);
        GameObject* overlay = MakeRect("overlay", front, {}, {1920, 1080});
        CountingButton("panel", overlay, &panel, {}, {1920, 1080});
        // The group sits on the parent of the panel button, so its settings reach the button from
        // above.
        auto* group = overlay->AddComponent<CanvasGroup>();
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetEnabled(c.groupEnabled);

        TapAt({960, 540});
        EXPECT_EQ(panel, c.expectPanel);
        EXPECT_EQ(button, c.expectButton);
        Object::DestroyImmediate(back);
        Object::DestroyImmediate(front);
    }
}

TEST_F(EventDispatchTest, IgnoreParentGroupsStopsTheWalk) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* outer = MakeRect("outer", canvas, {}, {600, 600});
    // Alone, this would let taps fall through everything below outer, the button included.
    outer->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    GameObject* inner = MakeRect("inner", outer, {}, {600, 600});
    // The walk up the parents ends at this group, so outer's setting never reaches the button and
    // it stays clickable.
    inner->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    int clicks = 0;
    CountingButton("b", inner, &clicks);
    TapAt({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventDispatchTest, NonInteractableButtonGetsNoClickAndStillCoversWhatIsBehind) {
    GameObject* canvas = MakeCanvas("canvas");
    int behind = 0, top = 0;
    CountingButton("behind", canvas, &behind);
    Button* b = CountingButton("top", canvas, &top);
    // The button's image remains a raycast target: it takes the tap and drops it, which is why
    // neither counter moves.
    b->SetInteractable(false);
    Tap(*b->gameObject());
    EXPECT_EQ(top, 0);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);

    // Interactability also comes from the canvas groups above.
    b->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The group is on the canvas, above the button, whose own flag is true again. Either one being
    // off is enough to stop the click.
    group->SetInteractable(false);
    Tap(*b->gameObject());
    EXPECT_EQ(top, 0);
    group->SetInteractable(true);
    Tap(*b->gameObject());
    EXPECT_EQ(top, 1);
}

TEST_F(EventDispatchTest, InactiveDisabledAndNonTargetGraphicsAreNotHit) {
    GameObject* canvas = MakeCanvas("canvas");
    int behind = 0, top = 0;
    CountingButton("behind", canvas, &behind);
    Button* b = CountingButton("top", canvas, &top);
    auto* img = b->GetComponent<Image>();

    // The top button is taken out in three ways, one per tap, and each is undone before the next,
    // so every tap tests one reason alone. The button behind collects all 3.
    img->SetRaycastTarget(false);
    TapAt({960, 540});
    img->SetRaycastTarget(true);
    img->SetEnabled(false);
    TapAt({960, 540});
    img->SetEnabled(true);
    b->gameObject()->SetActive(false);
    TapAt({960, 540});
    EXPECT_EQ(behind, 3);
    EXPECT_EQ(top, 0);

    // Transparent images still catch taps (a dialog's invisible mask).
    b->gameObject()->SetActive(true);
    // Zero alpha only affects drawing; the image is enabled and a raycast target, so it still
    // covers the button behind.
    img->SetColor(Color::clear());
    TapAt({960, 540});
    EXPECT_EQ(top, 1);
}

TEST_F(EventDispatchTest, MasksClipRaycasts) {
    enum class Kind { Mask, RectMask2D, DisabledMask, MaskWithoutGraphic };
    struct Case {
        Kind kind;
        bool clips;
    };
    const Case cases[] = {{Kind::Mask, true},
                          {Kind::RectMask2D, true},
                          {Kind::DisabledMask, false},
                          {Kind::MaskWithoutGraphic, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        GameObject* canvas = MakeCanvas("canvas");
        int behind = 0, inside = 0;
        CountingButton("behind", canvas, &behind, {}, {1920, 1080});
        GameObject* viewport = MakeRect("viewport", canvas, {}, {200, 200});
        switch (c.kind) {
            case Kind::Mask:
                // Not a raycast target, so the viewport itself takes no tap: a tap gets either to
                // the row or to the button behind. The image is there because the mask needs a
                // graphic to clip.
                viewport->AddComponent<Image>()->SetRaycastTarget(false);
                viewport->AddComponent<Mask>();
                break;
            case Kind::RectMask2D:
                viewport->AddComponent<RectMask2D>();
                break;
            case Kind::DisabledMask:
                viewport->AddComponent<Image>()->SetRaycastTarget(false);
                viewport->AddComponent<Mask>()->SetEnabled(false);
                break;
            case Kind::MaskWithoutGraphic:
                // With no graphic on the object the mask has no shape to clip by, and the row
                // stays hittable over its full length.
                viewport->AddComponent<Mask>();
                break;
        }
        // A long row sticking out to the right of the viewport.
        CountingButton("row", viewport, &inside, {200, 0}, {600, 100});

        TapAt({960 + 50, 540});  // inside the viewport
        EXPECT_EQ(inside, 1);
        TapAt({960 + 300, 540});  // on the row, outside the viewport
        // The counter still holds the first tap: it stays at 1 when the second is clipped and goes
        // to 2 when it is not.
        EXPECT_EQ(inside, c.clips ? 1 : 2);
        EXPECT_EQ(behind, c.clips ? 1 : 0);
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(EventDispatchTest, RectMask2DPaddingShrinksTheClip) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* viewport = MakeRect("viewport", canvas, {}, {200, 200});
    viewport->AddComponent<RectMask2D>()->SetPadding({0, 0, 50, 0});  // right edge pulled in
    int clicks = 0;
    CountingButton("b", viewport, &clicks, {}, {200, 200});
    // The viewport reaches 100 right of the centre and the padding pulls that in to 50: +75 is on
    // the button but outside the clip, +25 is inside both.
    TapAt({960 + 75, 540});
    EXPECT_EQ(clicks, 0);
    TapAt({960 + 25, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventDispatchTest, EventsGoToTheNearestHandlerUpTheParents) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* grand = MakeRect("grand", canvas, {}, {400, 400});
    grand->AddComponent<Recorder>(&j);
    GameObject* parent = MakeRect("parent", grand, {}, {400, 400});
    // Both recorders cover the same square, so if grand gets no press it is because parent is
    // nearer, not because of the position.
    parent->AddComponent<Recorder>(&j);
    MakeImage("leaf", parent, {}, {100, 100});  // no handler of its own

    TapAt({960, 540});
    // Enter/exit go to each object on the way; press and click only to the nearest handler.
    const Journal expected = {"parent:enter",  "grand:enter", "parent:down", "parent:up",
                              "parent:click1", "parent:exit", "grand:exit"};
    EXPECT_EQ(j, expected);
}

TEST_F(EventDispatchTest, SecondQuickTapCountsAsDoubleClick) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    MakeImage("target", canvas, {}, {100, 100})->gameObject()->AddComponent<Recorder>(&j);
    TapAt({960, 540});
    TapAt({960, 540});
    // Each tap leaves five entries: enter, down, up, click, exit. The second tap's click is
    // therefore at index 5 + 3 = 8.
    ASSERT_EQ(j.size(), 10u);
    EXPECT_EQ(j[8], "target:click2");
    Frame(60);  // a second later
    j.clear();
    TapAt({960, 540});
    // The journal was cleared, so the click is at index 3 again; the pause has set the count back
    // to 1.
    EXPECT_EQ(j[3], "target:click1");
}

TEST_F(EventDispatchTest, ReleasingElsewhereIsNoClick) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    MakeImage("target", canvas, {}, {100, 100})->gameObject()->AddComponent<Recorder>(&j);
    auto f = Finger();
    f.Press({960, 540});
    // The target ends 50 to the right of the centre, so the finger is far off it when released.
    f.MoveTo({960 + 300, 540});
    f.Release();
    // The finger only queues its steps; nothing reaches the widgets until the queue is drained.
    DrainInput(runtime_);
    // The release still goes to the object that took the press, after its exit, but without a
    // click.
    const Journal expected = {"target:enter", "target:down", "target:exit", "target:up"};
    EXPECT_EQ(j, expected);
}

TEST_F(EventDispatchTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    MakeImage("area", canvas, {}, {800, 800})->gameObject()->AddComponent<Dragger>(&j);
    // The first delta is measured from the previous point, 980 - 964 = 16, and not from the press
    // at 960.
    Drag({{960, 540}, {964, 540}, {980, 540}, {1000, 550}});
    // 4 px is within the 10 px threshold; the drag begins at the next move. The object
    // took the press as well, so releasing over it still clicks (as the engine does).
    const Journal expected = {"begin@980,540", "drag+16,0", "drag+20,10", "click", "end@1000,550"};
    EXPECT_EQ(j, expected);

    j.clear();
    Drag({{960, 540}, {963, 540}});  // never past the threshold: a click
    EXPECT_EQ(j, (Journal{"click"}));
}

TEST_F(EventDispatchTest, DraggingAScrollAreaCancelsTheButtonPress) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* area = MakeImage("area", canvas, {}, {800, 800})->gameObject();
    area->AddComponent<Dragger>(&j);
    int clicks = 0;
    Button* b = CountingButton("item", area, &clicks);
    // The press goes to the button and the drag to the area above it, the nearest drag handler. As
    // these are different objects, the start of the drag takes the press away from the button.
    Drag({{960, 540}, {960, 600}, {960, 650}});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPointerDown());
    // One begin, two moves and one end. There is no click entry for the area, since it never held
    // the press.
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j.front(), "begin@960,600");

    TapAt({960, 540});  // a plain tap on the item still clicks it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventDispatchTest, CanvasScalerMapsScreenPointsToCanvasUnits) {
    input::Screen::Current().SetResolution(960, 540);  // half the reference size
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0;
    // 400 units become 200 px at half scale, so the centre lands at 480 + 200 = 680.
    Button* b = CountingButton("b", canvas, &clicks, {400, 0}, {100, 100});
    EXPECT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    Vector2 center = PointerDriver::CenterOf(*b->gameObject());
    EXPECT_NEAR(center.x, 480 + 200, 1e-3);
    EXPECT_NEAR(center.y, 270, 1e-3);
    // The button reaches 50 units from its centre, which is 25 px here: 20 px falls inside and 30
    // px outside.
    TapAt({480 + 200 + 20, 270});  // 20 px is 40 canvas units: still inside
    TapAt({480 + 200 + 30, 270});  // 60 units: outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventDispatchTest, ScaleFactorModes) {
    // The scaler is used on its own, without a canvas: ComputeScaleFactor takes the screen as an
    // argument. The expected values rest on its default reference size of 1920 x 1080.
    CanvasScaler s;
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        Vector2 screen;
        float expected;
    };
    // For 2436 x 1125 the width ratio is 1.269 and the height ratio 1.042; Expand takes the
    // smaller and Shrink the larger. A match of 0.5 blends by powers: ratios 2 and 1 give the
    // square root of 2, not 1.5.
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {1280, 720}, 2.0f / 3},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {2436, 1125}, 2436.0f / 1920},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, {2436, 1125}, 1125.0f / 1080},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {3840, 1080}, 1.41421356f},
        {CanvasScaler::ScreenMatchMode::Expand, 0, {2436, 1125}, 1125.0f / 1080},
        {CanvasScaler::ScreenMatchMode::Shrink, 0, {2436, 1125}, 2436.0f / 1920},
    };
    for (const auto& c : cases) {
        // One scaler serves all rounds, so mode and match are both set each time and nothing
        // carries over.
        s.SetScreenMatchMode(c.mode);
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen, 326), c.expected, 1e-4);
    }
    s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    s.SetScaleFactor(2);
    // The factor set above comes back as it is; the reference size plays no part in this mode.
    EXPECT_EQ(s.ComputeScaleFactor({100, 100}, 326), 2);
    s.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    EXPECT_NEAR(s.ComputeScaleFactor({100, 100}, 192), 2, 1e-6);
}

TEST_F(EventDispatchTest, ReturnSubmitsTheSelectedButtonAndDisabledSystemSendsNothing) {
    GameObject* canvas = MakeCanvas("canvas");
    int clicks = 0;
    Button* b = CountingButton("b", canvas, &clicks);
    Tap(*b->gameObject());
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), b->gameObject());
    // The first tap clicked the button and also selected it, so Return has a target and brings the
    // count to 2.
    Input().queue().PushKeyPress(input::KeyCode::Return);
    DrainInput(runtime_);
    EXPECT_EQ(clicks, 2);

    TapAt({10, 10});  // a tap on nothing clears the selection
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    EventSystem::current().SetEnabled(false);
    Tap(*b->gameObject());
    EXPECT_EQ(clicks, 2);
    // The tap made while the system was off is not replayed: the next one takes the count from 2
    // to 3.
    EventSystem::current().SetEnabled(true);
    Tap(*b->gameObject());
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventDispatchTest, MouseClicksAndHoversWhenPresent) {
    Journal j;
    GameObject* canvas = MakeCanvas("canvas");
    MakeImage("target", canvas, {}, {100, 100})->gameObject()->AddComponent<Recorder>(&j);
    // Set before any mouse event is queued, so that the pointer can hover.
    Input().SetMousePresent(true);
    auto& q = Input().queue();
    q.PushMouseMove({960, 540});
    // Gives the move a frame of its own, so the hover is seen before the press. Press and release
    // then share one frame and must still make a click.
    q.PushFrameBreak();
    q.PushMouseButton(0, true, {960, 540});
    q.PushMouseButton(0, false, {960, 540});
    q.PushFrameBreak();
    q.PushMouseMove({10, 10});
    DrainInput(runtime_);
    Frame();
    const Journal expected = {"target:enter", "target:down", "target:up", "target:click1",
                              "target:exit"};
    EXPECT_EQ(j, expected);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

TEST_F(EventDispatchTest, TopmostAtAndPointerOver) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* b = MakeButton("b", canvas);
    // Asks for the hit directly, with no pointer down and no event sent.
    EXPECT_EQ(EventSystem::current().TopmostAt({960, 540}), b->gameObject());
    EXPECT_EQ(EventSystem::current().TopmostAt({5, 5}), nullptr);
    auto f = Finger(2);
    f.Press({960, 540});
    DrainInput(runtime_);
    // Pointer state is kept per finger, so the question has to name the same id that Finger was
    // given.
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(2));
    EXPECT_TRUE(b->isPointerDown());
    f.Release();
    DrainInput(runtime_);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(2));
    // A lifted finger leaves no data behind.
    EXPECT_EQ(EventSystem::current().GetPointerData(2), nullptr);
}

TEST_F(EventDispatchTest, HandlerMayDestroyOrHideWidgetsMidTap) {
    GameObject* canvas = MakeCanvas("canvas");
    Button* closer = MakeButton("closer", canvas);
    GameObject* dialog = closer->gameObject();
    closer->onClick().AddListener([dialog] {
        dialog->SetActive(false);
        // Destroy is deferred, so the button and the running listener last until the handler
        // returns; hiding comes first and takes effect at once.
        Object::Destroy(dialog);
    });
    Tap(*dialog);
    // The deferred destroy is carried out by the time this frame is over, and only then is the
    // canvas empty.
    Frame();
    EXPECT_EQ(canvas->childCount(), 0);
}

TEST_F(EventDispatchTest, TapOnAWidgetOffCanvasFailsClearly) {
    GameObject* loose = GameObject::CreateUI("loose");
    // A tap needs a screen point, and without a canvas above the object there is none to work out.
    EXPECT_THROW(Finger().Tap(*loose), std::invalid_argument);
    GameObject* plain = GameObject::Create("plain");
    EXPECT_THROW(Finger().Tap(*plain), std::invalid_argument);
    // This finger was never pressed, so there is no touch to move.
    EXPECT_THROW(Finger().MoveTo({1, 1}), std::logic_error);
}

}  // namespace
}  // namespace eng::ui::testing
