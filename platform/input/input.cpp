/*
 * Turns queued input events into a per-frame state of touches, keys, mouse, axes and typed text.
 * The constructor hooks ProcessFrame into the runtime's Input phase. Each run first ends the
 * states that last one frame, then takes events from the front of the queue until it is empty, a
 * break is met or an event has to wait. ApplyTouch and AppendText handle touches and text for it,
 * and the getters only read the result.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/runtime/runtime.h"

namespace eng::input {

namespace {
// Maps a button number to an index into the three-element mouse arrays, or to -1 for anything
// else, so callers must test the result before indexing.
int MouseIndex(int button) {
    return button >= 0 && button < 3 ? button : -1;
}
}  // namespace

Input::Input(Runtime& runtime) : runtime_(&runtime) {
    // The hook captures `this`, so the destructor has to remove it, and the runtime must outlive
    // this object.
    hook_ = runtime.AddFrameHook(FramePhase::Input, [this] { ProcessFrame(); });
}

Input::~Input() {
    runtime_->RemoveFrameHook(hook_);
}

Input& Input::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("Input::Current needs a Runtime on this thread");
    return rt->Service<Input>();
}

// The index is a position in touches_, not a finger id, and it shifts when a lifted touch is
// dropped: with fingers 5 and 7 down in that order, 7 moves from index 1 to 0 in the frame after 5
// lifts.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: no touch at index " + std::to_string(index));
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetKey(KeyCode key) const {
    // The subtraction relies on Mouse0 to Mouse2 having consecutive values; it then gives button
    // 0, 1 or 2.
    if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2)
        return GetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return keysHeld_.count(static_cast<int>(key)) > 0;
}
bool Input::GetKeyDown(KeyCode key) const {
    if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2)
        return GetMouseButtonDown(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return keysDown_.count(static_cast<int>(key)) > 0;
}
bool Input::GetKeyUp(KeyCode key) const {
    if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2)
        return GetMouseButtonUp(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    return keysUp_.count(static_cast<int>(key)) > 0;
}
bool Input::anyKey() const {
    return !keysHeld_.empty() || mouseHeld_[0] || mouseHeld_[1] || mouseHeld_[2];
}
bool Input::anyKeyDown() const {
    return !keysDown_.empty() || mouseDown_[0] || mouseDown_[1] || mouseDown_[2];
}

bool Input::GetMouseButton(int button) const {
    int i = MouseIndex(button);
    return i >= 0 && mouseHeld_[i];
}
bool Input::GetMouseButtonDown(int button) const {
    int i = MouseIndex(button);
    return i >= 0 && mouseDown_[i];
}
bool Input::GetMouseButtonUp(int button) const {
    int i = MouseIndex(button);
    return i >= 0 && mouseUp_[i];
}

float Input::GetAxisRaw(std::string_view name) const {
    // The map is keyed by std::string, so the view is copied for the lookup; find, unlike
    // operator[], adds no entry for an unknown axis.
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

// Applies one touch event. False means the event must stay queued for the next frame; true means
// it is consumed, which includes events that are dropped. `changed` holds the fingers that already
// had an event this frame.
bool Input::ApplyTouch(const TouchEvent& e, std::unordered_set<int>& changed, float now) {
    if (changed.count(e.fingerId)) return false;
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // Time since this finger's last applied event, 0 without a record: last at 2.00 and now 2.05
    // gives 0.05.
    auto dtOf = [&](int finger) {
        auto c = touchChangeTime_.find(finger);
        return c == touchChangeTime_.end() ? 0.0f : now - c->second;
    };
    switch (e.phase) {
        case TouchPhase::Began: {
            // ProcessFrame drops the canceled touch at the start of the next frame, so the waiting
            // Began then finds no old entry and starts a new touch.
            if (it != touches_.end()) {
                // A finger that goes down again without lifting: lift it first.
                it->phase = TouchPhase::Canceled;
                changed.insert(e.fingerId);
                return false;  // the Began waits for the next frame
            }
            // No entry is made for this finger, so its later moves and lift are dropped too, even
            // once the first finger is gone.
            if (!multiTouchEnabled_ && !touches_.empty()) {
                changed.insert(e.fingerId);  // ignored, as the device would
                return true;
            }
            Touch t;
            t.fingerId = e.fingerId;
            t.position = t.rawPosition = e.position;
            t.phase = TouchPhase::Began;
            // This may reallocate and invalidate `it`, which must not be used after this point.
            touches_.push_back(t);
            touchChangeTime_[e.fingerId] = now;
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            if (it == touches_.end()) return true;  // not down: dropped
            it->deltaPosition = e.position - it->position;
            it->position = e.position;
            it->deltaTime = dtOf(e.fingerId);
            // The phase follows the actual movement, not the event: a Moved event without a change
            // of position reads as Stationary.
            it->phase =
                (it->deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
            touchChangeTime_[e.fingerId] = now;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (it == touches_.end()) return true;
            it->deltaPosition = e.position - it->position;
            it->position = e.position;
            it->deltaTime = dtOf(e.fingerId);
            it->phase = e.phase;
            touchChangeTime_[e.fingerId] = now;
            break;
        }
    }
    changed.insert(e.fingerId);
    return true;
}

namespace {
// Bytes at the end of `s` that start a UTF-8 sequence not yet complete (0 when none).
size_t IncompleteTail(const std::string& s) {
    const size_t n = s.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(s[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte: look further back
        // The lead byte gives the length of the sequence. For E2 82, 82 is skipped and E2 is met
        // at back 2 with need 3, so 2 bytes are held back; once AC has followed, back is 3 and the
        // result is 0.
        size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        return need > back ? back : 0;
    }
    // A complete four-byte character also ends here, as its last three bytes are all continuation
    // bytes.
    return 0;
}
}  // namespace

void Input::AppendText(const std::string& text) {
    // ProcessFrame clears inputString_ but not partialUtf8_, so bytes held back in one frame can
    // be completed by text in a later one.
    std::string all = partialUtf8_ + text;
    const size_t tail = IncompleteTail(all);
    partialUtf8_ = all.substr(all.size() - tail);
    all.resize(all.size() - tail);
    inputString_ += all;
}

void Input::ProcessFrame() {
    const float now = runtime_->time().unscaledTime();
    // Last frame's one-frame states end.
    std::erase_if(touches_, [&](const Touch& t) {
        // A lifted touch stays readable for the whole frame of its lift. Its time record goes with
        // it, so the map holds only fingers that are in touches_.
        bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (gone) touchChangeTime_.erase(t.fingerId);
        return gone;
    });
    // A finger with no event this frame keeps these values; an event applied below overwrites
    // them.
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    keysDown_.clear();
    keysUp_.clear();
    for (int i = 0; i < 3; ++i) mouseDown_[i] = mouseUp_[i] = false;
    scrollDelta_ = {};
    inputString_.clear();
    backKeyUsed_ = false;

    // What already had an event this frame. Down, up, down for one key therefore takes three
    // frames.
    std::unordered_set<int> fingers, keys;
    bool mouseChanged[3] = {false, false, false};
    auto& events = queue_.events();
    int appliedCount = 0;
    while (!events.empty()) {
        InputEvent& ev = events.front();
        // The break stays queued when something was applied before it, so a key event, a break and
        // another key event take three frames, the middle one empty.
        if (std::holds_alternative<FrameBreak>(ev)) {
            // A break ends a frame that applied something; met first, it is an empty frame.
            if (appliedCount == 0) events.pop_front();
            break;
        }
        bool applied = std::visit(
            [&](auto& e) -> bool {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, TouchEvent>) {
                    return ApplyTouch(e, fingers, now);
                } else if constexpr (std::is_same_v<E, KeyEvent>) {
                    int k = static_cast<int>(e.key);
                    if (keys.count(k)) return false;
                    keys.insert(k);
                    if (e.down) {
                        // A repeated down for a held key is no new press, and an up for a key not
                        // held is no release; either still uses up the key's one event for this
                        // frame.
                        if (keysHeld_.insert(k).second) keysDown_.insert(k);
                    } else if (keysHeld_.erase(k)) {
                        keysUp_.insert(k);
                    }
                    return true;
                } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
                    int i = MouseIndex(e.button);
                    if (i < 0) return true;
                    // Tested before the position is taken, so a waiting click moves the pointer
                    // only in the frame in which its button changes.
                    if (mouseChanged[i]) return false;
                    mouseChanged[i] = true;
                    mousePosition_ = e.position;
                    if (e.down && !mouseHeld_[i]) {
                        mouseHeld_[i] = mouseDown_[i] = true;
                    } else if (!e.down && mouseHeld_[i]) {
                        mouseHeld_[i] = false;
                        mouseUp_[i] = true;
                    }
                    return true;
                } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                    mousePosition_ = e.position;
                    return true;
                } else if constexpr (std::is_same_v<E, MouseScrollEvent>) {
                    // Scroll steps add up within a frame, while moves and axis values keep the
                    // last one.
                    scrollDelta_ += e.delta;
                    return true;
                } else if constexpr (std::is_same_v<E, AxisEvent>) {
                    axes_[e.name] = e.value;
                    return true;
                } else if constexpr (std::is_same_v<E, TextEvent>) {
                    AppendText(e.text);
                    return true;
                } else {
                    return true;  // FrameBreak, handled above
                }
            },
            ev);
        if (!applied) break;
        // Popped only after the visit, because `ev` refers to the element at the front of the
        // queue.
        events.pop_front();
        ++appliedCount;
    }
}

}  // namespace eng::input
