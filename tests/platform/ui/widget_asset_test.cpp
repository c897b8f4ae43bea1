// Sprites, atlases, fonts and textures from JSON, and what images do with them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

TEST(SpriteAssetTest, AtlasParsesAndLooksUpSprites) {
    auto atlas = SpriteAtlas::Parse(R"({"name": "atlas_common", "sprites": [
        {"name": "icon_stone", "width": 64, "height": 64, "color": "#336699"},
        {"name": "btn_frame", "width": 120, "height": 48, "border": [10, 8, 10, 8], "color": "#FF000080"}]})");
    EXPECT_EQ(atlas.name(), "atlas_common");
    EXPECT_EQ(atlas.spriteCount(), 2);
    SpritePtr s = atlas.GetSprite("btn_frame");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), (Vector2{120, 48}));
    EXPECT_EQ(s->border(), (Vector4{10, 8, 10, 8}));
    EXPECT_TRUE(s->hasBorder());
    // Eight hex digits carry alpha in the last pair: 0x80 is 128, so alpha is 128 / 255, about
    // 0.502. The tolerance absorbs float rounding.
    EXPECT_NEAR(s->color().a, 128.0f / 255, 1e-6);
    EXPECT_EQ(s->atlasName(), "atlas_common");
    EXPECT_EQ(atlas.GetSprite("icon_gem"), nullptr);
    EXPECT_FALSE(atlas.GetSprite("icon_stone")->hasBorder());
}

// Each row pairs a bad document with a fragment that the exception text must contain. Only
// `std::invalid_argument` is caught, so a different exception type leaves the loop and fails the
// test.
TEST(SpriteAssetTest, BrokenInputGivesClearErrors) {
    struct Case {
        std::string json;
        std::string mentions;
    };
    // Most rows break one rule on otherwise plain input. The border row asks for 3 + 3 = 6 units
    // of border on a sprite 4 wide, and "#12345" has five digits. The duplicate row uses "x" for
    // both sprites, since lookup by name needs names to be unique.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"sprites": []})", "name"},
        {R"({"name": "a"})", "sprites"},
        {R"({"name": "a", "sprites": [{"width": 4}]})", "entry 0"},
        {R"({"name": "a", "sprites": [{"name": "x", "width": -1, "height": 2}]})", "negative size"},
        {R"({"name": "a", "sprites": [{"name": "x", "width": 4, "height": 4, "border": [3, 0, 3, 0]}]})",
         "border"},
        {R"({"name": "a", "sprites": [{"name": "x", "color": "#12345"}]})", "#12345"},
        {R"({"name": "a", "sprites": [{"name": "x", "color": "#GG0000"}]})", "non-hex"},
        {R"({"name": "a", "sprites": [{"name": "x"}, {"name": "x"}]})", "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            SpriteAtlas::Parse(c.json);
            // Reached only when Parse returned normally. ADD_FAILURE is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(SpriteAssetTest, FilesLoadAndFailWithTheirPath) {
    // The process id in the directory name keeps test processes running side by side from
    // overwriting or deleting each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("ui_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary that dies at the end of its statement, so the body is flushed and
    // closed before the path is returned and a loader opens it.
    auto write = [&](const std::string& name, const std::string& body) {
        std::ofstream(dir / name) << body;
        return dir / name;
    };
    auto atlas = LoadSpriteAtlasFile(
        write("a.json", R"({"name": "a", "sprites": [{"name": "s", "width": 2, "height": 3}]})"));
    EXPECT_EQ(atlas->GetSprite("s")->size(), (Vector2{2, 3}));
    auto font = LoadFontFile(write("f.json", R"({"name": "Noto", "widthScale": 1.1})"));
    EXPECT_FLOAT_EQ(font->widthScale, 1.1f);
    auto tex = LoadTextureFile(
        write("t.json", R"({"name": "bg", "width": 1920, "height": 1080, "color": "#000000"})"));
    EXPECT_EQ(tex->width, 1920);
    EXPECT_EQ(
        LoadSpriteFile(write("s.json", R"({"name": "one", "width": 5, "height": 5})"))->name(),
        "one");

    // The array is never closed, so parsing fails. The file loader must report this as
    // `std::runtime_error` naming the file; the `std::invalid_argument` that Parse throws is a
    // `logic_error` and would slip past this catch.
    auto broken = write("broken.json", R"({"name": "a", "sprites": [)");
    try {
        LoadSpriteAtlasFile(broken);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos);
    }
    EXPECT_THROW(LoadSpriteAtlasFile(dir / "missing.json"), std::runtime_error);
    EXPECT_THROW(LoadFontFile(write("bad_font.json", R"({"widthScale": 0})")), std::runtime_error);
    std::filesystem::remove_all(dir);
}

class ImageAssetTest : public UiTest {};

TEST_F(ImageAssetTest, NativeSizeFillAndPreferredSizes) {
    GameObject* canvas = MakeCanvas("canvas");
    Image* img = MakeImage("img", canvas, {}, {10, 10});
    auto sprite = std::make_shared<Sprite>("frame", Vector2{120, 48}, Vector4{10, 8, 10, 8});
    img->SetSprite(sprite);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vector2{120, 48}));
    EXPECT_EQ(img->preferredWidth(), 120);
    // Slicing changes what the layout sizes are based on: the borders alone, 10 + 10 = 20 wide and
    // 8 + 8 = 16 high, in place of the sprite's 120 x 48.
    img->SetType(Image::Type::Sliced);
    EXPECT_EQ(img->preferredWidth(), 20);
    EXPECT_EQ(img->minHeight(), 16);

    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    // Fill amounts are held to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-1);
    EXPECT_EQ(img->fillAmount(), 0);
    img->SetFillOrigin(7);
    EXPECT_EQ(img->fillOrigin(), 1);

    auto* raw = MakeRect("raw", canvas, {}, {1, 1})->AddComponent<RawImage>();
    raw->SetTexture(std::make_shared<Texture>(Texture{"bg", 1920, 1080, Color::black()}));
    // The native size follows the visible part of the texture: 1920 * 0.5 = 960 wide and 1080 * 1
    // = 1080 high.
    raw->SetUvRect({0, 0, 0.5f, 1});
    raw->SetNativeSize();
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), (Vector2{960, 1080}));
}

}  // namespace
}  // namespace eng::ui::testing
