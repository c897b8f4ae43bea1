#pragma once
// PointerDriver: taps and drags exactly as a finger would, for tests and scripted play.
// It pushes touch events into the Input queue; they take effect as the frames run (a tap
// is a press in one frame and a release in the next; a drag path advances one point per
// frame), and the event system delivers them to whatever is on top at those points. So
// the caller ticks the Runtime (DrainInput does it until the queue is empty).
#include <span>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/input/input_queue.h"

namespace eng {
class Runtime;
}

namespace eng::ui {

class Canvas;

class PointerDriver {
  public:
    explicit PointerDriver(input::InputQueue& queue, int fingerId = 0)
        : queue_(&queue), finger_(fingerId) {}
    // On the current Runtime's input queue.
    static PointerDriver ForCurrent(int fingerId = 0);

    int fingerId() const { return finger_; }
    bool down() const { return down_; }
    Vector2 position() const { return position_; }

    void Press(Vector2 screenPoint);
    void MoveTo(Vector2 screenPoint);
    void Release();
    void Cancel();
    // Keeps the finger where it is for `frames` more frames.
    void Hold(int frames);

    void Tap(Vector2 screenPoint);
    // Taps the centre of the widget's rectangle as seen on screen. Throws
    // std::invalid_argument when the object has no RectTransform on a canvas.
    void Tap(const GameObject& widget);
    // Press at the first point, move through the rest, release at the last.
    void Drag(std::span<const Vector2> path);
    // A straight drag in `steps` moves.
    void Drag(Vector2 from, Vector2 to, int steps = 5);

    // Taps a point given in canvas units of the root canvas's reference frame: for a canvas
    // scaled with the screen size, its reference resolution (1920 x 1080, origin bottom-left)
    // laid over the canvas centred, as centre-anchored dialogs are; else the canvas itself.
    // So a tap written against the reference hits the same widget on any screen.
    void TapCanvasPoint(const Canvas& canvas, Vector2 canvasPoint);
    static Vector2 CanvasToScreen(const Canvas& canvas, Vector2 canvasPoint);

    // Screen centre of a widget (same precondition as Tap), after the canvases have been
    // sized for the screen and the queued layout has run (as the press raycast does).
    static Vector2 CenterOf(const GameObject& widget);

  private:
    input::InputQueue* queue_;
    int finger_;
    bool down_ = false;
    Vector2 position_;
};

// Ticks the runtime with `dt` until its input queue is empty (the frame that takes the
// last events also dispatches them); at most maxFrames. Returns the frames run.
int DrainInput(Runtime& runtime, float dt = 1.0f / 60.0f, int maxFrames = 1000);

}  // namespace eng::ui
