/*
 * Derives x from the clock each frame, accumulating nothing.
 */
#include "foundation/ui/translate_object.h"

#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util {

void TranslateObject::Update() {
    const float t = eng::Runtime::Current()->time().time();
    eng::Vector3 p = transform()->position();
    // At t = 10, PingPong(20, 14) folds back to 8, so x is 1.
    p.x = eng::Mathf::PingPong(2 * t, 14) - 7;
    transform()->SetPosition(p);
}

}  // namespace Brevik::Util
