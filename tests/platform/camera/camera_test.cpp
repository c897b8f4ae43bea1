// Camera conversions between world, screen and viewport points; the main camera and the
// draw order; the aspect and viewport rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/cameras.h"
#include "platform/core/core.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace eng::camera::testing {
namespace {

// Checks camera geometry against hand-worked points and by converting points out and back, then
// checks which cameras count as main and in what order they draw. The fixture builds a runtime on
// a manual clock and sets the screen's resolution, from which cameras take their aspect and pixel
// rectangle. World points pass through the view to viewport fractions and pixels, with z carrying
// the distance along the view. Cameras join a shared registry as they are enabled, so creation and
// enabling order matter in the selection tests.
RuntimeOptions Options() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

class CameraTest : public ::testing::Test {
  protected:
    // Starts each test at 16:9, which several expected values rely on. The runtime member is built
    // before this body sets the resolution.
    CameraTest() : runtime_(Options()) { Screen().SetResolution(1920, 1080); }

    static input::Screen& Screen() { return input::Screen::Current(); }
    // Position and tag are set before the Camera is added, so it already carries them when it
    // becomes enabled. Cameras made one after another are therefore enabled in that order.
    static Camera* MakeCamera(const std::string& name, Vector3 position,
                              const char* tag = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        if (tag) go->SetTag(tag);
        return go->AddComponent<Camera>();
    }

    Runtime runtime_;
};

// Compares each component with an absolute tolerance. Failures are reported at the lines in here,
// so the text in what is needed to tell which conversion went wrong.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, OrthographicViewMapsKnownPoints) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->SetOrthographicSize(5);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9, 1e-6f);
    // The size is half the visible height, so half the width is 5 * 16 / 9, about 8.89.
    float halfWidth = 5 * 16.0f / 9;
    struct Case {
        Vector3 world;
        Vector3 screen;
        Vector3 viewport;
    };
    // Viewport and screen start at the bottom left, and z is the distance from the camera at -10.
    // In the last row, x at half of halfWidth gives 0.75 and pixel 1440, y = -2.5 gives (-2.5 + 5)
    // / 10 = 0.25 and pixel 270, and world z -10 gives distance 0.
    const Case cases[] = {
        {{0, 0, 0}, {960, 540, 10}, {0.5f, 0.5f, 10}},
        {{halfWidth, 5, 0}, {1920, 1080, 10}, {1, 1, 10}},
        {{-halfWidth, -5, 5}, {0, 0, 15}, {0, 0, 15}},
        {{halfWidth / 2, -2.5f, -10}, {1440, 270, 0}, {0.75f, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        // The tolerance is looser here because results are in pixels, up to 1920, where floats are
        // coarser than for viewport fractions.
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, "world to screen");
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, 1e-5f, "world to viewport");
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, "screen to world");
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-4f, "viewport to world");
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport, 1e-5f, "screen to viewport");
    }
}

struct RoundTripCase {
    const char* what;
    int screenW, screenH;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float size;  // orthographic size or field of view
    // The part of the screen the camera draws to, as fractions of its width and height.
    Rect rect;
};

