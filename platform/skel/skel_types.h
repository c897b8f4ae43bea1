#pragma once
// Registration of the skeleton kit with the reflection and resources kits. RegisterTypes()
// (idempotent, process-wide, thread-safe) must run before templates that name these
// components are instantiated; it registers SkeletonAnimation and SkeletonGraphic
// (skeletonDataAsset, initialSkinName, startingAnimation, startingLoop, timeScale,
// unscaledTime, updateTiming; the graphic also its Graphic fields) and the
// SkeletonDataAsset loader (.skel.json). Assets from the resources cache are shared:
// Copy() one before changing its scale.
#include "platform/reflect/enum_names.h"
#include "platform/skel/skeleton_component.h"

namespace eng::skel {

void RegisterTypes();

ENG_REFLECT_ENUM(UpdateTiming, InUpdate, ManualUpdate)

}  // namespace eng::skel
