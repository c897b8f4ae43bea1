/*
 * Turns each frame's keys, touches and mouse state into handler calls on game objects. Process
 * runs in the Input phase: it serves the selection's keys first, then raycasts each pointer and
 * passes it through press, move, drag and release, which share the state kept in its
 * PointerEventData. Handlers may destroy objects, change the selection or disable the system while
 * this runs, so objects are held by Ref and read again after calls, and clearing the pointers
 * waits until the frame's processing ends.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <stdexcept>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_manager.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/execute_events.h"

namespace eng::ui {

namespace {

// In seconds of unscaled time between two presses; a gap of exactly this length starts a new
// count.
constexpr float kDoubleClickTime = 0.3f;

// Returns the nearest ancestor of a, a itself included, that is also b or an ancestor of b. Null
// when either is null or they are in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parentObject())
        for (GameObject* y = b; y; y = y->parentObject())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

GameObject* BaseEventData::selectedObject() const {
    return eventSystem_ ? eventSystem_->currentSelectedGameObject() : nullptr;
}

EventSystem::EventSystem(Runtime& runtime) : runtime_(&runtime) {
    // Input first, so its hook (added in its constructor) runs before ours each frame.
    runtime.Service<input::Input>();
    runtime.Service<CanvasManager>();
    hook_ = runtime.AddFrameHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // The hook captured this, so it must not outlive the object.
    runtime_->RemoveFrameHook(hook_);
}

EventSystem& EventSystem::current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("EventSystem::current needs a Runtime on this thread");
    return rt->Service<EventSystem>();
}

void EventSystem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) {
        ClearPointers();
    } else {
        // Off and on again within one handler: the pointers carry on.
        clearRequested_ = false;
    }
}

// Ends all pointer interaction without a click or a drop: pressed objects get an up, running drags
// get an end, hovered objects get an exit.
void EventSystem::ClearPointers() {
    // The Process steps hold references to PointerEventData owned by pointers_, so emptying it now
    // would leave them dangling. Process does the clearing once it has finished.
    if (processing_) {
        clearRequested_ = true;
        return;
    }
    // Handlers below may turn the event system off and on again: work on a list of our own.
    auto pointers = std::move(pointers_);
    pointers_.clear();
    for (auto& [id, p] : pointers) {
        if (p->pointerPress)
            ExecuteEvents::Execute<IPointerUpHandler>(p->pointerPress.get(), *p,
                                                      &IPointerUpHandler::OnPointerUp);
        if (p->pointerDrag && p->dragging)
            ExecuteEvents::Execute<IEndDragHandler>(p->pointerDrag.get(), *p,
                                                    &IEndDragHandler::OnEndDrag);
        HandleEnterExit(*p, nullptr);
    }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A select or deselect handler that changes the selection again is refused, so the two
    // notifications of one change are never interleaved with another's.
    if (selecting_) {
        log::Get("UI")->error(
            "SetSelectedGameObject called while a selection change is running; ignored");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    BaseEventData data(this);
    // A deselect handler may destroy the new selection (an edit's end closing its dialog).
    Ref<GameObject> next(go);
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
    // Switched between the two calls: selected_ still holds the old object during OnDeselect and
    // already the new one during OnSelect. If the new one was destroyed meanwhile, the selection
    // ends up empty.
    selected_ = next;
    if (GameObject* n = next.get())
        ExecuteEvents::Execute<ISelectHandler>(n, data, &ISelectHandler::OnSelect);
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    return runtime_->Service<CanvasManager>().RaycastAll(screenPoint);
}

GameObject* EventSystem::TopmostAt(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return it->second->pointerEnter.get() != nullptr;
    // With no left mouse pointer on record, -1 asks about touches instead: any finger over an
    // object counts.
    if (pointerId == -1)
        for (auto& [id, p] : pointers_)
            if (id >= 0 && p->pointerEnter) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

// Finds or creates the state for a pointer id; created tells the caller that there is no earlier
// position to take a delta from.
PointerEventData& EventSystem::Pointer(int id, bool& created) {
    auto it = pointers_.find(id);
    created = it == pointers_.end();
    if (created) {
        auto p = std::make_unique<PointerEventData>(this);
        p->pointerId = id;
        // Touch pointers are dropped when the finger lifts, so the last press is carried over from
        // clickMemory_; otherwise a second tap would always count as the first.
        if (auto m = clickMemory_.find(id); m != clickMemory_.end()) {
            p->lastPress = m->second.lastPress;
            p->clickTime = m->second.clickTime;
            p->clickCount = m->second.clickCount;
        }
        it = pointers_.emplace(id, std::move(p)).first;
    }
    return *it->second;
}

void EventSystem::Raycast(PointerEventData& p) {
    auto hits = RaycastAll(p.position);
    if (hits.empty()) {
        p.pointerCurrentRaycast.Clear();
    } else {
        p.pointerCurrentRaycast = hits.front();
    }
}

// Moves the hover from one object to another, sending events only where the chains differ. Going
// from C in A/B/C to D in A/D exits C, then B, and enters D, while A stays hovered. hovered lists
// the objects that were entered, so that leaving everything can exit them all.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* newEnterObject) {
    // Exit and enter handlers may destroy either object: hold both weakly.
    Ref<GameObject> newRef(newEnterObject);
    GameObject* oldEnter = p.pointerEnter.get();
    if (!newEnterObject || !oldEnter) {
        // Iterates over a copy, because exit handlers run while the list is being walked.
        auto hovered = p.hovered;
        for (auto& h : hovered)
            if (GameObject* go = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(go, p,
                                                            &IPointerExitHandler::OnPointerExit);
        p.hovered.clear();
        if (!newRef) {
            p.pointerEnter = nullptr;
            return;
        }
        oldEnter = p.pointerEnter.get();
    }
    GameObject* newEnter = newRef.get();
    if (oldEnter == newEnter && newEnter) return;
    Ref<GameObject> common(FindCommonRoot(oldEnter, newEnter));
    // Remembered so that "no common root" can be told from "common root destroyed by an exit
    // handler". In the second case the enter loop would find no stopping point and would enter
    // ancestors again.
    const bool hadCommon = common.get() != nullptr;
    if (oldEnter) {
        // Exits from the old object up to (not including) the common root.
        std::vector<Ref<GameObject>> chain;
        // The chain is collected before any handler runs, since a handler may destroy or reparent
        // a link of it.
        for (GameObject* t = oldEnter; t && t != common.get(); t = t->parentObject())
            chain.emplace_back(t);
        for (auto& r : chain) {
            GameObject* t = r.get();
            if (!t) continue;
            ExecuteEvents::Execute<IPointerExitHandler>(t, p, &IPointerExitHandler::OnPointerExit);
            // Also drops entries whose objects have been destroyed.
            std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return h.get() == t || !h; });
        }
    }
    p.pointerEnter = newRef;
    if (!newRef || (hadCommon && !common)) return;  // destroyed by an exit handler
    std::vector<Ref<GameObject>> chain;
    for (GameObject* t = newRef.get(); t && t != common.get(); t = t->parentObject())
        chain.emplace_back(t);
    for (auto& r : chain) {
        GameObject* t = r.get();
        if (!t) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(t, p, &IPointerEnterHandler::OnPointerEnter);
        if (r) p.hovered.push_back(r);  // an enter handler may have destroyed it
    }
}

// Starts a press: settles selection and hover, sends the down, counts clicks, and picks the drag
// target. Needs a current raycast, which the callers do just before.
void EventSystem::ProcessPress(PointerEventData& p) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    // Every handler below may destroy what it was sent to, its parents or the whole dialog:
    // objects are held by Ref and read again after each call.
    Ref<GameObject> over = p.pointerCurrentRaycast.gameObject;
    // A press elsewhere than the selection clears it (selectables select themselves).
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over.get()) != selected_.get())
        SetSelectedGameObject(nullptr);

    // The callers run ProcessMove only after the press, so without this a new touch would get its
    // down before its enter.
    if (p.pointerEnter.get() != over.get()) HandleEnterExit(p, over.get());

    Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.get(), p, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not downs still has to be recorded as pressed, or the
    // release could not match it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());

    float now = runtime_->time().unscaledTime();
    if (pressed && pressed == p.lastPress) {
        // Measured from the previous press: presses on one object at 1.0, 1.2 and 1.6 s count 1, 2
        // and then 1 again, as the last gap is 0.4 s.
        p.clickCount = now - p.clickTime < kDoubleClickTime ? p.clickCount + 1 : 1;
    } else {
        p.clickCount = 1;
    }
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    p.lastPress = pressed;

    // Looked up apart from the pressed object, so a parent can take the drag while a child takes
    // the press. Dragging itself starts only in ProcessDrag.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
    if (GameObject* d = p.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// Sends up, then either a click or a drop, then the end of the drag. The drop precedes OnEndDrag,
// so the drag is still marked as running while the drop target handles it.
void EventSystem::ProcessRelease(PointerEventData& p) {
    GameObject* over = p.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = p.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);

    // Read again because the up handler may have destroyed the object under the pointer or the
    // pressed one.
    over = p.pointerCurrentRaycast.gameObject.get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    GameObject* press = p.pointerPress.get();
    // A click needs the release to resolve to the same click handler as the press. Lifting over
    // another child of one button still clicks; lifting over a different button does not.
    if (press && press == clickHandler && p.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, p,
                                                     &IPointerClickHandler::OnPointerClick);
    } else if (p.pointerDrag && p.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(p.pointerCurrentRaycast.gameObject.get(), p,
                                                      &IDropHandler::OnDrop);
    }
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    if (GameObject* d = p.pointerDrag.get(); d && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d, p, &IEndDragHandler::OnEndDrag);
    p.dragging = false;
    p.pointerDrag = nullptr;
}

void EventSystem::ProcessMove(PointerEventData& p) {
    HandleEnterExit(p, p.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.IsPointerMoving() || !p.pointerDrag) return;
    if (!p.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold_);
        // The distance is taken from the press position, not per frame, and compared squared to
        // avoid a root. With a threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts
        // the drag.
        if (!p.useDragThreshold ||
            (p.pressPosition - p.position).sqrMagnitude() >= threshold * threshold) {
            if (GameObject* d = p.pointerDrag.get())
                ExecuteEvents::Execute<IBeginDragHandler>(d, p, &IBeginDragHandler::OnBeginDrag);
            // Set after OnBeginDrag has returned; the first OnDrag follows in the same call.
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // Once another object takes the drag, the pressed one gets its up early and loses its click.
    // When both are the same object, the click stays possible.
    if (p.pointerPress.get() != p.pointerDrag.get()) {
        if (GameObject* press = p.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    if (GameObject* d = p.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, p, &IDragHandler::OnDrag);
}

void EventSystem::ProcessTouches() {
    auto& input = runtime_->Service<input::Input>();
    // A copy, so the loop does not depend on the input's list while handlers run.
    std::vector<input::Touch> touches = input.touches();
    for (const auto& t : touches) {
        // A handler for an earlier touch may have disabled the system; the remaining touches are
        // then left alone.
        if (!enabled_) break;
        bool created = false;
        PointerEventData& p = Pointer(t.fingerId, created);
        p.Reset();
        p.button = PointerEventData::InputButton::Left;
        p.position = t.position;
        p.delta = created ? Vector2{} : t.deltaPosition;
        Raycast(p);
        const bool pressed = t.phase == input::TouchPhase::Began;
        const bool released =
            t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled;
        if (pressed) ProcessPress(p);
        if (!released) {
            ProcessMove(p);
            ProcessDrag(p);
        } else {
            // The last move before lifting still drags.
            ProcessDrag(p);
            ProcessRelease(p);
            // A lifted finger hovers over nothing, so everything it entered is exited. The id is
            // noted because input may still list the touch this frame, and Process must drop its
            // pointer anyway.
            HandleEnterExit(p, nullptr);
            releasedPointers_.push_back(t.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    auto& input = runtime_->Service<input::Input>();
    const Vector2 pos = input.mousePosition();
    for (int button = 0; button < 3; ++button) {
        bool created = false;
        // Buttons 0, 1 and 2 become pointers -1, -2 and -3, each with its own press and drag
        // state. Negative ids cannot collide with the ids that Process treats as touches.
        PointerEventData& p = Pointer(-1 - button, created);
        p.Reset();
        p.button = static_cast<PointerEventData::InputButton>(button);
        // Must come before position is overwritten, as it needs last frame's value.
        p.delta = created ? Vector2{} : pos - p.position;
        p.position = pos;
        p.scrollDelta = button == 0 ? input.mouseScrollDelta() : Vector2{};
        Raycast(p);
        if (input.GetMouseButtonDown(button)) ProcessPress(p);
        if (input.GetMouseButtonUp(button)) {
            ProcessRelease(p);
        }
        // Only the left pointer follows the hover each frame, so one mouse movement does not send
        // its enter and exit three times. The other two change theirs at a press.
        if (button == 0) ProcessMove(p);
        ProcessDrag(p);
        if (button == 0 && p.IsScrolling()) {
            GameObject* over = p.pointerCurrentRaycast.gameObject.get();
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, p, &IScrollHandler::OnScroll);
        }
    }
}

void EventSystem::ProcessKeys() {
    auto& input = runtime_->Service<input::Input>();
    GameObject* sel = selected_.get();
    // An object that was deactivated while selected gets no keys; the selection is dropped first.
    if (sel && !sel->activeInHierarchy()) {
        SetSelectedGameObject(nullptr);
        sel = nullptr;
    }
    if (!sel) return;
    BaseEventData data(this);
    if (input.GetKeyDown(input::KeyCode::Return) || input.GetKeyDown(input::KeyCode::KeypadEnter))
        ExecuteEvents::Execute<ISubmitHandler>(sel, data, &ISubmitHandler::OnSubmit);
    // Read again, since the submit handler may have moved or cleared the selection. Cancel gets
    // event data of its own, so a submit marked as used does not count as a used back key.
    if (GameObject* s = selected_.get(); s && input.backKeyDown()) {
        BaseEventData cancel(this);
        ExecuteEvents::Execute<ICancelHandler>(s, cancel, &ICancelHandler::OnCancel);
        // A handler that closed something with it keeps it from every other reader.
        if (cancel.used()) input.UseBackKey();
    }
}

void EventSystem::Process() {
    if (!enabled_) return;
    auto& input = runtime_->Service<input::Input>();
    processing_ = true;
    releasedPointers_.clear();
    // Keys come before pointers, so they act on the selection as it stood before this frame's
    // presses.
    ProcessKeys();
    // Touches take precedence: while there are any, the mouse is not processed.
    if (input.touchCount() > 0) {
        ProcessTouches();
    } else if (input.mousePresent()) {
        ProcessMouse();
    }
    // Touch pointers whose finger is gone (released, or lost without an end).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Mouse pointers are kept between frames; a touch pointer lives only while its finger is
        // listed and was not released in this pass.
        bool live = it->first < 0;
        for (const auto& t : input.touches()) live = live || t.fingerId == it->first;
        if (std::find(releasedPointers_.begin(), releasedPointers_.end(), it->first) !=
            releasedPointers_.end())
            live = false;
        if (!live) {
            // Saved before erasing, so that Pointer can restore the click count when the same
            // finger id returns.
            clickMemory_[it->first] = {it->second->lastPress, it->second->clickTime,
                                       it->second->clickCount};
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    // Has to be reset before the postponed ClearPointers, which would otherwise only postpone
    // itself again.
    processing_ = false;
    if (clearRequested_) {
        clearRequested_ = false;
        ClearPointers();
    }
}

}  // namespace eng::ui