TEST_F(CameraTest, ConversionsRoundTripForATableOfCamerasAndPoints) {
    const RoundTripCase cameras[] = {
        {"default", 1920, 1080, {0, 0, -10}, {}, true, 5, {0, 0, 1, 1}},
        {"battle view, small phone", 1136, 640, {120, -40, -10}, {}, true, 265, {0, 0, 1, 1}},
        {"portrait, zoomed out", 750, 1334, {0, 115, -100}, {}, true, 568, {0, 0, 1, 1}},
        {"tilted, half the screen",
         1920,
         1080,
         {3, 4, -10},
         {0, 0, 30},
         true,
         7,
         {0.25f, 0, 0.5f, 1}},
        {"perspective", 800, 600, {1, 2, -10}, {10, -20, 0}, false, 60, {0, 0, 1, 1}},
        {"narrow perspective, inset",
         1024,
         768,
         {-5, 0, -30},
         {0, 0, 0},
         false,
         25,
         {0.1f, 0.2f, 0.6f, 0.5f}},
    };
    const Vector3 points[] = {
        {0, 0, 0}, {1.5f, -2.25f, 3}, {-400, 250, 10}, {17, 33, 60}, {0.01f, 0.02f, -5}};
    for (const RoundTripCase& c : cameras) {
        SCOPED_TRACE(c.what);
        Screen().SetResolution(c.screenW, c.screenH);
        Camera* cam = MakeCamera("cam", c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->SetOrthographic(c.orthographic);
        if (c.orthographic)
            cam->SetOrthographicSize(c.size);
        else
            cam->SetFieldOfView(c.size);
        cam->SetRect(c.rect);
        for (Vector3 p : points) {
            Vector3 screen = cam->WorldToScreenPoint(p);
            // Perspective projection divides by the distance, so a point not in front of the near
            // plane has no usable screen position to convert back.
            if (screen.z <= cam->nearClipPlane()) continue;  // behind the camera
            // Scales with the point's size, since float error does: about 0.047 for (-400, 250,
            // 10), and 1e-4 at the origin.
            float tol = 1e-4f * std::max(1.0f, p.magnitude());
            ExpectNear(cam->ScreenToWorldPoint(screen), p, tol, "screen");
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, tol, "viewport");
            Vector3 vp = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ScreenToViewportPoint(cam->ViewportToScreenPoint(vp)), vp, 1e-5f,
                       "screen/viewport");
            // The ray through the screen point passes through the world point.
            Ray ray = cam->ScreenPointToRay(screen);
            Vector3 toPoint = p - ray.origin;
            // Removing the part of toPoint along the ray leaves the perpendicular offset, whose
            // length is the point's distance from the ray. This relies on direction having length
            // 1.
            Vector3 off = toPoint - ray.direction * Vector3::Dot(toPoint, ray.direction);
            EXPECT_LT(off.magnitude(), tol * 10) << "ray";
        }
        // The viewport rectangle's corners are the pixel rectangle's.
        Rect px = cam->pixelRect();
        // Opposite corners at an arbitrary distance of 1. For the half-screen camera, x starts at
        // 0.25 * 1920 = 480, the top is 1080, and the aspect is 960 / 1080.
        Vector3 lo = cam->ViewportToScreenPoint({0, 0, 1}),
                hi = cam->ViewportToScreenPoint({1, 1, 1});
        EXPECT_NEAR(lo.x, px.x, 1e-3f);
        EXPECT_NEAR(hi.y, px.yMax(), 1e-3f);
        EXPECT_NEAR(cam->aspect(), px.width / px.height, 1e-5f);
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* cam = MakeCamera("cam", {});
    Screen().SetResolution(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // Half of the 1000 pixel width leaves 500 by 500, so the aspect follows the camera's
    // rectangle, not the full screen.
    cam->SetRect({0, 0, 0.5f, 1});
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    EXPECT_EQ(cam->pixelWidth(), 500);
    cam->SetAspect(3);
    // An aspect set by hand survives a resolution change. After the reset it comes from the
    // current screen again: half of 640 over 480.
    Screen().SetResolution(640, 480);
    EXPECT_FLOAT_EQ(cam->aspect(), 3);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 320.0f / 480);
    cam->SetRect({-1, 0.5f, 5, 5});  // clamped into the screen
    // x rises from -1 to 0 and the width is cut to 1; y stays at 0.5, which leaves 0.5 for the
    // height.
    EXPECT_EQ(cam->rect(), Rect(0, 0.5f, 1, 0.5f));
}

