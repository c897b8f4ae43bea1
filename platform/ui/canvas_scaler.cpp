/*
 * Turns a screen size and dpi into one canvas scale factor; sizes or a dpi that cannot be divided
 * give 1.
 */
#include "platform/ui/canvas_scaler.h"

#include <cmath>

namespace eng::ui {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ConstantPhysicalSize:
            return dpi > 0 && defaultSpriteDPI_ > 0 ? dpi / defaultSpriteDPI_ : 1.0f;
        case ScaleMode::ScaleWithScreenSize:
            break;
    }
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution_.x <= 0 ||
        referenceResolution_.y <= 0)
        return 1;
    float wr = screen.x / referenceResolution_.x;
    float hr = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(wr, hr);
        case ScreenMatchMode::Shrink:
            return std::max(wr, hr);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Averaging logarithms lets opposite ratios cancel: ratios 2 and 0.5 have logs 1 and -1, so a
    // match of 0.5 gives 2^0 = 1. The check above keeps both logs defined.
    float logW = std::log2(wr), logH = std::log2(hr);
    return std::pow(2.0f, Mathf::LerpUnclamped(logW, logH, match_));
}

}  // namespace eng::ui
