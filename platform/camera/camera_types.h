#pragma once
// Registers Camera with the reflection registry ("Camera"), so object templates can
// make and set one. Idempotent.
namespace eng::camera {

void RegisterTypes();

}  // namespace eng::camera
