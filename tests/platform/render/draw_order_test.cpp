// The world render hook: cameras by depth, and per camera the renderers it shows in
// draw order (sorting layer, sorting order, distance, enable order).
#include "platform/log/log.h"
#include "platform/ui/ui.h"
#include "render_fixture.h"
#include "support/allocation_count.h"

namespace eng::render::testing {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DrawOrderTest : public RenderTest {};

// Each key decides only when the ones before it tie. Sky has order 100 but comes first by its
// layer, and fx has -100 but comes last. The trees share order 1, so the farther one is drawn
// first. The bushes tie on everything and keep the order in which they were made.
TEST_F(DrawOrderTest, RenderersComeInSortingLayerThenOrderThenDistance) {
    SortingLayers::Current().SetLayers({"Background", "Default", "Character", "Effect"});
    MakeSprite("fx", {0, 0, 0}, -100, "Effect");
    MakeSprite("monster tall", {0, 0, 0}, -30, "Character");
    MakeSprite("monster short", {0, 0, 0}, -6, "Character");
    MakeSprite("sky", {0, 0, 50}, 100, "Background");
    MakeSprite("ground", {0, 0, 0}, 0, "Default");
    MakeSprite("far tree", {0, 0, 5}, 1, "Default");
    MakeSprite("near tree", {0, 0, -5}, 1, "Default");
    MakeSprite("first bush", {0, 0, 0}, 2, "Default");
    MakeSprite("second bush", {0, 0, 0}, 2, "Default");
    Recorder r;
    RenderManager::Current().Visit(r);
    EXPECT_EQ(r.seen, (Names{"[main#1", "sky", "ground", "far tree", "near tree", "first bush",
                             "second bush", "monster tall", "monster short", "fx", "]"}));
    // The value is the layer's place in the list given to SetLayers: Background 0, Effect 3.
    EXPECT_EQ(r.items[0].sortingLayerValue, 0);
    EXPECT_EQ(r.items.back().sortingLayerValue, 3);
    // The far tree stands at z = 5 and the camera at z = -10, hence 15.
    EXPECT_NEAR(r.items[2].distance, 15, 1e-4f);
}

TEST_F(DrawOrderTest, ChangesShowAtTheNextVisit) {
    SpriteRenderer* a = MakeSprite("a", {}, 0);
    MakeSprite("b", {}, 1);
    Recorder first;
    RenderManager::Current().Visit(first);
    EXPECT_EQ(first.seen, (Names{"[main#1", "a", "b", "]"}));
    a->SetSortingOrder(5);
    // A new recorder is needed because seen keeps growing over visits.
    Recorder second;
    RenderManager::Current().Visit(second);
    EXPECT_EQ(second.seen, (Names{"[main#1", "b", "a", "]"}));
    // 1048576 does not fit the sorting order's range and is clamped to 32767, the largest signed
    // 16-bit value, instead of wrapping round.
    a->SetSortingOrder(1 << 20);
    EXPECT_EQ(a->sortingOrder(), 32767);
}

TEST_F(DrawOrderTest, UnknownSortingLayerDrawsAsDefaultAndIsReportedOnce) {
    log::TestSink sink;
    SortingLayers::Current().SetLayers({"Back", "Default", "Front"});
    MakeSprite("front", {}, 0, "Front");
    // No such layer exists, so it sorts within Default: order 5 puts it after "default" at 0 and
    // still ahead of the Front layer.
    MakeSprite("typo", {}, 5, "Frnt");
    MakeSprite("default", {}, 0, "Default");
    // Three passes, so a warning given on each pass would be counted three times.
    for (int i = 0; i < 3; ++i) {
        Recorder r;
        RenderManager::Current().Visit(r);
        EXPECT_EQ(r.seen, (Names{"[main#1", "default", "typo", "front", "]"}));
    }
    EXPECT_EQ(sink.Count(log::Level::Warn), 1u);
    EXPECT_TRUE(sink.Contains("Frnt"));
}

TEST_F(DrawOrderTest, SortingLayerListIsChecked) {
    auto& layers = SortingLayers::Current();
    // A list has to contain "Default", and its names must be unique and not empty.
    EXPECT_THROW(layers.SetLayers({"Back", "Front"}), std::invalid_argument);
    EXPECT_THROW(layers.SetLayers({"Default", "A", "A"}), std::invalid_argument);
    EXPECT_THROW(layers.SetLayers({"Default", ""}), std::invalid_argument);
    // The refused lists left nothing behind: a list is taken whole or not at all.
    EXPECT_EQ(layers.layers(), (Names{"Default"}));
    layers.Add("UI");
    EXPECT_THROW(layers.Add("UI"), std::invalid_argument);
    // Add appends, so UI follows Default at 0. An unknown name gives no value, which lets a caller
    // tell it from layer 0.
    EXPECT_EQ(layers.ValueOf("UI"), 1);
    EXPECT_EQ(layers.ValueOf("Nope"), std::nullopt);
}

TEST_F(DrawOrderTest, CamerasDrawByDepthEachShowingItsLayers) {
    camera::Camera* ui = MakeCamera("ui", {0, 0, -10});
    ui->SetDepth(10);
    // Bit n of the mask stands for object layer n, so this camera shows layer 5 alone and the main
    // camera everything else.
    ui->SetCullingMask(1 << 5);
    mainCamera->SetCullingMask(~(1 << 5));
    camera::Camera* back = MakeCamera("back", {0, 0, -10});
    // Made last but drawn first, as rank follows depth and not creation. The backdrop on layer 8
    // matches this mask and the main camera's, so it appears under both.
    back->SetDepth(-1);
    back->SetCullingMask(1 << 8);
    MakeSprite("world", {});
    MakeSprite("hud", {})->gameObject()->SetLayer(5);
    MakeSprite("backdrop", {})->gameObject()->SetLayer(8);
    Recorder r;
    RenderManager::Current().Visit(r);
    EXPECT_EQ(r.seen, (Names{"[back#1", "backdrop", "]", "[main#2", "world", "backdrop", "]",
                             "[ui#3", "hud", "]"}))
        << "the main camera shows every layer but UI";
}

// Half the view is 8.89 wide and 5 high, and sprites reach 0.5 from their centre. "edge" starts at
// 8.8 and 4.3, just inside; "right of view" starts at 9.0 and "above" at 5.1, both outside. The
// next two fail on depth, and the last two have no sprite or are disabled.
TEST_F(DrawOrderTest, RenderersOutOfViewOrWithNothingToDrawAreSkipped) {
    MakeSprite("inside", {8, 0, 0});
    MakeSprite("edge", {9.3f, 4.8f, 0});  // its corner pokes into the 17.8 x 10 view
    MakeSprite("right of view", {9.5f, 0, 0});
    MakeSprite("above", {0, 5.6f, 0});
    MakeSprite("behind camera", {0, 0, -20});
    MakeSprite("beyond far plane", {0, 0, 2000});
    MakeSprite("no sprite", {})->SetSprite(nullptr);
    SpriteRenderer* off = MakeSprite("disabled", {});
    off->SetEnabled(false);
    Recorder r;
    RenderManager::Current().Visit(r);
    EXPECT_EQ(r.seen, (Names{"[main#1", "inside", "edge", "]"}));
}

TEST_F(DrawOrderTest, FrameHookFeedsVisitorsAndTracksVisibility) {
    SpriteRenderer* shown = MakeSprite("shown", {});
    SpriteRenderer* hidden = MakeSprite("hidden", {100, 0, 0});
    // Visibility is a result of the last frame, so it is false until a frame has run.
    EXPECT_FALSE(shown->isVisible());
    Frame();  // no visitor: visibility still follows the cameras
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());

