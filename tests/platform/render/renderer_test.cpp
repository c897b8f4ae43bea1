// What each renderer kind draws: sprite rectangles (pivot, pixels per unit, flips, sliced
// size), text blocks (measure, character size, anchor) and mesh bounds, all through the
// transform.
#include "platform/reflect/reflect.h"
#include "render_fixture.h"

namespace eng::render::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RendererTest : public RenderTest {};

// Compares x and y and leaves z out. The checks do not stop the test, so one run reports all wrong
// edges, each labelled with the case.
void ExpectBounds(const Bounds& b, Vector2 min, Vector2 max, const std::string& what) {
    EXPECT_NEAR(b.min().x, min.x, 1e-4f) << what;
    EXPECT_NEAR(b.min().y, min.y, 1e-4f) << what;
    EXPECT_NEAR(b.max().x, max.x, 1e-4f) << what;
    EXPECT_NEAR(b.max().y, max.y, 1e-4f) << what;
}

TEST_F(RendererTest, SpriteRectangleFollowsPivotPixelsPerUnitFlipsAndTransform) {
    // 64 x 32 pixels at 32 per unit make 2 x 1 units. With the pivot at 0, 0 the lower left corner
    // sits on the object's position, which makes a flip or turn about the pivot move the whole
    // rectangle.
    auto corner = std::make_shared<ui::Sprite>(ui::Sprite::Parse(
        R"({"name": "coin", "width": 64, "height": 32, "pivot": [0, 0], "pixelsPerUnit": 32})"));
    struct Case {
        const char* what;
        bool flipX, flipY;
        Vector3 scale;
        float angle;
        Vector2 min, max;  // at position (10, 20)
    };
    // Flipping x turns 10 to 12 into 8 to 10. A quarter turn sends the 2-unit width upwards and
    // the 1-unit height to the left, giving 9 to 10 and 20 to 22. The bounds stay axis-aligned,
    // with min below max.
    const Case cases[] = {
        {"plain", false, false, {1, 1, 1}, 0, {10, 20}, {12, 21}},
        {"flip x mirrors about the pivot", true, false, {1, 1, 1}, 0, {8, 20}, {10, 21}},
        {"flip both", true, true, {1, 1, 1}, 0, {8, 19}, {10, 20}},
        {"scaled", false, false, {0.3f, 0.3f, 1}, 0, {10, 20}, {10.6f, 20.3f}},
        {"turned a quarter", false, false, {1, 1, 1}, 90, {9, 20}, {10, 22}},
    };
    for (const Case& c : cases) {
        SpriteRenderer* r = MakeSprite("coin", {10, 20, 0});
        r->SetSprite(corner);
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        r->transform()->SetLocalScale(c.scale);
        r->transform()->SetEulerAngles({0, 0, c.angle});
        ExpectBounds(r->bounds(), c.min, c.max, c.what);
        Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(RendererTest, SlicedAndTiledSpritesUseTheirSize) {
    SpriteRenderer* r = MakeSprite("panel", {});
    // In simple mode the size comes from the sprite: 100 pixels at 100 per unit is 1.
    EXPECT_EQ(r->size(), Vector2(1, 1));
    r->SetDrawMode(SpriteDrawMode::Sliced);
    // The sign of a size is dropped: -2 reads back as 2, and the bounds run from -1 to 1.
    r->SetSize({4, -2});
    EXPECT_EQ(r->size(), Vector2(4, 2));
    ExpectBounds(r->bounds(), {-2, -1}, {2, 1}, "sliced, centred pivot");
    // Back in simple mode the 4 x 2 size no longer counts and the sprite's own square returns.
    r->SetDrawMode(SpriteDrawMode::Simple);
    ExpectBounds(r->bounds(), {-0.5f, -0.5f}, {0.5f, 0.5f}, "simple again");
    r->SetSprite(nullptr);
    EXPECT_FALSE(r->drawsSomething());
}

TEST_F(RendererTest, TextBlockIsMeasuredScaledAndAnchored) {
    // "Miss" at 13 pixels: M 0.8 + i 0.25 + s 0.5 + s 0.5 em = 26.65 pixels wide, one
    // 15.6-pixel line; a pixel is 0.1 units at character size 1.
    const float w = 2.665f, h = 1.56f;
    struct Case {
        ui::TextAnchor anchor;
        float characterSize;
        Vector2 min, max;
    };
    // The anchor names the point of the block that lies on the object's position. UpperLeft
    // extends right and down from it, LowerRight left and up. Character size 2 doubles both sides,
    // so the centred block reaches a full w and h each way.
    const Case cases[] = {
        {ui::TextAnchor::UpperLeft, 1, {0, -h}, {w, 0}},
        {ui::TextAnchor::MiddleCenter, 1, {-w / 2, -h / 2}, {w / 2, h / 2}},
        {ui::TextAnchor::LowerRight, 1, {-w, 0}, {0, h}},
        {ui::TextAnchor::MiddleCenter, 2, {-w, -h}, {w, h}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("miss");
        auto* t = go->AddComponent<TextMesh>();
        t->SetText("Miss");
        t->SetAnchor(c.anchor);
        t->SetCharacterSize(c.characterSize);
        ExpectBounds(t->bounds(), c.min, c.max, std::to_string(static_cast<int>(c.anchor)));
        Object::DestroyImmediate(go);
    }
}

TEST_F(RendererTest, TextSizeGrowsWithLinesAndFontSize) {
    GameObject* go = GameObject::Create("dmg");
    auto* t = go->AddComponent<TextMesh>();
    // A new text mesh has no text and so draws nothing.
    EXPECT_FALSE(t->drawsSomething());
    t->SetText("12");
    t->SetFontSize(26);
    EXPECT_EQ(t->fontSizeUsed(), 26);
    Vector2 one = t->size();
    // Each digit is 0.55 em wide: 2 x 0.55 x 26 pixels x 0.1 units gives 2.86.
    EXPECT_NEAR(one.x, 2 * 0.55f * 26 * 0.1f, 1e-4f);
    t->SetText("12\n12");
    EXPECT_EQ(t->layout().lines.size(), 2u);
    // The newline starts a second line of the same height, so the block is twice as tall.
    EXPECT_NEAR(t->size().y, 2 * one.y, 1e-4f);
    // A negative size falls back to the default font size and is not used as given.
    t->SetFontSize(-4);
    EXPECT_EQ(t->fontSizeUsed(), TextMesh::kDefaultFontSize);
    t->SetColor(Color::yellow());
    EXPECT_EQ(t->drawColor(), Color::yellow());
}

TEST_F(RendererTest, MeshBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("skeleton");
    go->transform()->SetPosition({5, 0, 0});
    go->transform()->SetLocalScale({-2, 2, 1});  // mirrored, as a character facing left
    auto* m = go->AddComponent<MeshRenderer>();
    // Centre and size, so the local box covers x -0.5 to 0.5 and y 0 to 2. Scaled by -2 and 2 and
    // moved by 5, it covers x 4 to 6 and y 0 to 4; the negative scale must not leave min above
    // max.
    m->SetLocalBounds(Bounds({0, 1, 0}, {1, 2, 0}));
    ExpectBounds(m->bounds(), {4, 0}, {6, 4}, "mesh");
    auto mat = std::make_shared<Material>(Material{"skin", "Skeleton", Color::red()});
    m->SetSharedMaterial(mat);
    EXPECT_EQ(m->drawColor(), Color::red());
    mat->color = Color::green();  // shared: seen at once
    EXPECT_EQ(m->drawColor(), Color::green());
}

TEST_F(RendererTest, ClonedRendererKeepsItsLookAndSorting) {
    SpriteRenderer* r = MakeSprite("coin", {}, 7, "Character");
    r->SetFlipX(true);
    r->SetColor(Color::gray());
    GameObject* copy = Object::Instantiate(r->gameObject());
    auto* c = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(c->sortingOrder(), 7);
    EXPECT_EQ(c->sortingLayerName(), "Character");
    EXPECT_TRUE(c->flipX());
    EXPECT_EQ(c->color(), Color::gray());
    // Both renderers hold the same sprite object: cloning shares the picture and copies the
    // settings.
    EXPECT_EQ(c->sprite(), r->sprite());
    // The clone has to add itself to the manager, otherwise it would exist but not be drawn.
    EXPECT_EQ(RenderManager::Current().renderers().size(), 2u);
}

TEST_F(RendererTest, RenderersAreMadeByName) {
    // Called ahead of the look-ups below, which need the renderer types in the registry.
    RegisterTypes();
    GameObject* go = GameObject::Create("made");
    const auto* info = reflect::Registry::Find("SpriteRenderer");
    ASSERT_NE(info, nullptr);
    Component* c = info->Create(*go);
    // Values arrive as JSON and are converted by field type: a negative int, a bool and a colour
    // written as a hex string.
    reflect::FieldOf(*c, "sortingOrder")->Read(nlohmann::json(-12));
    reflect::FieldOf(*c, "flipX")->Read(nlohmann::json(true));
    reflect::FieldOf(*c, "color")->Read(nlohmann::json("#FF000080"));
    auto* r = dynamic_cast<SpriteRenderer*>(c);
    EXPECT_EQ(r->sortingOrder(), -12);
    EXPECT_TRUE(r->flipX());
    // The last two hex digits are alpha: 80 is 128, or about 0.502 of 255.
    EXPECT_NEAR(r->color().a, 128 / 255.0f, 1e-4f);
    const auto* text = reflect::Registry::Find("TextMesh");
    ASSERT_NE(text, nullptr);
    Component* t = text->Create(*go);
    reflect::FieldOf(*t, "text")->Read(nlohmann::json("Lv.3"));
    EXPECT_EQ(dynamic_cast<TextMesh*>(t)->text(), "Lv.3");
}

}  // namespace
}  // namespace eng::render::testing
