#pragma once
// Kit-internal helpers (not part of the public API).
#include <cstdint>

#include "platform/core/math.h"

namespace eng::ui {

class CanvasManager;

namespace detail {

struct ScreenInfo {
    Vector2 size{1920, 1080};
    float dpi = 96;
};

// The coordinate of a vector along a slider's or scrollbar's axis.
inline float& Axis(Vector2& v, bool horizontal) {
    return horizontal ? v.x : v.y;
}
inline float AxisOf(Vector2 v, bool horizontal) {
    return horizontal ? v.x : v.y;
}

// The current Runtime's screen, or defaults without a Runtime.
ScreenInfo CurrentScreen();
// The current Runtime's frame count and unscaled frame time; 0 without a Runtime.
std::int64_t FrameCount();
float UnscaledDeltaTime();
// The current Runtime's CanvasManager, made on demand; null without a Runtime.
CanvasManager* CanvasManagerIfRuntime(bool create);

}  // namespace detail
}  // namespace eng::ui