    auto recorder = std::make_shared<Recorder>();
    int id = RenderManager::Current().AddVisitor(recorder);
    Frame();
    Frame();
    // Each frame adds three entries to the same recorder, six after two frames.
    EXPECT_EQ(recorder->seen, (Names{"[main#1", "shown", "]", "[main#1", "shown", "]"}));
    // Moved into view just before the visitor is removed: the next frame must leave the recorder
    // at six entries and still mark this sprite visible.
    hidden->transform()->SetPosition({});
    RenderManager::Current().RemoveVisitor(id);
    Frame();
    EXPECT_EQ(recorder->seen.size(), 6u);
    EXPECT_TRUE(hidden->isVisible());
    // With its one camera off, the frame has to clear the flag and not leave the last answer
    // standing.
    mainCamera->SetEnabled(false);
    Frame();
    EXPECT_FALSE(shown->isVisible());
}

// Destroys the renderer after the first one it sees.
class Wrecker : public RenderVisitor {
  public:
    // The name is stored before anything is destroyed, and the size test makes the destruction
    // happen once, during the first call.
    void VisitRenderer(const RenderItem& item) override {
        seen.push_back(item.renderer->name());
        if (seen.size() == 1)
            if (GameObject* g = GameObject::Find("second")) Object::DestroyImmediate(g);
    }
    std::vector<std::string> seen;
};

