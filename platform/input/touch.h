#pragma once
// One finger on the screen, as a frame sees it.
#include "platform/core/math.h"

namespace eng::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the finger went down
    Vector2 deltaPosition;  // movement since the last frame
    float deltaTime = 0;    // time since the last change of this touch
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng::input
