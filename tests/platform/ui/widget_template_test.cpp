// UI components and assets through the reflection and resources kits: a dialog template
// on disk with a sprite, a sliced image and a button builds and takes taps.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"
#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Sprite, atlas and prefab files are written under a temporary resource root and loaded through
// the resources kit, then the built objects are inspected. The fixture registers the UI types and
// sets the root first, since templates name their components and sprites as strings. One test
// checks the registry alone, one takes a dialog from its files to a working tap, and the last
// feeds in broken files and expects null.
class UiTemplateTest : public UiTest {
  protected:
    UiTemplateTest()
        : dir_(std::filesystem::temp_directory_path() / ("ui_tpl_" + std::to_string(::getpid()))) {
        RegisterTypes();
        std::filesystem::create_directories(dir_);
        Resources::SetRoot(dir_);
    }
    ~UiTemplateTest() override { std::filesystem::remove_all(dir_); }
    // Creates the directories first, as an ofstream will not, and the temporary stream closes the
    // file before the statement ends, so a load may follow at once.
    void Write(const std::string& rel, const std::string& body) {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << body;
    }
    std::filesystem::path dir_;
};

TEST_F(UiTemplateTest, ComponentsAreCreatableByNameWithFieldTables) {
    for (const char* name : {"Canvas", "CanvasScaler", "CanvasGroup", "Image", "RawImage", "Text",
                             "Outline", "Mask", "RectMask2D", "UIShaderEffect", "Button", "Toggle",
                             "ToggleGroup", "Slider", "Scrollbar", "InputField", "Dropdown"}) {
        SCOPED_TRACE(name);
        const auto* info = reflect::Registry::Find(name);
        // An ASSERT leaves the whole test, so the first unregistered name hides those listed after
        // it; the trace tells which one it was.
        ASSERT_NE(info, nullptr);
    }
    // Looked up on Graphic, the type that declares the field for the widgets built on it. A
    // missing type or field would be dereferenced here, so both have to exist.
    EXPECT_EQ(reflect::Registry::Find("Graphic")->FindField("color")->name(), "color");
    EXPECT_NE(reflect::Registry::Find("Image")->FindField("fillAmount"), nullptr);
}

TEST_F(UiTemplateTest, DialogTemplateBuildsWithSpritesAndReferences) {
    // The file suffix belongs to the asset kind and is left out when loading: the template refers
    // to this file as "Sprite/btn_frame". It has to be on disk before the dialog is loaded.
    Write("Sprite/btn_frame.sprite.json",
          R"({"name": "btn_frame", "width": 120, "height": 48, "border": [10, 8, 10, 8]})");
    Write(
        "Atlas/atlas_common.atlas.json",
        R"({"name": "atlas_common", "sprites": [{"name": "icon_stone", "width": 64, "height": 64}]})");
    Write("Dialog/dlg_test.prefab.json", R"({
      "rect": {"sizeDelta": [1920, 1080]},
      "components": [{"type": "Canvas", "fields": {"sortingOrder": 7}},
                     {"type": "CanvasScaler", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}}],
      "children": [{
        "name": "btn_ok",
        "rect": {"anchoredPosition": [0, -200], "sizeDelta": [240, 96]},
        "components": [
          {"type": "Image", "fields": {"sprite": "Sprite/btn_frame", "type": "Sliced", "color": "#FF8000"}},
          {"type": "Button", "fields": {"targetGraphic": {"ref": "btn_ok", "component": "Image"}, "transition": "ColorTint"}}],
        "children": [{"name": "txt_ok", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Text", "fields": {"text": "OK", "resizeTextForBestFit": true,
                                                     "resizeTextMaxSize": 42, "alignment": "MiddleCenter",
                                                     "raycastTarget": false}}]}]
      }]})");

    auto atlas = Resources::Load<SpriteAtlas>("Atlas/atlas_common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetSprite("icon_stone"), nullptr);

    auto tpl = Resources::Load<GameObjectTemplate>("Dialog/dlg_test");
    ASSERT_NE(tpl, nullptr);
    GameObject* dlg = Instantiate(tpl);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetComponent<Canvas>()->sortingOrder(), 7);
    GameObject* ok = dlg->transform()->Find("btn_ok")->gameObject();
    auto* img = ok->GetComponent<Image>();
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->name(), "btn_frame");
    EXPECT_EQ(img->type(), Image::Type::Sliced);
    auto* button = ok->GetComponent<Button>();
    // Compared by pointer: the "ref" in the template must resolve to the Image on this very
    // instance's btn_ok.
    EXPECT_EQ(button->targetGraphic(), img);
    auto* label = dlg->transform()->Find("btn_ok/txt_ok")->gameObject()->GetComponent<Text>();
    // Best fit reaches its maximum here. The label is stretched over the 240 by 96 button, and one
    // line at size 42 is 42 * 1.2 = 50.4 high, so the box does not limit it.
    EXPECT_EQ(label->fontSizeUsed(), 42);

    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    // The label covers the whole button but has raycastTarget off, so the tap lands on the
    // button's image.
    Tap(*ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTemplateTest, BrokenSpriteFileIsReportedNotLoaded) {
    // The two opposite borders of 3 add up to 6, more than the 4 pixels the sprite has along that
    // axis.
    Write("Sprite/bad.sprite.json",
          R"({"name": "bad", "width": 4, "height": 4, "border": [3, 0, 3, 0]})");
    EXPECT_EQ(Resources::Load<Sprite>("Sprite/bad"), nullptr);
    // "Round" is not a value of the image type. One bad field makes the whole load return null
    // instead of a template with a default in its place.
    Write("Dialog/bad_field.prefab.json",
          R"({"rect": {}, "components": [{"type": "Image", "fields": {"type": "Round"}}]})");
    EXPECT_EQ(Resources::Load<GameObjectTemplate>("Dialog/bad_field"), nullptr);
}

}  // namespace
}  // namespace eng::ui::testing
