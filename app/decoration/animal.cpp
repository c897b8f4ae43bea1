/*
 * Moves a decorative object in its parent's space in one of two ways, chosen by animalType. For
 * horizontal, Start launches WanderRoutine, which keeps setting target through PickTarget, and
 * Update walks towards it frame by frame. For rotate, only FixedUpdate moves the object, and Start
 * and Update return early.
 */
#include "app/decoration/animal.h"

#include <cmath>
#include <numbers>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

void Animal::RegisterType() {
    eng::reflect::Registry::Register<Animal>("Animal");
}

void Animal::Reflect(eng::reflect::TypeBuilder<Animal>& t) {
    t.Field("animalType", &Animal::animalType)
        .Field("moveLimite", &Animal::moveLimite)
        .Field("speed", &Animal::speed)
        .Field("front", &Animal::front)
        .Field("radius", &Animal::radius);
}

void Animal::Start() {
    animator = eng::Ref<eng::anim::Animator>(gameObject()->GetComponent<eng::anim::Animator>());
    if (animalType != AnimalType::horizontal) return;
    halfWidth = moveLimite.width * 0.5f;
    // Where it stands (its own space: the target is compared with the local position).
    const eng::Vector3 here = transform()->localPosition();
    target = {here.x, here.y, 0};
    StartCoroutine(WanderRoutine());
}

eng::Routine Animal::WanderRoutine() {
    eng::Ref<Animal> self(this);
    // Tested again after each wait, since the object may be gone by then.
    while (self) {
        self->PickTarget();
        co_await eng::WaitForSeconds(kWanderSeconds);
    }
}

void Animal::PickTarget() {
    std::uniform_real_distribution<float> pick(-halfWidth, halfWidth);
    // Width 6 gives an x from -3 up to 3; a width of 0 gives the origin.
    const float x = halfWidth > 0 ? pick(random) : 0.0f;
    const eng::Vector3 here = transform()->localPosition();
    target = {x, here.y, 0};
    // An equal x keeps the facing it had.
    if (x > here.x)
        transform()->SetLocalScale({front, 1, 1});
    else if (x < here.x)
        transform()->SetLocalScale({-front, 1, 1});
}

void Animal::Update() {
    if (animalType != AnimalType::horizontal) return;
    const eng::Vector3 here = transform()->localPosition();
    if (here != target) {
        // The animator is told only when walking starts or stops, not each frame; the stop comes
        // in the first frame that already finds the object at its target.
        if (!moving) {
            moving = true;
            if (animator) animator->SetBool("on", true);
        }
        transform()->SetLocalPosition(
            eng::Vector3::MoveTowards(here, target, speed / kSpeedDivisor));
    } else if (moving) {
        moving = false;
        if (animator) animator->SetBool("on", false);
    }
}

void Animal::FixedUpdate() {
    if (animalType != AnimalType::rotate) return;
    // Angle 0 is (radius, 0), 90 is about (0, radius); after 359 it goes back to 0.
    const float radians = static_cast<float>(angle) * std::numbers::pi_v<float> / 180.0f;
    transform()->SetLocalPosition({radius * std::cos(radians), radius * std::sin(radians), 0});
    angle = (angle + 1) % 360;
}

}  // namespace Brevik
