// Cameras seen from the UI kit: world-space canvases are hit and measured through their
// camera; screen-space canvases stay in screen pixels; the camera overloads of the rect
// helpers.
#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/cameras.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/reflect/reflect.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui.h"

namespace eng::camera::testing {
namespace {

// Each test starts with a 1920 x 1080 screen and one main camera at z = -10 with orthographic size
// 5. That size is half the view height, so 10 world units fill 1080 pixels: 108 pixels per unit on
// both axes, with world (0, 0) at pixel (960, 540). The pixel numbers in the tests rest on these
// values.
class CanvasSeamTest : public ::testing::Test {
  protected:
    // runtime_ is built in the initialiser list, so it exists before the body sets the resolution
    // and creates the first object.
    CanvasSeamTest() : runtime_(Options()) {
        input::Screen::Current().SetResolution(1920, 1080);
        GameObject* go = GameObject::Create("cam");
        go->SetTag(Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(5);
    }
    // Static, because the constructor calls it before runtime_ is initialised.
    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }

    // A 400 x 300 world-space canvas at 0.01 units per canvas unit, with a 50 x 50 image
    // at (100, 50) canvas units from its centre: world (1, 0.5).
    ui::Image* WorldCanvas(Camera* worldCamera) {
        GameObject* go = GameObject::CreateUI("world canvas");
        auto* canvas = go->AddComponent<ui::Canvas>();
        canvas->SetRenderMode(ui::RenderMode::WorldSpace);
        canvas->SetWorldCamera(worldCamera);
        go->rectTransform()->SetSizeDelta({400, 300});
        go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        go->transform()->SetPosition(
            {0, 0, 0});  // enabled as an overlay, it was put at the screen centre
        // The child inherits the canvas scale: its 50 units become 0.5 world units, or 54 pixels,
        // so the image reaches 27 pixels from its centre on each side.
        GameObject* img = GameObject::CreateUI("image", go->transform());
        img->rectTransform()->SetAnchoredPosition({100, 50});
        img->rectTransform()->SetSizeDelta({50, 50});
        return img->AddComponent<ui::Image>();
    }

    Camera* cam = nullptr;
    Runtime runtime_;
};

// World (1, 0.5) seen by the 5-high camera on a 1920 x 1080 screen.
constexpr Vector2 kImageOnScreen{960 + 1 / (2 * 5 * 16.0f / 9) * 1920, 540 + 0.5f / 10 * 1080};

TEST_F(CanvasSeamTest, WorldCanvasIsHitWhereItsCameraShowsIt) {
    ui::Image* image = WorldCanvas(cam);
    // The expected pixel works out as (1068, 594): 960 + 108 across and 540 + 54 up.
    Vector2 at = ui::RectTransformUtility::ScreenPointOf(*image->rectTransform());
    EXPECT_NEAR(at.x, kImageOnScreen.x, 0.05f);
    EXPECT_NEAR(at.y, kImageOnScreen.y, 0.05f);

    // The same pixel taken the other way, from screen to world. One hit is expected because the
    // canvas object itself carries no graphic.
    auto hits = ui::CanvasManager::Current().RaycastAll(kImageOnScreen);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), image->gameObject());
    EXPECT_NEAR(hits[0].worldPosition.x, 1, 1e-3f);
    // 30 pixels to the right is 3 past the image's edge but still over the canvas, which alone
    // must not count as a hit.
    EXPECT_TRUE(
        ui::CanvasManager::Current().RaycastAll({kImageOnScreen.x + 30, kImageOnScreen.y}).empty());

    // Moving the camera moves the canvas on screen.
    cam->transform()->SetPosition({1, 0.5f, -10});
    // The camera now faces the image's centre, so the image sits at the middle of the screen.
    // Nothing is called on the canvas in between: the raycast has to follow the camera's present
    // position.
    hits = ui::CanvasManager::Current().RaycastAll({960, 540});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), image->gameObject());
}

// A null world camera falls back to the one the fixture tagged as main, so the result must equal
// that of the previous test.
TEST_F(CanvasSeamTest, WorldCanvasWithoutItsOwnCameraUsesTheMainCamera) {
    ui::Image* image = WorldCanvas(nullptr);
    Vector2 at = ui::RectTransformUtility::ScreenPointOf(*image->rectTransform());
    EXPECT_NEAR(at.x, kImageOnScreen.x, 0.05f);
    EXPECT_NEAR(at.y, kImageOnScreen.y, 0.05f);
}

