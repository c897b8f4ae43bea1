// The render hook: a visitor sees canvases and graphics bottom to top with the colour,
// clipping and effects a renderer needs. Also the tween kit's shape concepts.
#include <string>
#include <vector>

#include "platform/tween/media_shortcuts.h"
#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Compile-time checks pin which widget types meet the tween concepts; the tests then record what a
// canvas visitor is handed. Collector stores a copy of each draw item with the names of its canvas
// and graphic, and is either registered with the CanvasManager and filled by a frame, or passed to
// Visit directly. Items pile up until `seen` is cleared, so a test that visits twice clears it in
// between. The remaining tests check the copy offsets of outline and shadow, and taps through a
// replaced camera projection.
static_assert(tween::ColorTweenable<Image> && tween::ColorTweenable<Text> &&
              tween::ColorTweenable<RawImage>);
static_assert(tween::Fadeable<Graphic> && !tween::AlphaTweenable<Graphic>,
              "graphics fade through their colour");
static_assert(tween::AlphaTweenable<CanvasGroup>);
static_assert(tween::FillTweenable<Image>);
static_assert(tween::ValueTweenable<Slider> && tween::ValueTweenable<Scrollbar>);

struct Seen {
    std::string canvas, graphic;
    DrawItem item;
};

class Collector : public CanvasVisitor {
  public:
    // Relies on being called before the graphics of its canvas: the name stored here labels the
    // items that follow.
    void BeginCanvas(const Canvas& c, int) override { current_ = c.name(); }
    void VisitGraphic(const DrawItem& item) override {
        seen.push_back({current_, item.graphic->name(), item});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& s : seen) out.push_back(s.canvas + "/" + s.graphic);
        return out;
    }
    // Returns the first match, or null if the graphic was not visited. The pointer goes into
    // `seen`, so it is stale once the vector is cleared or grows.
    const Seen* Find(const std::string& graphic) const {
        for (auto& s : seen)
            if (s.graphic == graphic) return &s;
        return nullptr;
    }
    std::vector<Seen> seen;

  private:
    std::string current_;
};

class RenderHookTest : public UiTest {};

TEST_F(RenderHookTest, VisitsCanvasesAndGraphicsBottomToTop) {
    // Created first but with the higher sorting order, so it must come out last; creation order
    // alone would put it first.
    GameObject* top = MakeCanvas("top", 3);
    GameObject* bottom = MakeCanvas("bottom", 0);
    MakeImage("b1", bottom, {}, {10, 10});
    Image* b2 = MakeImage("b2", bottom, {}, {10, 10});
    MakeImage("t1", top, {}, {10, 10});
    MakeImage("hidden", top, {}, {10, 10})->gameObject()->SetActive(false);
    // A child of b2, created last, and expected right after its parent in the same canvas.
    MakeImage("b0", b2->gameObject(), {}, {10, 10});

    auto collector = std::make_shared<Collector>();
    int id = CanvasManager::Current().AddVisitor(collector);
    Frame();
    EXPECT_EQ(collector->Names(),
              (std::vector<std::string>{"bottom/b1", "bottom/b2", "bottom/b0", "top/t1"}));
    const Seen* t1 = collector->Find("t1");
    // The centre of the 1920 by 1080 screen is (960, 540), and half of 10 off each side gives
    // (955, 535).
    EXPECT_EQ(t1->item.screenRect, (Rect{955, 535, 10, 10}));

    CanvasManager::Current().RemoveVisitor(id);
    collector->seen.clear();
    Frame();
    EXPECT_TRUE(collector->seen.empty());
}

TEST_F(RenderHookTest, ColourCarriesTintGroupAlphaAndToneEffects) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* panel = MakeRect("panel", canvas, {}, {500, 500});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* img = MakeImage("icon", panel, {}, {100, 100});
    img->SetColor({1, 0, 0, 1});
    auto* effect = img->gameObject()->AddComponent<UIShaderEffect>();  // grey-out, full level

    Collector c;
    CanvasManager::Current().Visit(c);
    // Copied by value, because clearing `seen` further down would leave a reference dangling.
    const Color grey = c.Find("icon")->item.color;
    // Pure red turns into its luminance weight, 0.299, in each channel. Alpha is not toned; it is
    // the colour's 1 times the group's 0.5.
    EXPECT_NEAR(grey.r, 0.299f, 1e-5);
    EXPECT_NEAR(grey.g, 0.299f, 1e-5);
    EXPECT_NEAR(grey.a, 0.5f, 1e-6);

    effect->SetToneLevel(0.5f);
    c.seen.clear();
    CanvasManager::Current().Visit(c);
    // Half level lies midway between the plain and the grey red: (1 + 0.299) / 2 = 0.6495.
    EXPECT_NEAR(c.Find("icon")->item.color.r, 0.6495f, 1e-4);

    effect->SetEnabled(false);  // switched off: the plain colour
    c.seen.clear();
    CanvasManager::Current().Visit(c);
    EXPECT_EQ(c.Find("icon")->item.color, (Color{1, 0, 0, 0.5f}));

    effect->SetEnabled(true);
    effect->SetToneMode(UIShaderEffect::ToneMode::Negative);
    effect->SetToneLevel(1);
    // Negative takes each colour channel from 1, so 0.25 becomes 0.75, and leaves alpha as it was.
    EXPECT_EQ(effect->Apply({1, 0.25f, 0, 1}), (Color{0, 0.75f, 1, 1}));
    EXPECT_TRUE(effect->isEffective());
    // At level zero the effect counts as ineffective even though it is still enabled.
    effect->SetToneLevel(0);
    EXPECT_FALSE(effect->isEffective());
}

