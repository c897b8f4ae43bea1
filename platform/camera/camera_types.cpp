/*
 * Describes Camera and its clear flags to the reflection registry, pairing each property name with
 * a getter and a setter so that code holding just the name can read or set the value.
 */
#include "platform/camera/camera_types.h"

#include "platform/camera/camera.h"
#include "platform/reflect/reflect.h"

namespace eng::camera {

ENG_REFLECT_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

void RegisterTypes() {
    using reflect::Registry;
    using reflect::TypeBuilder;
    Registry::Register<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        // Values set by name go through Camera's own setters, so what a setter enforces holds here
        // too. Data refers to a property by its string, which must stay the same when the C++
        // method is renamed.
        t.Property("orthographic", &Camera::orthographic, &Camera::SetOrthographic)
            .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize)
            .Property("fieldOfView", &Camera::fieldOfView, &Camera::SetFieldOfView)
            .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::SetNearClipPlane)
            .Property("farClipPlane", &Camera::farClipPlane, &Camera::SetFarClipPlane)
            .Property("depth", &Camera::depth, &Camera::SetDepth)
            .Property("cullingMask", &Camera::cullingMask, &Camera::SetCullingMask)
            .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
            .Property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags)
            .Property("rect", &Camera::rect, &Camera::SetRect);
    });
}

}  // namespace eng::camera
