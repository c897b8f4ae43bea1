#pragma once
// The 2D physics kit. Contract:
//  - Rigidbody2D (dynamic, kinematic, static; mass, drag, gravity scale, velocity,
//    angular velocity, forces and impulses) and colliders (BoxCollider2D,
//    CircleCollider2D: offset, size or radius, isTrigger, material) take part while
//    enabled and active; a collider belongs to the nearest body up its parents.
//  - PhysicsWorld2D (a Runtime service, on Box2D) steps at Time::fixedDeltaTime from the
//    frame loop, before Start and Update, at most maxStepsPerFrame times a frame; time
//    scale 0 stops it. Dynamic bodies fall, rest on, bounce off and rub along other
//    colliders without tunnelling. One world unit is one Box2D unit (no scaling).
//  - Trigger and collision call-backs go to components implementing TriggerReceiver2D /
//    CollisionReceiver2D on both sides: Enter and Exit exactly once per contact, after
//    the step, in instance-id order.
//  - Physics2D: settings, the layer collision matrix, OverlapPoint/Circle/Box, Raycast,
//    Linecast. LayerMask names layers; Bounds is the shared box type.
// Frame-loop only.
#include "platform/physics2d/bounds.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/collision_2d.h"
#include "platform/physics2d/collision_receiver_2d.h"
#include "platform/physics2d/layer_mask.h"
#include "platform/physics2d/physics2d_types.h"
#include "platform/physics2d/physics_2d.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/physics_world_2d.h"
#include "platform/physics2d/raycast_hit_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/shape_2d.h"
#include "platform/physics2d/trigger_receiver_2d.h"
