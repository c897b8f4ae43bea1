#pragma once
// Registration of the animation kit with the reflection and resources kits, and the names
// of its enums for field tables. RegisterTypes() (idempotent, process-wide, thread-safe)
// must run before templates that name these components are instantiated; it registers:
//  - components by class name: Animator (runtimeAnimatorController, speed, updateMode,
//    keepAnimatorStateOnDisable), Animation (clip, clips, playAutomatically, wrapMode),
//    ParticleSystem (main, emission), PlayableDirector (playOnAwake, extrapolationMode,
//    timeUpdateMode; its timeline is set in code);
//  - asset loaders: AnimatorController (.controller.json), AnimationClip (.anim.json).
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/playable_director.h"
#include "platform/reflect/enum_names.h"

namespace eng::anim {

void RegisterTypes();

ENG_REFLECT_ENUM(AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)
ENG_REFLECT_ENUM(WrapMode, Default, Once, Loop, PingPong, ClampForever)
ENG_REFLECT_ENUM(ParticleSystemStopAction, None, Disable, Destroy, Callback)
ENG_REFLECT_ENUM(DirectorWrapMode, Hold, Loop, None)
ENG_REFLECT_ENUM(DirectorUpdateMode, GameTime, UnscaledGameTime, Manual)

}  // namespace eng::anim
