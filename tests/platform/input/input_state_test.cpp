// The Input service as a frame sees it: touch phases, one-frame key and button edges,
// the order the queue applies events in, axes and the screen settings.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace eng::input {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // Input::Current() throws without a live Runtime, so runtime_ must stay declared before
    // input_: members are built in declaration order, whatever this list says.
    InputTest() : runtime_(Options()), input_(Input::Current()) {}
    static RuntimeOptions Options() {
        RuntimeOptions o;
        o.clock = std::make_shared<ManualClock>();
        return o;
    }
    // Pushed events only reach the Input getters through a tick, so each test pushes first, calls
    // this, then reads.
    void Frame() { runtime_.Tick(1.0f / 60.0f); }

    Runtime runtime_;
    Input& input_;
};

// All three changes are queued up front, yet one finger changes phase at most once per frame, so
// they spread over three frames.
TEST_F(InputTest, TouchGoesThroughBeganMovedStationaryEndedThenDisappears) {
    auto& q = input_.queue();
    q.PushTouch(3, TouchPhase::Began, {10, 20});
    q.PushTouch(3, TouchPhase::Moved, {15, 20});
    q.PushTouch(3, TouchPhase::Ended, {15, 25});

    struct Step {
        TouchPhase phase;
        Vector2 position, delta;
    };
    // Each delta is measured from the previous frame's position: {15,20} minus {10,20} gives
    // {5,0}, then {15,25} minus {15,20} gives {0,5}. The raw position stays where the finger first
    // landed.
    const Step steps[] = {
        {TouchPhase::Began, {10, 20}, {0, 0}},
        {TouchPhase::Moved, {15, 20}, {5, 0}},
        {TouchPhase::Ended, {15, 25}, {0, 5}},
    };
    for (const auto& s : steps) {
        Frame();
        ASSERT_EQ(input_.touchCount(), 1);
        Touch t = input_.GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
        EXPECT_EQ(t.rawPosition, (Vector2{10, 20}));
    }
    // An ended touch is still listed during the frame that reports Ended, and is dropped on the
    // next one.
    Frame();
    EXPECT_EQ(input_.touchCount(), 0);
    EXPECT_THROW(input_.GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, HeldFingerIsStationaryAndFrameBreaksHoldIt) {
    auto& q = input_.queue();
    q.PushTouch(0, TouchPhase::Began, {1, 1});
    // Without breaks Ended would arrive in frame 2. Each break costs one more frame, during which
    // the finger reads Stationary, so two breaks move it to frame 4.
    q.PushFrameBreak();
    q.PushFrameBreak();
    q.PushTouch(0, TouchPhase::Ended, {1, 1});
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(q.empty());
}

TEST_F(InputTest, TwoFingersChangeInTheSameFrame) {
    auto& q = input_.queue();
    q.PushTouch(0, TouchPhase::Began, {1, 1});
    q.PushTouch(1, TouchPhase::Began, {2, 2});
    Frame();
    EXPECT_EQ(input_.touchCount(), 2);

    // Multi-touch is switched off while both fingers are down. One frame reports their end and the
    // next clears them, so the later count of 1 comes from fingers 4 and 5 alone.
    input_.SetMultiTouchEnabled(false);
    q.PushTouch(0, TouchPhase::Ended, {1, 1});
    q.PushTouch(1, TouchPhase::Ended, {2, 2});
    Frame();
    Frame();
    q.PushTouch(4, TouchPhase::Began, {1, 1});
    q.PushTouch(5, TouchPhase::Began, {2, 2});
    Frame();
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.GetTouch(0).fingerId, 4);
}

TEST_F(InputTest, EscapeReadsAsBackKeyDownForExactlyOneFrame) {
    // One press queues both a down and an up. The up waits a frame, otherwise the key would never
    // be seen as held.
    input_.queue().PushKeyPress(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input_.backKeyDown());
    EXPECT_TRUE(input_.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input_.anyKeyDown());
    Frame();
    EXPECT_FALSE(input_.backKeyDown());
    EXPECT_FALSE(input_.GetKey(KeyCode::Escape));
    EXPECT_TRUE(input_.GetKeyUp(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(input_.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input_.anyKey());
}

TEST_F(InputTest, UsedBackKeyReadsAsNotDownForTheRestOfTheFrame) {
    input_.queue().PushKeyPress(KeyCode::Escape);
    Frame();
    // Using the back key masks only backKeyDown(); the Escape key state underneath is untouched.
    input_.UseBackKey();
    EXPECT_FALSE(input_.backKeyDown());
    EXPECT_TRUE(input_.backKeyUsed());
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::Escape)) << "the key itself still went down";
    // The first press still has its up waiting in the queue, so this press needs two frames: one
    // to apply that up, one for the new down.
    input_.queue().PushKeyPress(KeyCode::Escape);
    Frame();  // the key goes up
    Frame();  // and down again: a new press, unused
    EXPECT_TRUE(input_.backKeyDown());
}

