#pragma once
// The animation kit (headless): what the game reads and sets of animation, no poses.
// Contract:
//  - Animator plays an AnimatorController asset (JSON): layers of states with clips,
//    parameters (float, int, bool, trigger), transitions on conditions and exit times,
//    speeds, scaled or unscaled update; state info by full-path hash and normalized time.
//  - Clip events call a named function on the object's AnimationEventReceiver components
//    (AnimationEventTable registers handlers by name); events are sent after the step.
//  - Animation is the legacy player (Play, PlayQueued, IsPlaying by clip name).
//  - PlayableGraph / AnimationClipPlayable / AnimationMixerPlayable /
//    AnimationPlayableOutput stand in for the engine's animation graphs;
//    PlayableDirector plays a TimelineAsset whose clips call PlayableBehaviours.
//  - ParticleSystem keeps the timing of an effect (play, stop, alive with children).
//  - AnimationSystem (a Runtime service) steps all of it in the Tweens phase, after
//    Update and routines, before LateUpdate. Frame-loop only.
#include "platform/anim/anim_types.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_state_info.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/playable.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/playable_graph.h"
#include "platform/anim/timeline_asset.h"
