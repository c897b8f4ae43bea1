#pragma once
// Event data handed to handlers. Positions are screen pixels (origin bottom-left).
// Objects are held by Ref: a handler may destroy what another handler will read.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng::ui {

class EventSystem;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // render order of the graphic's sorting canvas
    int canvasRank = 0;    // position of that canvas in the draw order (higher on top)
    int depth = 0;         // draw index within the canvas (higher on top)
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
    virtual ~BaseEventData() = default;

    // A handler marks the event consumed.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }
    EventSystem* eventSystem() const { return eventSystem_; }
    GameObject* selectedObject() const;

  private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left, Right, Middle };
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

    using BaseEventData::BaseEventData;

    int pointerId = 0;  // finger id for touches; -1/-2/-3 for mouse buttons
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0;  // unscaled time of the last click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    Ref<GameObject> pointerEnter;  // object the pointer is over
    Ref<GameObject> pointerPress;  // object that took the press (a click handler)
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;  // raycast hit at press, handler or not
    Ref<GameObject> pointerDrag;      // object being dragged
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
};

}  // namespace eng::ui
