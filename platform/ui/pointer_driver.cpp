/*
 * Turns taps and drags into touch events on an input queue; nothing reaches a widget until the
 * runtime ticks. Press, MoveTo, Release and Cancel push the events and keep the finger's down flag
 * and last position in step with them, and the tap and drag calls are built from these. Calls that
 * aim at a widget or a canvas point settle the layout first, then convert to screen pixels.
 */
#include "platform/ui/pointer_driver.h"

#include <stdexcept>

#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_manager.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform_utility.h"

namespace eng::ui {

PointerDriver PointerDriver::ForCurrent(int fingerId) {
    return PointerDriver(input::Input::Current().queue(), fingerId);
}

void PointerDriver::Press(Vector2 p) {
    // A second press ends the earlier touch at its last position first, so this driver does not
    // begin the same finger twice in a row.
    if (down_) Release();
    queue_->PushTouch(finger_, input::TouchPhase::Began, p);
    down_ = true;
    position_ = p;
}

void PointerDriver::MoveTo(Vector2 p) {
    if (!down_) throw std::logic_error("PointerDriver::MoveTo needs the finger down (Press first)");
    queue_->PushTouch(finger_, input::TouchPhase::Moved, p);
    position_ = p;
}

void PointerDriver::Release() {
    // Does nothing when the finger is already up, so an extra call adds no stray event.
    if (!down_) return;
    queue_->PushTouch(finger_, input::TouchPhase::Ended, position_);
    down_ = false;
}

void PointerDriver::Cancel() {
    if (!down_) return;
    queue_->PushTouch(finger_, input::TouchPhase::Canceled, position_);
    down_ = false;
}

void PointerDriver::Hold(int frames) {
    for (int i = 0; i < frames; ++i) queue_->PushFrameBreak();
}

void PointerDriver::Tap(Vector2 p) {
    Press(p);
    Release();
}

namespace {
// What the press raycast will see: canvases sized for the screen, the layout settled.
void SettleLayout() {
    // Canvases are sized before the layout pass so that it works from current sizes; with no
    // current runtime only the layout runs.
    if (Runtime* rt = Runtime::Current()) rt->Service<CanvasManager>().UpdateCanvases();
    LayoutRebuilder::EnsureLayoutHasRebuilt();
}
}  // namespace

Vector2 PointerDriver::CenterOf(const GameObject& widget) {
    RectTransform* rt = widget.rectTransform();
    if (!rt) throw std::invalid_argument("\"" + widget.name() + "\" has no RectTransform to tap");
    SettleLayout();
    return RectTransformUtility::ScreenPointOf(*rt);
}

Vector2 PointerDriver::CanvasToScreen(const Canvas& canvas, Vector2 canvasPoint) {
    SettleLayout();
    const Canvas* root = canvas.rootCanvas();
    RectTransform* rt = root ? root->rectTransform() : nullptr;
    if (!rt) throw std::invalid_argument("the canvas has no RectTransform to map a point through");
    // A reference resolution is laid over the canvas centred, as centre-anchored dialogs are.
    const Rect r = rt->rect();
    Vector2 frame = r.size();
    if (auto* scaler = root->gameObject()->GetComponent<CanvasScaler>();
        scaler && scaler->enabled() &&
        scaler->uiScaleMode() == CanvasScaler::ScaleMode::ScaleWithScreenSize)
        frame = scaler->referenceResolution();
    // With a centred pivot, a 2400 x 1080 canvas and a 1920 x 1080 reference, point (0, 0) becomes
    // local (-960, -540), which is 240 units in from the canvas's left edge.
    const Vector2 local = r.center() + canvasPoint - frame * 0.5f;
    const Vector3 world = rt->TransformPoint({local.x, local.y, 0});
    return RectTransformUtility::WorldToScreenPoint(*root, world);
}

void PointerDriver::TapCanvasPoint(const Canvas& canvas, Vector2 canvasPoint) {
    Tap(CanvasToScreen(canvas, canvasPoint));
}

void PointerDriver::Tap(const GameObject& widget) {
    Tap(CenterOf(widget));
}

void PointerDriver::Drag(std::span<const Vector2> path) {
    // Checked before Press, so a bad call queues nothing; a single point acts as a tap.
    if (path.empty()) throw std::invalid_argument("PointerDriver::Drag needs at least one point");
    Press(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Release();
}

void PointerDriver::Drag(Vector2 from, Vector2 to, int steps) {
    // Keeps the division below valid. From x 0 to 10 in 5 steps the path is 0, 2, 4, 6, 8, 10: the
    // press point and five moves.
    if (steps < 1) steps = 1;
    std::vector<Vector2> path{from};
    for (int i = 1; i <= steps; ++i)
        path.push_back(
            Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Drag(path);
}

int DrainInput(Runtime& runtime, float dt, int maxFrames) {
    auto& queue = runtime.Service<input::Input>().queue();
    int frames = 0;
    // An empty queue runs no frame, and reaching maxFrames can leave events queued.
    while (!queue.empty() && frames < maxFrames) {
        runtime.Tick(dt);
        ++frames;
    }
    return frames;
}

}  // namespace eng::ui
