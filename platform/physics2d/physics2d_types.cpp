/*
 * Describes the body and collider classes to the reflection registry under fixed names, each
 * property as a getter and setter pair. Values set through reflection thus pass the same checks as
 * those set from code: a box size out of range is refused here too.
 */
#include "platform/physics2d/physics2d_types.h"

#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/reflect/reflect.h"

namespace eng::physics2d {

ENG_REFLECT_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)

void RegisterTypes() {
    using reflect::Registry;
    using reflect::TypeBuilder;
    // Templates refer to these name strings, so changing one breaks the templates that use it.
    Registry::Register<Rigidbody2D>("Rigidbody2D", [](TypeBuilder<Rigidbody2D>& t) {
        t.Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
            .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated)
            .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
            .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
            .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
            .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
            .Property("freezeRotation", &Rigidbody2D::freezeRotation,
                      &Rigidbody2D::SetFreezeRotation);
    });
    // Collider2D is abstract; its entry holds the properties that the box and circle entries take
    // up through Base.
    Registry::Register<Collider2D>("Collider2D", [](TypeBuilder<Collider2D>& t) {
        t.Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
            .Property("offset", &Collider2D::offset, &Collider2D::SetOffset);
    });
    Registry::Register<BoxCollider2D>("BoxCollider2D", [](TypeBuilder<BoxCollider2D>& t) {
        t.Base<Collider2D>().Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
    });
    Registry::Register<CircleCollider2D>("CircleCollider2D", [](TypeBuilder<CircleCollider2D>& t) {
        // Reflection sees the local radius, not the one scaled by the transform.
        t.Base<Collider2D>().Property("radius", &CircleCollider2D::radius,
                                      &CircleCollider2D::SetRadius);
    });
}

}  // namespace eng::physics2d