TEST_F(CanvasSeamTest, ScreenSpaceCanvasesStayInScreenPixels) {
    for (ui::RenderMode mode :
         {ui::RenderMode::ScreenSpaceOverlay, ui::RenderMode::ScreenSpaceCamera}) {
        GameObject* go = GameObject::CreateUI("screen canvas");
        auto* canvas = go->AddComponent<ui::Canvas>();
        canvas->SetRenderMode(mode);
        // A camera is set in both modes to show that it has no effect on them.
        canvas->SetWorldCamera(cam);
        GameObject* img = GameObject::CreateUI("button", go->transform());
        img->rectTransform()->SetSizeDelta({200, 100});
        img->AddComponent<ui::Image>();
        Vector2 at = ui::RectTransformUtility::ScreenPointOf(*img->rectTransform());
        EXPECT_NEAR(at.x, 960, 1e-3f);
        EXPECT_NEAR(at.y, 540, 1e-3f);
        Vector2 local;
        // The centred button is at (960, 540), so (1000, 560) lies 40 and 20 pixels from it and
        // the local point is that same offset. Had the passed camera been applied, 40 pixels would
        // have shrunk to about 0.37 world units.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *img->rectTransform(), {1000, 560}, cam, local));
        EXPECT_NEAR(local.x, 40, 1e-3f);
        EXPECT_NEAR(local.y, 20, 1e-3f);
        // Removed at once, so that the second mode starts without the first canvas.
        Object::DestroyImmediate(go);
    }
}

TEST_F(CanvasSeamTest, LocalPointInRectangleWithACamera) {
    ui::Image* image = WorldCanvas(cam);
    const RectTransform& rect = *image->rectTransform();
    struct Case {
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    // 108 screen pixels per world unit, 0.01 world units per canvas unit.
    const Case cases[] = {
        {kImageOnScreen, {0, 0}, true},
        {{kImageOnScreen.x + 10.8f, kImageOnScreen.y - 21.6f}, {10, -20}, true},
        {{kImageOnScreen.x + 25.92f, kImageOnScreen.y}, {24, 0}, true},
        {{kImageOnScreen.x + 32.4f, kImageOnScreen.y}, {30, 0}, false},
    };
    // The image ends 25 canvas units from its centre: 25.92 pixels / 108 / 0.01 = 24 is inside,
    // 32.4 pixels give 30 and fall outside. The conversion still succeeds for the outside point,
    // since it needs only the rect's plane; the bounds are a separate question.
    for (const Case& c : cases) {
        Vector2 local;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, cam, local));
        EXPECT_NEAR(local.x, c.local.x, 0.05f);
        EXPECT_NEAR(local.y, c.local.y, 0.05f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.screen, cam),
                  c.inside);
        // The UI kit's form finds the same camera through the canvas.
        Vector2 viaCanvas;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, viaCanvas));
        EXPECT_NEAR(viaCanvas.x, local.x, 1e-3f);
        EXPECT_NEAR(viaCanvas.y, local.y, 1e-3f);
    }
    // The inverse direction: the rect's world position must land on the pixel the cases started
    // from.
    Vector2 back = RectTransformUtility::WorldToScreenPoint(cam, rect.position());
    EXPECT_NEAR(back.x, kImageOnScreen.x, 0.05f);
    // With no camera, x and y pass through unchanged and z is dropped.
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));
}

TEST_F(CanvasSeamTest, RectSeenEdgeOnIsMissed) {
    ui::Image* image = WorldCanvas(cam);
    // The root is the canvas object, so the image turns with it. The ray through the screen centre
    // then runs inside the canvas plane and has no single crossing point, which must be reported
    // as false and not as some arbitrary local point.
    image->transform()->root()->SetEulerAngles(
        {0, 90, 0});  // the canvas plane contains the view direction
    Vector2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*image->rectTransform(),
                                                                          {960, 540}, cam, local));
}

TEST_F(CanvasSeamTest, RectOnNoCanvasUsesTheGivenCamera) {
    GameObject* go = GameObject::CreateUI("loose");
    go->transform()->SetPosition({2, 1, 0});
    go->rectTransform()->SetSizeDelta({2, 2});
    // World (2.5, 1.5) is half a unit right of and above the rect's centre at (2, 1). The scale is
    // 1 here, so local units equal world units and the answer is (0.5, 0.5).
    Vector3 screen = cam->WorldToScreenPoint({2.5f, 1.5f, 0});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *go->rectTransform(), {screen.x, screen.y}, cam, local));
    EXPECT_NEAR(local.x, 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, 0.5f, 1e-3f);
    // Without a camera the screen point is taken as a world point.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *go->rectTransform(), {2.25f, 0.5f}, nullptr, local));
    EXPECT_NEAR(local.x, 0.25f, 1e-4f);
    EXPECT_NEAR(local.y, -0.5f, 1e-4f);
}

TEST_F(CanvasSeamTest, CameraTypeIsMadeByName) {
    // Registration comes before the lookup by name below.
    RegisterTypes();
    GameObject* go = GameObject::Create("made");
    auto* info = reflect::Registry::Find("Camera");
    ASSERT_NE(info, nullptr);
    Component* c = info->Create(*go);
    auto size = reflect::FieldOf(*c, "orthographicSize");
    ASSERT_TRUE(size);
    // The field is set from JSON through reflection and read back through the typed getter, which
    // shows that both reach the same value. The number is a JSON integer, and the enum further
    // down is given by its name.
    size->Read(nlohmann::json(265));
    EXPECT_EQ(dynamic_cast<Camera*>(c)->orthographicSize(), 265);
    reflect::FieldOf(*c, "clearFlags")->Read(nlohmann::json("Depth"));
    EXPECT_EQ(dynamic_cast<Camera*>(c)->clearFlags(), CameraClearFlags::Depth);
}

}  // namespace
}  // namespace eng::camera::testing
