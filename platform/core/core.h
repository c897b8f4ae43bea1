#pragma once
// The object model: Objects (GameObject, Component, Behaviour, Transform, RectTransform),
// weak handles (Ref), scenes as owners of root objects, and the World that runs the
// life-cycle. Contract:
//  - A scene owns its roots, an object owns its children and components. Hold objects
//    across frames only through Ref<T>, which reads null once the object is destroyed.
//  - Destroy() takes effect in the frame's destroy phase (or after a scaled-time delay);
//    creating, destroying, enabling and disabling during any call-back is safe.
//  - Life-cycle order: Awake, OnEnable at creation/activation; Start before the first
//    Update; Update, LateUpdate per frame; OnDisable, OnDestroy on destruction.
//  - Everything runs on the frame loop; nothing here is thread-safe.
#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/stable_hash.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
