/*
 * Holds the screen settings that need a check or the runtime: size and sync count are validated
 * and stored here, while the frame rate is read from and written to the runtime's application
 * object.
 */
#include "platform/input/screen.h"

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/runtime.h"

namespace eng::input {

Screen::Screen(Runtime& runtime) : runtime_(&runtime) {}

Screen& Screen::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("Screen::Current needs a Runtime on this thread");
    return rt->Service<Screen>();
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen::SetResolution needs a positive size");
    width_ = width;
    height_ = height;
    // This replaces an area given to SetSafeArea, so a custom one has to be set after the size.
    safeArea_ = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}

int Screen::targetFrameRate() const {
    return runtime_->application().targetFrameRate();
}

void Screen::SetTargetFrameRate(int fps) {
    runtime_->application().SetTargetFrameRate(fps);
}

void Screen::SetVSyncCount(int n) {
    vSyncCount_ = std::clamp(n, 0, 4);
}

}  // namespace eng::input