// "second" is gone while the pass is still busy with "first". The pass must therefore check each
// renderer just before handing it over, and must carry on to "third".
TEST_F(DrawOrderTest, VisitorMayDestroyWhatItHasNotSeenYet) {
    MakeSprite("first", {}, 0);
    MakeSprite("second", {}, 1);
    MakeSprite("third", {}, 2);
    Wrecker w;
    RenderManager::Current().Visit(w);
    EXPECT_EQ(w.seen, (Names{"first", "third"}));
}

TEST_F(DrawOrderTest, ItemsCarryScreenRectAndColour) {
    SpriteRenderer* s = MakeSprite("s", {1, 0.5f, 0});
    s->SetColor({1, 0, 0, 0.5f});
    Recorder r;
    RenderManager::Current().Visit(r);
    ASSERT_EQ(r.items.size(), 1u);
    const RenderItem& item = r.items[0];
    EXPECT_EQ(item.camera, mainCamera);
    EXPECT_EQ(item.color, Color(1, 0, 0, 0.5f));
    // 108 pixels per unit; a one-unit square centred on (1, 0.5).
    EXPECT_NEAR(item.screenRect.x, 960 + 0.5f * 108, 1e-2f);
    // The square spans y from 0 to 1 in the world, and y = 0 is the middle of the screen at 540.
    // The rectangle's y is its lower edge, counted upwards from the bottom.
    EXPECT_NEAR(item.screenRect.y, 540, 1e-2f);
    EXPECT_NEAR(item.screenRect.width, 108, 1e-2f);
    EXPECT_NEAR(item.screenRect.height, 108, 1e-2f);
}

// Sees both halves of a frame.
class FrameRecorder : public RenderVisitor, public ui::CanvasVisitor {
  public:
    // The prefixes let both halves share one list, so their relative order can be compared.
    void VisitRenderer(const RenderItem& item) override {
        seen.push_back("world:" + item.renderer->name());
    }
    void VisitGraphic(const ui::DrawItem& item) override {
        seen.push_back("ui:" + item.graphic->name());
    }
    std::vector<std::string> seen;
};

TEST_F(DrawOrderTest, WholeFrameIsWorldThenCanvases) {
    MakeSprite("hero", {}, 0);
    GameObject* canvas = GameObject::CreateUI("canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* img = GameObject::CreateUI("button", canvas->transform());
    img->AddComponent<ui::Image>();
    // Made after the canvas and yet drawn first: sorting order rules within the world half, and
    // the whole world half precedes the canvases.
    MakeSprite("backdrop", {}, -1);
    FrameRecorder f;
    // One object serves as both visitors. The canvas has no graphic of its own, so the button is
    // its single entry.
    RenderManager::Current().VisitFrame(f, f);
    EXPECT_EQ(f.seen, (Names{"world:backdrop", "world:hero", "ui:button"}));
}

// A steady frame with cameras of several depths and no visitor: the render pass and the
// main camera's look-up reuse their storage.
TEST_F(DrawOrderTest, ASteadyFramesPassAndMainCameraAllocateNothing) {
    // Without the counting hooks a result of 0 would mean nothing, so the test is skipped instead
    // of passing. The leading :: is needed because this code sits in eng::render::testing.
    if (!::testing::AllocationCount::Available()) GTEST_SKIP() << "allocation counting needs the sanitizer build";
    MakeCamera("ui", {0, 0, -10})->SetDepth(10);
    MakeCamera("back", {0, 0, -10})->SetDepth(-1);
    auto& rt = *Runtime::Current();
    camera::Camera* found = nullptr;
    // Called twice, first to let buffers reach their size and then under the counter. 100 frames
    // make a rare allocation show as well.
    auto frames = [&] {
        for (int i = 0; i < 100; ++i) {
            rt.Tick(1.0f / 60);
            found = camera::Camera::main();
        }
    };
    // Warm: a storage the run's earlier tests left at its size may grow once here.
    frames();
    EXPECT_EQ(::testing::AllocationCount::During(frames), 0);
    // The look-up must also be right, not just free of allocations: neither the ui nor the back
    // camera may be returned.
    EXPECT_EQ(found, mainCamera);
}

}  // namespace
}  // namespace eng::render::testing
