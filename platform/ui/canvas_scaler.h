#pragma once
// CanvasScaler: the scale factor of the canvas on its object.
//  ConstantPixelSize    scaleFactor as set.
//  ScaleWithScreenSize  from the screen size and referenceResolution (default 1920 x 1080):
//    MatchWidthOrHeight  2^lerp(log2(sw/rw), log2(sh/rh), matchWidthOrHeight)
//    Expand              min(sw/rw, sh/rh)      Shrink  max(sw/rw, sh/rh)
//  ConstantPhysicalSize screen dpi / defaultSpriteDPI (dpi from the Screen).
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace eng::ui {

class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    void SetDefaultSpriteDPI(float d) { defaultSpriteDPI_ = d; }

    // The factor for a screen of this size and dpi (used by Canvas).
    float ComputeScaleFactor(Vector2 screenSize, float dpi) const;

  private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1920, 1080};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    float scaleFactor_ = 1;
    float defaultSpriteDPI_ = 96;
};

}  // namespace eng::ui
