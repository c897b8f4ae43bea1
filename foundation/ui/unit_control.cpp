/*
 * Turns each frame's keyboard state into animator triggers and a smoothed sideways move of the
 * object. Start looks up the animator, which may be absent: movement then still works and the
 * triggers are skipped. Update and Evade share the evading flag, which makes the steps longer and
 * quicker while it is set.
 */
#include "foundation/ui/unit_control.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/routine/waits.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {
// One critically damped smoothing step from a standstill.
float SmoothStep(float current, float target, float smoothTime, float dt) {
    // Keeps the division below from meeting zero: with no time passed the value stays, with no
    // smoothing time it jumps to the target.
    if (smoothTime <= 0 || dt <= 0) return dt > 0 ? target : current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With smoothTime 0.05 and dt 0.02, x is 0.8 and e about 0.449, so a
    // step of 0.1 moves about 0.019.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (omega * change) * dt;
    return target + (change + temp) * e;
}
}  // namespace

void UnitControl::Start() {
    animator = eng::Ref<eng::anim::Animator>(gameObject()->GetComponent<eng::anim::Animator>());
}

void UnitControl::Update() {
    using eng::input::KeyCode;
    auto& input = eng::input::Input::Current();
    const float now = eng::Runtime::Current()->time().time();
    const float dt = eng::Runtime::Current()->time().deltaTime();
    // The cast cuts fractions off, so an axis value of 0.7 counts as 0 and moves nothing.
    const int h = static_cast<int>(input.GetAxisRaw("Horizontal"));
    (void)input.GetAxisRaw("Vertical");
    eng::anim::Animator* a = animator.get();
    if (h != 0) {
        // Zero means no run is being timed, so only the first held frame stores its time.
        if (runStart == 0) runStart = now;
        float smooth = 0.05f;
        if (now - runStart > 2) {
            if (a) a->SetTrigger("run");
            smooth = 0.03f;
        } else if (a) {
            a->SetTrigger("walk");
        }
        if (evading) smooth = 0.01f;
        const float step = (evading ? 0.2f : 0.1f) * static_cast<float>(h);
        eng::Vector3 scale = transform()->localScale();
        // The sign of x sets the facing and fabs keeps the size: -1.5 becomes 1.5 when moving
        // right.
        scale.x = h > 0 ? std::fabs(scale.x) : -std::fabs(scale.x);
        transform()->SetLocalScale(scale);
        eng::Vector3 p = transform()->position();
        p.x = SmoothStep(p.x, p.x + step, smooth, dt);
        transform()->SetPosition(p);
    }
    if (input.GetKeyUp(KeyCode::A) || input.GetKeyUp(KeyCode::D) ||
        input.GetKeyUp(KeyCode::LeftArrow) || input.GetKeyUp(KeyCode::RightArrow)) {
        runStart = 0;
        if (a) {
            // A held key sets its trigger again each frame, so one may still be pending; it is
            // cleared before idle_1 is set.
            a->ResetTrigger("idle_1");
            a->ResetTrigger("walk");
            a->ResetTrigger("run");
            a->SetTrigger("idle_1");
        }
    }
    if (input.anyKeyDown() && a) {
        const struct {
            KeyCode key;
            const char* trigger;
        } keys[] = {{KeyCode::W, "jump"},
                    {KeyCode::H, "skill_1"},
                    {KeyCode::J, "skill_2"},
                    {KeyCode::K, "skill_3"},
                    {KeyCode::L, "idle_2"}};
        for (const auto& k : keys)
            if (input.GetKeyDown(k.key)) a->SetTrigger(k.trigger);
    }
}

// Waits 0.2 s, then keeps evading set for 0.2 s, in which Update doubles its step.
eng::Routine UnitControl::Evade() {
    co_await eng::WaitForSeconds(0.2f);
    evading = true;
    co_await eng::WaitForSeconds(0.2f);
    evading = false;
}

}  // namespace Brevik::Util
