#pragma once
// What an Animator tells about a layer: the state it is in (or goes to, during a
// transition) and the clip behind it.
#include <string_view>

#include "platform/anim/animator_controller.h"

namespace eng::anim {

struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "<layer>.<state>"; 0 when there is no state
    int shortNameHash = 0;  // hash of "<state>"
    int tagHash = 0;
    // Time in the state over its length: the integer part counts completed loops (it
    // keeps growing past 1 for a clip that does not loop).
    float normalizedTime = 0;
    float length = 0;           // seconds
    float speed = 1;            // the state's speed
    float speedMultiplier = 1;  // its speed parameter's value (1 without one)
    bool loop = false;

    // True for the state's short name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const {
        const int h = StringToHash(name);
        return fullPathHash != 0 && (h == fullPathHash || h == shortNameHash);
    }
    bool IsTag(std::string_view tag) const {
        return fullPathHash != 0 && StringToHash(tag) == tagHash;
    }
};

struct AnimatorClipInfo {
    AnimationClipPtr clip;
    float weight = 0;
};

}  // namespace eng::anim