TEST_F(RenderHookTest, MasksReportClipRectsAndCullWhatIsOutside) {
    GameObject* canvas = MakeCanvas("canvas");
    GameObject* viewport = MakeImage("viewport", canvas, {}, {200, 200})->gameObject();
    auto* mask = viewport->AddComponent<Mask>();
    MakeImage("inside", viewport, {50, 0}, {50, 50});
    MakeImage("outside", viewport, {500, 0}, {50, 50});

    Collector c;
    CanvasManager::Current().Visit(c);
    const Seen* inside = c.Find("inside");
    ASSERT_TRUE(inside && inside->item.clipRect);
    // The viewport's own rectangle: 200 by 200 around (960, 540) starts at (860, 440).
    EXPECT_EQ(*inside->item.clipRect, (Rect{860, 440, 200, 200}));
    EXPECT_FALSE(inside->item.culled);
    // This image covers x 1435 to 1485, past the clip's right edge at 1060. It is still visited,
    // only flagged as culled.
    EXPECT_TRUE(c.Find("outside")->item.culled);
    // A mask clips its children, not the graphic on its own object.
    EXPECT_FALSE(c.Find("viewport")->item.clipRect.has_value());

    mask->SetShowMaskGraphic(false);
    c.seen.clear();
    CanvasManager::Current().Visit(c);
    EXPECT_EQ(c.Find("viewport"), nullptr);
}

TEST_F(RenderHookTest, OutlineDrawsFourCopies) {
    Outline o;
    o.SetEffectDistance({2, 1000});
    // The distance is clamped to 600 per axis: 1000 is cut down and 2 is kept.
    EXPECT_EQ(o.effectDistance(), (Vector2{2, 600}));
    auto offsets = o.CopyOffsets();
    EXPECT_EQ(offsets.size(), 4u);
    // The order of the copies is checked too; the last one has both axes negated.
    EXPECT_EQ(offsets[3], (Vector2{-2, -600}));
    Shadow s;
    EXPECT_EQ(s.CopyOffsets(), (std::vector<Vector2>{{1, -1}}));
}

TEST_F(RenderHookTest, CameraCanvasUsesTheProjectionSeam) {
    // The two methods must be inverses, since taps go from screen to world and CenterOf goes back:
    // one subtracts 1000 from x, the other adds it.
    class Offset : public CanvasCameraProjection {
      public:
        std::optional<Vector3> ScreenToWorld(const Canvas&, Vector2 sp) const override {
            return Vector3{sp.x - 1000, sp.y, 0};
        }
        Vector2 WorldToScreen(const Canvas&, Vector3 w) const override { return {w.x + 1000, w.y}; }
    };
    GameObject* world = GameObject::CreateUI("world");
    auto* canvas = world->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);  // placed by its own transform from now on
    world->rectTransform()->SetPosition({0, 0, 0});
    world->rectTransform()->SetSizeDelta({400, 400});
    int clicks = 0;
    CountingButton("b", world, &clicks);
    TapAt({0, 0});
    EXPECT_EQ(clicks, 1) << "identity projection by default";
    CanvasManager::Current().SetCameraProjection(std::make_shared<Offset>());
    // Now screen (0, 0) maps to world x -1000, outside the canvas that spans -200 to 200, so the
    // count stays at 1. Screen x 1000 maps to 0 and hits.
    TapAt({0, 0});
    EXPECT_EQ(clicks, 1);
    TapAt({1000, 0});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(PointerDriver::CenterOf(*world), (Vector2{1000, 0}));
}

}  // namespace
}  // namespace eng::ui::testing
