/*
 * Plays level-ups as a coroutine over the gauge's tweens. Run starts each fill with SetValue, then
 * waits in NextCompletion until the gauge's completion count moves. The static coroutines hold
 * Refs instead of this and test them after waits, because the view, gauge or marker may be
 * destroyed while they are suspended.
 */
#include "foundation/ui/gauge_view.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/task/delay.h"
#include "platform/task/operation_canceled_exception.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Utility {
namespace {

// Waits for the gauge's next completed change; cancelled when the view or the gauge dies
// (a dead gauge's tween dies quietly and would never complete).
eng::Task<> NextCompletion(eng::Ref<GaugeView> self, eng::Ref<Gauge> gauge) {
    const std::uint64_t seen = gauge->completions();
    // A dead ref ends the wait too, so the test after it must tell destruction from completion.
    auto done = [self, gauge, seen] { return !self || !gauge || gauge->completions() != seen; };
    co_await eng::WaitUntil(done, eng::CancellationToken{});
    if (!self || !gauge) throw eng::OperationCanceledException("the gauge was destroyed");
}

void SetAlpha(eng::ui::Image& image, float alpha) {
    eng::Color c = image.color();
    c.a = alpha;
    image.SetColor(c);
}

}  // namespace

void GaugeView::Initialize(unsigned level, unsigned maxLevel, float value) {
    currentLevel_ = level;
    maxLevel_ = maxLevel;
    // The gauge works in fractions of one level, so 1 is the full bar that Run fills to.
    if (gauge_) gauge_->Initialize(0, 1, value);
    ShowLevel();
}

void GaugeView::ShowLevel() {
    if (levelText_) levelText_->SetText(std::to_string(currentLevel_));
}

eng::Task<> GaugeView::UpdateGaugeAsync(unsigned targetLevel, float targetValue) {
    return Run(eng::Ref<GaugeView>(this), targetLevel, targetValue);
}

eng::Task<> GaugeView::Run(eng::Ref<GaugeView> self, unsigned targetLevel, float targetValue) {
    if (!self || !self->gauge_) throw eng::OperationCanceledException("the gauge is missing");
    eng::Ref<Gauge> gauge = self->gauge_;
    eng::RectTransform* focus = gauge->FocusTransform();
    eng::Ref<eng::ui::Image> marker;
    if (focus) {
        focus->gameObject()->SetActive(true);
        marker = focus->gameObject()->GetComponent<eng::ui::Image>();
        if (marker) {
            SetAlpha(*marker, 0);
            eng::tween::DOFade(*marker, 1.0f, 0.2f);
        }
    }
    for (;;) {
        // A level-up listener may have destroyed the view.
        if (!self || !gauge) throw eng::OperationCanceledException("the gauge was destroyed");
        // From level 3 to target 5 the loop fills twice, for 4 and 5, then comes here for the
        // final ease. A target at or below the current level comes here at once.
        if (self->currentLevel_ >= targetLevel) {
            gauge->SetValue(targetValue);
            co_await NextCompletion(self, gauge);
            if (marker) {
                auto fade = eng::tween::DOFade(*marker, 0.0f, 0.2f);
                // The marker object is hidden only after its fade has ended; a destroyed view or
                // marker also ends this wait.
                auto faded = [fade, self, marker] { return !self || !marker || !fade.IsActive(); };
                co_await eng::WaitUntil(faded, eng::CancellationToken{});
                if (!self || !gauge)
                    throw eng::OperationCanceledException("the gauge was destroyed");
            }
            if (auto* f = gauge->focus()) f->gameObject()->SetActive(false);
            co_return;
        }
        ++self->currentLevel_;
        gauge->SetValue(1);
        co_await NextCompletion(self, gauge);
        // Compared after the increment: with maxLevel_ 5, reaching 4 empties the bar and reaching
        // 5 leaves it full.
        if (self->currentLevel_ < self->maxLevel_) gauge->SetImmediateValue(0);
        self->ShowLevel();
        self->levelUp_.OnNext(self->currentLevel_);
    }
}

}  // namespace Brevik::Utility
