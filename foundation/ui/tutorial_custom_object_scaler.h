#pragma once
// TutorialCustomObjectScaler: scales a tutorial marker to a tenth of its target's size
// (width, height, 0), again whenever the target's size changes.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng {
class RectTransform;
}

namespace Brevik::Util {

class TutorialCustomObjectScaler : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<TutorialCustomObjectScaler>& t);
    void SetTarget(eng::RectTransform* rect);
    void Start() override;
    void Update() override;

  private:
    void ApplyScale();
    eng::Ref<eng::RectTransform> target;
    eng::Vector2 size;
};

}  // namespace Brevik::Util