TEST_F(CameraTest, WiderScreenShowsMoreWorldAtTheSameSize) {
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    cam->SetOrthographicSize(265);
    Screen().SetResolution(1136, 640);
    // Viewport x = 1 is the right edge. It moves from about 470 to about 574 on the wider screen,
    // while the top edge stays at the size, 265.
    float narrow = cam->ViewportToWorldPoint({1, 0.5f, 10}).x;
    Screen().SetResolution(2436, 1125);
    float wide = cam->ViewportToWorldPoint({1, 0.5f, 10}).x;
    EXPECT_NEAR(narrow, 265 * 1136.0f / 640, 1e-2f);
    EXPECT_NEAR(wide, 265 * 2436.0f / 1125, 1e-2f);
    EXPECT_NEAR(cam->ViewportToWorldPoint({0.5f, 1, 10}).y, 265, 1e-3f);  // height is fixed
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Has no main camera tag, so it is passed over even though it was enabled first.
    Camera* ui = MakeCamera("ui", {});
    Camera* first = MakeCamera("first", {}, Camera::kMainCameraTag);
    Camera* second = MakeCamera("second", {}, Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again: now after the second
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object takes its camera out just as disabling the component does, so first
    // is main again.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // second still exists but is inactive, so it isn't counted; ui is the one left.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    EXPECT_EQ(Camera::allCameras().front(), ui);
}

TEST_F(CameraTest, DrawOrderIsByDepthThenEnableOrder) {
    Camera* a = MakeCamera("a", {});
    Camera* b = MakeCamera("b", {});
    Camera* c = MakeCamera("c", {});
    a->SetDepth(1);
    b->SetDepth(-1);
    c->SetDepth(1);
    auto order = CameraRegistry::Current().CamerasInDrawOrder();
    // b has the lowest depth and draws first; a and c tie at 1 and keep the order in which they
    // were enabled.
    EXPECT_EQ(order, (std::vector<Camera*>{b, a, c}));
}

TEST_F(CameraTest, CullingMaskSaysWhichLayersItShows) {
    Camera* cam = MakeCamera("cam", {});
    EXPECT_TRUE(cam->RendersLayer(0));
    EXPECT_TRUE(cam->RendersLayer(31));
    // Bit n of the mask stands for layer n, so this shows layer 5 alone.
    cam->SetCullingMask(1 << 5);
    EXPECT_TRUE(cam->RendersLayer(5));
    EXPECT_FALSE(cam->RendersLayer(0));
    // Layers outside 0 to 31 have no bit in the mask and must be answered without shifting by
    // them, which C++ leaves undefined.
    EXPECT_FALSE(cam->RendersLayer(-1));
    EXPECT_FALSE(cam->RendersLayer(32));
}

TEST_F(CameraTest, NonsenseSettingsAreRefused) {
    log::TestSink sink;
    Camera* cam = MakeCamera("cam", {});
    cam->SetOrthographicSize(0);
    cam->SetOrthographicSize(-3);
    cam->SetOrthographicSize(std::nanf(""));
    // Zero, negative and NaN sizes each log an error and leave the default of 5.
    EXPECT_EQ(cam->orthographicSize(), 5);
    EXPECT_EQ(sink.Count(log::Level::Error), 3u);
    // Unlike a bad size, too wide an angle is clamped to the largest allowed, 179.
    cam->SetFieldOfView(500);
    EXPECT_EQ(cam->fieldOfView(), 179);
    cam->SetAspect(-1);
    // The negative aspect is ignored, so the value still follows the 1920 by 1080 screen.
    EXPECT_NEAR(cam->aspect(), 16.0f / 9, 1e-6f);
    cam->SetRect({0.5f, 0.5f, 0, 0});  // an empty viewport
    // A plain width over height would be 0 / 0 here, and NaN would then spread into the
    // conversions.
    EXPECT_TRUE(std::isfinite(cam->aspect()));
    EXPECT_TRUE(std::isfinite(cam->ScreenToViewportPoint({10, 10, 1}).x));
}

TEST_F(CameraTest, OrthographicRayRunsAlongTheViewFromTheNearPlane) {
    Camera* cam = MakeCamera("cam", {2, 3, -10});
    // The screen's centre, so the ray starts at the camera's own x and y, moved forward by the
    // near plane distance. With no perspective it runs parallel to the view.
    Ray ray = cam->ScreenPointToRay({960, 540, 0});
    ExpectNear(ray.origin, {2, 3, -10 + cam->nearClipPlane()}, 1e-4f, "origin");
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f, "direction");
}

TEST_F(CameraTest, ClonedCameraKeepsItsSettings) {
    Camera* cam = MakeCamera("cam", {}, Camera::kMainCameraTag);
    cam->SetOrthographicSize(265);
    cam->SetBackgroundColor(Color::black());
    GameObject* copy = Object::Instantiate(cam->gameObject());
    Camera* c2 = copy->GetComponent<Camera>();
    EXPECT_EQ(c2->orthographicSize(), 265);
    EXPECT_EQ(c2->backgroundColor(), Color::black());
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // Both cameras are enabled, and the original came first, so cloning doesn't take over as main.
    EXPECT_EQ(Camera::main(), cam);
}

TEST(CameraNoRuntimeTest, NoRuntimeMeansNoMainCamera) {
    // Uses a thread of its own, on which no runtime has been created, and expects null there
    // instead of a failure. It is joined before the test ends, since destroying a joinable
    // std::thread terminates the program.
    std::thread t([] { EXPECT_EQ(Camera::main(), nullptr); });
    t.join();
}

}  // namespace
}  // namespace eng::camera::testing
