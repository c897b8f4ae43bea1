/*
 * Tests build on a fixture that owns a Runtime with a hand-driven clock, so time moves by exactly
 * what each Tick call passes in. A recorder component takes chosen animation events and stamps
 * each with the Runtime's frame count, which lets a test state the very frame an event came in.
 */
#pragma once
// A manual-clock Runtime and an event recorder for the animation tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/core.h"
#include "platform/runtime/runtime.h"

namespace eng::anim::testing {

inline RuntimeOptions ManualOptions() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

inline std::string Fixture(const std::string& name) {
    return std::string(BREVIK_SOURCE_DIR) + "/tests/platform/anim/fixtures/" + name;
}

struct Fired {
    std::string function;
    int frame;
    std::string stringParameter;
    int intParameter;
};

// Takes the events named in `accept`, recording the frame each came in.
class EventRecorder : public Behaviour, public AnimationEventReceiver {
  public:
    bool ReceiveAnimationEvent(const AnimationEvent& e) override {
        for (const auto& a : accept)
            if (a == e.functionName) {
                // The count reads 1 during the first Tick, so an event from the second Tick is
                // recorded as frame 2.
                fired.push_back({e.functionName,
                                 static_cast<int>(Runtime::Current()->time().frameCount()),
                                 e.stringParameter, e.intParameter});
                return true;
            }
        return false;
    }
    int Count(const std::string& function) const {
        int n = 0;
        for (const auto& f : fired) n += f.function == function;
        return n;
    }
    std::vector<int> Frames(const std::string& function) const {
        std::vector<int> out;
        for (const auto& f : fired)
            if (f.function == function) out.push_back(f.frame);
        return out;
    }
    std::vector<std::string> accept;
    std::vector<Fired> fired;
};

class AnimTest : public ::testing::Test {
  protected:
    // The Runtime exists before a derived fixture's constructor body runs, so that body can
    // already create game objects.
    AnimTest() : rt(ManualOptions()) {}
    void Tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Tick(dt);
    }
    Runtime rt;
};

}  // namespace eng::anim::testing
