#pragma once
// The camera kit. Contract:
//  - Camera: orthographic (default) or perspective view with depth, culling mask,
//    background colour and a viewport rectangle; converts between world, screen
//    (pixels, origin lower-left, from input::Screen) and viewport points, round-trip
//    exact up to float rounding. Camera::main() is the first enabled "MainCamera".
//  - CameraRegistry (a Runtime service) keeps the enabled cameras and their draw order,
//    and plugs CameraCanvasProjection into the UI kit's CanvasManager so world-space
//    canvases are hit through their camera.
//  - camera::RectTransformUtility adds the camera overloads of the UI kit's helpers.
// Frame-loop only.
#include "platform/camera/camera.h"
#include "platform/camera/camera_canvas_projection.h"
#include "platform/camera/camera_registry.h"
#include "platform/camera/camera_types.h"
#include "platform/camera/ray.h"
#include "platform/camera/rect_transform_utility.h"
