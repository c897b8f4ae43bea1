#pragma once
// Screen: the display facts and settings of a run (a Runtime service). Size in pixels,
// the safe area (the part not covered by notches), dpi, orientation, sleep time-out,
// target frame rate (kept in Application) and vertical sync count. Headless: values are
// whatever the host or a test sets; nothing is drawn.
#include "platform/core/math.h"

namespace eng {
class Runtime;
}

namespace eng::input {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
  public:
    explicit Screen(Runtime& runtime);
    // The Screen of the current Runtime (throws std::logic_error without one).
    static Screen& Current();

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Also resets the safe area to the whole screen.
    void SetResolution(int width, int height);

    // In pixels, origin bottom-left.
    Rect safeArea() const { return safeArea_; }
    void SetSafeArea(Rect area) { safeArea_ = area; }

    float dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

    ScreenOrientation orientation() const { return orientation_; }
    void SetOrientation(ScreenOrientation o) { orientation_ = o; }

    // Seconds, or SleepTimeout::NeverSleep / SystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int v) { sleepTimeout_ = v; }

    // Forwarded to Application::targetFrameRate (-1: platform default).
    int targetFrameRate() const;
    void SetTargetFrameRate(int fps);

    // 0: no vertical sync; 1..4: wait for that many vertical blanks.
    int vSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int n);

  private:
    Runtime* runtime_;
    int width_ = 1920, height_ = 1080;
    Rect safeArea_{0, 0, 1920, 1080};
    float dpi_ = 326;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    int vSyncCount_ = 0;
};

}  // namespace eng::input
