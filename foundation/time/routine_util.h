#pragma once
// Frame-stepped building blocks: routines that wait a time or on a condition, report a
// progress from 0 to 1, or tween a value. Each call returns a new routine for the caller
// to start or await. Every routine checks its condition once per frame, the first check
// in the frame it is started; "scaled time" is the frame's deltaTime, which follows the
// time scale and is 0 while the game is paused. Frame-loop only.
#include <functional>

#include "platform/routine/routine.h"

namespace Brevik::Util {

class RoutineUtil {
  public:
    // Reports p += deltaTime / duration each frame; the frame that reaches 1 reports the
    // overshooting value and then exactly 1. A duration of 0 or less reports 1 once.
    static eng::Routine Progress(std::function<void(float)> onProgress, float duration);
    // The same, stepping by the fixed time step each frame whatever the frame time.
    static eng::Routine ProgressFixed(std::function<void(float)> onProgress, float duration);
    // Reports from + (to - from) * clamp(t) each frame, t += deltaTime * speed; once the
    // value reaches `to` (reported exactly) it calls onDone and ends. A falling or empty
    // range (from >= to) reports `to` and calls onDone at once. A speed of 0 or less never
    // ends a rising tween.
    static eng::Routine Tween(float speed, float from, float to, std::function<void(float)> onValue,
                              std::function<void()> onDone);
    // Waits until the summed scaled time reaches `seconds` (0 or less: ends at once).
    static eng::Routine WaitSeconds(float seconds);
    // Waits while the condition is true.
    static eng::Routine WaitWhile(std::function<bool()> condition);
    // Waits until the condition is true, or the summed scaled time is above the timeout
    // (a timeout of 0 or less: the condition alone).
    static eng::Routine WaitUntilOrTimeout(std::function<bool()> condition, float timeout);
    // WaitSeconds, then the action.
    static eng::Routine Delay(std::function<void()> action, float seconds);
};

}  // namespace Brevik::Util
