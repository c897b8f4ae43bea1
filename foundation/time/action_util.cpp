/*
 * Supplies LerpNow with the current frame time; without a runtime it passes 0, which leads to a
 * single call with `to`.
 */
#include "foundation/time/action_util.h"

#include "platform/runtime/runtime.h"

namespace Brevik::Util {

void ActionUtil::LerpNow(float speed, float from, float to,
                         const std::function<void(float)>& action) {
    eng::Runtime* runtime = eng::Runtime::Current();
    LerpNow(speed, from, to, action, runtime != nullptr ? runtime->time().deltaTime() : 0.0f);
}

}  // namespace Brevik::Util
