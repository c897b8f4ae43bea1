#pragma once
// EventSystem: the per-run dispatcher of pointer and key events to UI handlers (a Runtime
// service; its frame hook runs in FramePhase::Input, after the Input service has applied
// the frame's input). Contract:
//  - Pointers: each touch (pointer id = finger id) and, when a mouse is present, the
//    left/right/middle buttons (ids -1, -2, -3). Touches win over the mouse in a frame.
//  - Press: raycast the screen point (CanvasManager::RaycastAll, topmost first); the hit
//    object's nearest pointer-down handler up the parents gets OnPointerDown; the press
//    target is that object, or if none, the nearest click handler; the nearest drag
//    handler gets OnInitializePotentialDrag. Enter/exit follow the object under the
//    pointer (touches enter on press and exit on release).
//  - Move: once the pointer has moved pixelDragThreshold from the press (or at once
//    without useDragThreshold), the drag object gets OnBeginDrag, then OnDrag on every
//    move; when the drag object is not the press object, the press object gets
//    OnPointerUp and no click.
//  - Release: OnPointerUp to the press object; OnPointerClick to it when the click
//    handler under the release point is the same object; OnDrop to the handler under
//    the point and OnEndDrag to a dragging object.
//  - A press selects the pressed object (or clears the selection); Return/KeypadEnter
//    sends OnSubmit and Escape sends OnCancel to the selected object.
//  - Disabled (SetEnabled(false)), it sends nothing and drops pointer state.
// Handlers decide interactability themselves (a non-interactable Button ignores the click).
// Any handler may destroy its object, its parents or the whole dialog at once: nothing is
// sent to or kept of an object after it is gone (an enter handler's object is not hovered).
#include <map>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event_data.h"

namespace eng {
class Runtime;
}

namespace eng::ui {

class EventSystem {
  public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The EventSystem of the current Runtime (made on first use; throws std::logic_error
    // without a Runtime).
    static EventSystem& current();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v);
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int px) { pixelDragThreshold_ = px; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old and OnSelect to the new selection.
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    // Topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // The object that a tap at this point would reach first (the top raycast hit), or null.
    GameObject* TopmostAt(Vector2 screenPoint) const;
    // Whether a pointer (any pointer when -1 and touches are down, else the mouse) is over a UI
    // object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The data of a live pointer, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // One frame of dispatch (the frame hook calls it).
    void Process();

  private:
    PointerEventData& Pointer(int id, bool& created);
    void ProcessPress(PointerEventData& p);
    void ProcessRelease(PointerEventData& p);
    void ProcessMove(PointerEventData& p);
    void ProcessDrag(PointerEventData& p);
    void HandleEnterExit(PointerEventData& p, GameObject* newEnter);
    void Raycast(PointerEventData& p);
    void ClearPointers();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessKeys();

    Runtime* runtime_;
    int hook_ = 0;
    bool enabled_ = true;
    bool selecting_ = false;
    int pixelDragThreshold_ = 10;
    bool processing_ = false;
    bool clearRequested_ = false;
    std::vector<int> releasedPointers_;
    // Last press per pointer id, kept across a finger's lift for double taps.
    struct ClickMemory {
        Ref<GameObject> lastPress;
        float clickTime = 0;
        int clickCount = 0;
    };
    std::map<int, ClickMemory> clickMemory_;
    Ref<GameObject> selected_;
    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
};

}  // namespace eng::ui
