#include "foundation/util/animation_clip_player_base.h"

#include "platform/task/delay.h"

namespace Brevik::Util {

eng::Task<> AnimationClipPlayerBase::WaitForEnd(eng::Ref<AnimationClipPlayerBase> self,
                                                bool forwards) {
    // A clip of no length would never reach its end by 0 / 0.
    if (!self || !(self->Length() > 0)) co_return;
    auto ended = [self, forwards] {
        if (!self) return true;
        const float t = self->NormalizedTime();
        return forwards ? t >= 1.0f : t <= 0.0f;
    };
    co_await eng::WaitUntil(ended, eng::CancellationToken{});
}

}  // namespace Brevik::Util
