/*
 * Gives the skeletal tests a Runtime on a manual clock that they step themselves. A test on
 * SkelTest has its own Runtime, gets an initialised actor from Actor and advances frames with
 * Tick. NoteLog subscribes to an AnimationState and stamps each notification with the Runtime's
 * frame count, so that order and timing can be compared as plain strings.
 */
#pragma once
// A manual-clock Runtime, the sample skeleton, and a log of track notifications.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skel.h"

namespace eng::skel::testing {

inline RuntimeOptions ManualOptions() {
    RuntimeOptions o;
    o.clock = std::make_shared<ManualClock>();
    return o;
}

inline SkeletonDataAssetPtr Creature() {
    return SkeletonDataAsset::LoadFile(std::string(BREVIK_SOURCE_DIR) +
                                       "/tests/platform/skel/fixtures/creature.skel.json");
}

// "<frame> <note> <animation>[ <event>]" for every notification of a state.
class NoteLog {
  public:
    // The handlers capture this, so the log has to stay at one address while they are connected,
    // and rt has to outlive it. A strike of attack in frame 2 is logged as "2 event attack
    // strike".
    NoteLog(AnimationState& state, const Runtime& rt) : rt_(&rt) {
        auto add = [this](const char* note) {
            return
                [this, note](TrackEntry& e) { lines.push_back(Line(note, e.animation().name())); };
        };
        connections_.push_back(state.onStart().Subscribe(add("start")));
        connections_.push_back(state.onInterrupt().Subscribe(add("interrupt")));
        connections_.push_back(state.onEnd().Subscribe(add("end")));
        connections_.push_back(state.onDispose().Subscribe(add("dispose")));
        connections_.push_back(state.onComplete().Subscribe(add("complete")));
        connections_.push_back(state.onEvent().Subscribe([this](TrackEntry& e, const Event& ev) {
            lines.push_back(Line("event", e.animation().name()) + " " + ev.name());
        }));
    }
    std::string Line(const char* note, const std::string& anim) const {
        return std::to_string(rt_->time().frameCount()) + " " + note + " " + anim;
    }
    std::vector<std::string> lines;

  private:
    const Runtime* rt_;
    std::vector<Connection> connections_;
};

class SkelTest : public ::testing::Test {
  protected:
    SkelTest() : rt(ManualOptions()) {}
    void Tick(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) rt.Tick(dt);
    }
    SkeletonAnimation* Actor(const char* name = "actor") {
        auto* go = GameObject::Create(name);
        auto* a = go->AddComponent<SkeletonAnimation>();
        // The asset is set before the forced build, which makes the skeleton and its state from
        // it.
        a->SetSkeletonDataAsset(Creature());
        a->Initialize(true);
        return a;
    }
    Runtime rt;
};

}  // namespace eng::skel::testing
