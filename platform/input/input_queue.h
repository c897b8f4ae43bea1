#pragma once
// InputQueue: the one way input reaches a run. The device layer, tests and scripted play
// push events; the Input service drains them in FramePhase::Input. Events are applied in
// order; an event for a finger, key or mouse button that already changed this frame
// waits (with everything after it) for the next frame, so "down then up" is always seen
// as two frames and a drag path advances one point per frame. A FrameBreak ends the
// frame's events; met at the start of a frame it makes one frame with no events (a
// finger held still). Frame-loop only.
#include <deque>
#include <string>
#include <variant>

#include "platform/core/math.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace eng::input {

struct TouchEvent {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;  // Began, Moved, Ended or Canceled
    Vector2 position;
};
struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
};
struct MouseButtonEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
    bool down = true;
    Vector2 position;
};
struct MouseMoveEvent {
    Vector2 position;
};
struct MouseScrollEvent {
    Vector2 delta;
};
struct AxisEvent {
    std::string name;
    float value = 0;
};
struct TextEvent {
    std::string text;  // UTF-8 typed this frame
};
struct FrameBreak {};

using InputEvent = std::variant<TouchEvent, KeyEvent, MouseButtonEvent, MouseMoveEvent,
                                MouseScrollEvent, AxisEvent, TextEvent, FrameBreak>;

class InputQueue {
  public:
    void Push(InputEvent e) { events_.push_back(std::move(e)); }

    void PushTouch(int fingerId, TouchPhase phase, Vector2 position) {
        Push(TouchEvent{fingerId, phase, position});
    }
    void PushKeyDown(KeyCode key) { Push(KeyEvent{key, true}); }
    void PushKeyUp(KeyCode key) { Push(KeyEvent{key, false}); }
    // Down this frame, up the next.
    void PushKeyPress(KeyCode key) {
        PushKeyDown(key);
        PushKeyUp(key);
    }
    void PushMouseButton(int button, bool down, Vector2 position) {
        Push(MouseButtonEvent{button, down, position});
    }
    void PushMouseMove(Vector2 position) { Push(MouseMoveEvent{position}); }
    void PushScroll(Vector2 delta) { Push(MouseScrollEvent{delta}); }
    void PushAxis(std::string name, float value) { Push(AxisEvent{std::move(name), value}); }
    void PushText(std::string text) { Push(TextEvent{std::move(text)}); }
    // Ends a frame's events; a break at the start of a frame gives a frame of no events.
    void PushFrameBreak() { Push(FrameBreak{}); }

    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    void Clear() { events_.clear(); }

    // For the Input service.
    std::deque<InputEvent>& events() { return events_; }

  private:
    std::deque<InputEvent> events_;
};

}  // namespace eng::input
