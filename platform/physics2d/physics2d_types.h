#pragma once
// Registers the kit's components with the reflection registry, so object templates can
// name them ("Rigidbody2D", "BoxCollider2D", "CircleCollider2D") and set their fields.
// Idempotent; call at start-up before loading templates.
namespace eng::physics2d {

void RegisterTypes();

}  // namespace eng::physics2d
