#pragma once
// Input: the per-run device input state (a Runtime service), modelled on the engine's
// Input class. Contract:
//  - All input arrives through queue() (device layer, tests, scripted play) and is
//    applied in FramePhase::Input, at the start of each frame; the state then holds for
//    the whole frame. Nothing else changes it.
//  - Touches: a touch is Began in the frame its finger goes down, Moved or Stationary
//    while held, Ended/Canceled in the frame it lifts, and gone the frame after.
//  - Keys and mouse buttons: GetKeyDown/GetKeyUp are true for exactly the one frame of
//    the change; GetKey while held. Escape is the device back key.
//  - Raw axes by name keep their last value; mouse scroll delta lasts one frame.
//  - Typed text (inputString) lasts one frame. It holds whole UTF-8 code points only: a
//    code point split across text events waits for its last bytes (at most 3 are kept).
//  - The mouse counts (for the event system) only while mousePresent, off by default as
//    on a handheld; its buttons and position are tracked either way.
// Frame-loop only.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_queue.h"
#include "platform/input/key_code.h"
#include "platform/input/screen.h"
#include "platform/input/touch.h"

namespace eng {
class Runtime;
}

namespace eng::input {

class Input {
  public:
    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The Input of the current Runtime (made on first use; throws std::logic_error
    // without a Runtime).
    static Input& Current();

    InputQueue& queue() { return queue_; }

    // Touches.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;  // throws std::out_of_range
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool v) { touchSupported_ = v; }
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    // Without multi-touch only the first finger down is reported.
    void SetMultiTouchEnabled(bool v) { multiTouchEnabled_ = v; }

    // Keys.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    // The back key went down this frame and nothing has used it yet.
    bool backKeyDown() const { return GetKeyDown(kBackKey) && !backKeyUsed_; }
    // Marks this frame's back key press used (one press closes one thing): backKeyDown reads
    // false for the rest of the frame. GetKeyDown(Escape) is unaffected.
    void UseBackKey() { backKeyUsed_ = true; }
    bool backKeyUsed() const { return backKeyUsed_; }

    // Mouse (button 0 left, 1 right, 2 middle).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    bool mousePresent() const { return mousePresent_; }
    void SetMousePresent(bool v) { mousePresent_ = v; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }

    // Raw axes (0 when never set).
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }

    const std::string& inputString() const { return inputString_; }

    // Runs the Input phase now (the frame hook calls it; tests of the state may too).
    void ProcessFrame();

  private:
    bool ApplyTouch(const TouchEvent& e, std::unordered_set<int>& changed, float now);
    void AppendText(const std::string& text);

    Runtime* runtime_;
    int hook_ = 0;
    InputQueue queue_;
    std::vector<Touch> touches_;
    std::unordered_map<int, float> touchChangeTime_;
    std::unordered_set<int> keysHeld_, keysDown_, keysUp_;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    Vector2 mousePosition_;
    Vector2 scrollDelta_;
    bool mousePresent_ = false;  // a handheld; the host turns it on
    bool touchSupported_ = true;
    bool multiTouchEnabled_ = true;
    std::unordered_map<std::string, float> axes_;
    std::string inputString_;
    std::string partialUtf8_;  // the unfinished tail of the text typed so far
    bool backKeyUsed_ = false;
};

}  // namespace eng::input
