#pragma once
// Animal: a decorative character. `horizontal` wanders: every 10 s of game time it picks a
// point within half of `moveLimite`'s width either side of the origin (at its own height),
// faces it (local scale x = +/-`front`) and walks there at `speed` / 400 a frame, with the
// animator bool "on" set while it walks. `rotate` circles the origin at `radius`, one
// degree a physics step. Without an animator it still moves. Draws come from its own
// random source (SetSeed for a fixed one).
#include <cstdint>
#include <random>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"

namespace eng::anim {
class Animator;
}

namespace Brevik {

class Animal : public eng::MonoBehaviour {
  public:
    enum class AnimalType { horizontal = 0, rotate = 1 };
    ENG_REFLECT_ENUM_FRIEND(AnimalType, horizontal, rotate)
    static constexpr float kWanderSeconds = 10;
    static constexpr float kSpeedDivisor = 400;

    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<Animal>& t);

    AnimalType animalType = AnimalType::horizontal;
    eng::Rect moveLimite;
    float speed = 0;
    float front = 1;
    float radius = 1;

    void SetSeed(std::uint64_t seed) { random.seed(seed); }
    eng::Vector3 Target() const { return target; }
    bool IsMoving() const { return moving; }
    int Angle() const { return angle; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    eng::Routine WanderRoutine();
    void PickTarget();

    eng::Vector3 target;
    eng::Ref<eng::anim::Animator> animator;
    float halfWidth = 0;
    bool moving = false;
    int angle = 0;
    std::mt19937_64 random{std::random_device{}()};
};

}  // namespace Brevik
