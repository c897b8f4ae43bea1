#pragma once
// Camera: a view of the world onto the screen (or the part of it given by `rect`, as
// fractions of the screen). It looks along its transform's forward (+z unrotated), with
// its transform's up; scale plays no part. Screen size comes from the run's input::Screen.
//  Orthographic (the default): the view is 2 x orthographicSize world units high and
//  aspect times that wide, centred on the camera.
//  Perspective: fieldOfView degrees high.
// Points: screen points are pixels from the screen's lower-left corner; viewport points
// are fractions of the camera's rectangle; the z of both is the distance in front of the
// camera, in world units. Screen and viewport points round-trip with world points.
// Camera::main() is the first enabled camera tagged "MainCamera"; cameras draw in order
// of depth (lower first), each showing the layers in its cullingMask.
#include <vector>

#include "platform/camera/ray.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace eng::camera {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    // The first enabled, active camera tagged "MainCamera" (in the order they were
    // enabled), or null. Null without a Runtime.
    static Camera* main();
    // Enabled, active cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthographicSize_; }
    // Positive and finite; other values are refused (logged).
    void SetOrthographicSize(float size);
    float fieldOfView() const { return fieldOfView_; }
    // Clamped to (0, 179] degrees.
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d);

    // Width over height: the pixel rectangle's unless set; ResetAspect goes back to that.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspect_ = 0; }

    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool RendersLayer(int layer) const;
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }

    // Normalized viewport rectangle (fractions of the screen), clamped into [0, 1].
    Rect rect() const { return rect_; }
    void SetRect(Rect r);
    // The rectangle in pixels, and its size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

  private:
    // World point -> (camera-space x, y, distance in front).
    Vector3 ToView(Vector3 world) const;
    Vector3 FromView(Vector3 view) const;
    float HalfHeightAt(float distance) const;

    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float aspect_ = 0;  // 0: from the pixel rectangle
    float depth_ = 0;
    int cullingMask_ = ~0;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Rect rect_{0, 0, 1, 1};
};

}  // namespace eng::camera