// Keyboards hand multi-byte characters over in pieces; each frame holds whole ones.
TEST_F(InputTest, TextSplitInsideACodePointWaitsForItsLastBytes) {
    struct Case {
        const char* name;
        std::vector<std::string> events;  // one per frame
        std::vector<std::string> frames;  // inputString each frame
    };
    // An unfinished UTF-8 sequence is held back while complete text before it passes: "a\xED"
    // yields "a" at once, and \xED comes out only when \x95 and \x9C have both arrived. A
    // continuation byte with no lead byte has nothing to wait for and goes straight through.
    const Case cases[] = {
        {"two bytes", {"\xC3", "\xA9t"}, {"", "\xC3\xA9t"}},
        {"three bytes over three events", {"a\xED", "\x95", "\x9C"}, {"a", "", "\xED\x95\x9C"}},
        {"four bytes", {"\xF0\x9F\x98", "\x80!"}, {"", "\xF0\x9F\x98\x80!"}},
        {"whole pieces pass at once",
         {"\xED\x95\x9C", "\xEA\xB8\x80"},
         {"\xED\x95\x9C", "\xEA\xB8\x80"}},
        {"stray continuation bytes are not held", {"\x80\x80", "b"}, {"\x80\x80", "b"}},
    };
    // The cases share one input state, so each must end with no bytes held back, or they would
    // show up in the next case's first frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.events.size(); ++i) {
            input_.queue().PushText(c.events[i]);
            Frame();
            EXPECT_EQ(input_.inputString(), c.frames[i]) << "frame " << i;
        }
    }
}

TEST_F(InputTest, HeldKeyIsDownOnceAndRepeatedDownIsIgnored) {
    auto& q = input_.queue();
    q.PushKeyDown(KeyCode::A);
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::A));
    q.PushKeyDown(KeyCode::A);  // auto-repeat from a device
    Frame();
    EXPECT_FALSE(input_.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input_.GetKey(KeyCode::A));
    // An up without an earlier down changes no state and so makes no up edge.
    q.PushKeyUp(KeyCode::B);  // never down
    Frame();
    EXPECT_FALSE(input_.GetKeyUp(KeyCode::B));
}

TEST_F(InputTest, EventsKeepTheirOrderAcrossAWaitingEvent) {
    // The key press waits behind the finger's second change.
    auto& q = input_.queue();
    // The queue never lets a later event overtake a waiting one. Ended must wait for frame 2
    // because Began took frame 1, and Space, though free to apply, waits with it.
    q.PushTouch(0, TouchPhase::Began, {0, 0});
    q.PushTouch(0, TouchPhase::Ended, {0, 0});
    q.PushKeyDown(KeyCode::Space);
    Frame();
    EXPECT_FALSE(input_.GetKey(KeyCode::Space));
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::Space));
    EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, MouseButtonsScrollAxesAndText) {
    auto& q = input_.queue();
    // These four events do not conflict with each other, so a single frame applies them all.
    q.PushMouseButton(0, true, {5, 6});
    q.PushScroll({0, 2});
    q.PushAxis("Horizontal", -1);
    q.PushText("hi");
    Frame();
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_TRUE(input_.GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(input_.mousePosition(), (Vector2{5, 6}));
    EXPECT_EQ(input_.mouseScrollDelta(), (Vector2{0, 2}));
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -1);
    EXPECT_EQ(input_.inputString(), "hi");
    Frame();
    EXPECT_TRUE(input_.GetMouseButton(0));
    EXPECT_FALSE(input_.GetMouseButtonDown(0));
    // Scroll and text belong to one frame and reset by themselves, while a held button and an axis
    // last until another event changes them.
    EXPECT_EQ(input_.mouseScrollDelta(), (Vector2{0, 0}));
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -1);  // axes keep their value
    EXPECT_EQ(input_.inputString(), "");
    // An axis that was never pushed reads 0, and a button that was never pressed reads false;
    // neither throws.
    EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0);
    EXPECT_FALSE(input_.GetMouseButton(7));
}

TEST_F(InputTest, ScreenSettings) {
    auto& screen = Screen::Current();
    screen.SetResolution(1280, 720);
    EXPECT_EQ(screen.size(), (Vector2{1280, 720}));
    // Until a safe area is set, it covers the whole screen.
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1280, 720}));
    // 44 + 1192 = 1236, which leaves 44 units free on both the left and right of the 1280 width.
    screen.SetSafeArea({44, 0, 1192, 720});
    EXPECT_EQ(screen.safeArea().x, 44);
    EXPECT_THROW(screen.SetResolution(0, 10), std::invalid_argument);

    screen.SetSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(screen.sleepTimeout(), -1);
    screen.SetTargetFrameRate(60);
    EXPECT_EQ(runtime_.application().targetFrameRate(), 60);
    // The count is clamped, not rejected: 9 reads back as 4.
    screen.SetVSyncCount(9);
    EXPECT_EQ(screen.vSyncCount(), 4);
}

// Uses plain TEST instead of the fixture so that no Runtime exists when Current() is called.
TEST(InputWithoutRuntime, CurrentFailsClearly) {
    EXPECT_THROW(Input::Current(), std::logic_error);
    EXPECT_THROW(Screen::Current(), std::logic_error);
}

}  // namespace
}  // namespace eng::input
