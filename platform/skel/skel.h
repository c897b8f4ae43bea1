#pragma once
// The skeleton kit (headless 2D skeletal animation). Contract:
//  - SkeletonDataAsset loads ".skel.json" data (bones, slots, skins, events, animations
//    with durations and event timelines), by name, copyable and scalable per user.
//  - Skeleton is a posed instance: bone world positions (with flip and scale), skins,
//    attachments (sprites too), tint, bounds.
//  - AnimationState plays animations on tracks: set, queue after a delay, clear; track
//    entries with time scales and start / interrupt / end / dispose / complete / event
//    notifications at the frames the time crosses them.
//  - SkeletonAnimation (world) and SkeletonGraphic (UI Graphic) host them and step them
//    each frame on scaled or unscaled time, or by hand.
//  - skeleton_waits.h: routine waits on completions, ends and events.
//  - RegisterTypes() registers the components and asset loaders with the reflection
//    and resources kits (call it once at start-up, before templates are instantiated).
// Frame-loop only.
#include "platform/skel/animation_state.h"
#include "platform/skel/skel_types.h"
#include "platform/skel/skeleton.h"
#include "platform/skel/skeleton_animation.h"
#include "platform/skel/skeleton_component.h"
#include "platform/skel/skeleton_data.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/skel/skeleton_graphic.h"
#include "platform/skel/skeleton_waits.h"
