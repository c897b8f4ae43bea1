/*
 * Turns each shown value into an x offset for the bar and its marker. The base class calls
 * OnDisplayValue, which measures the container on first need and places both parts. The
 * measurement is then kept until SetParts discards it.
 */
#include "foundation/ui/gauge.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace Brevik::Utility {

void Gauge::SetParts(eng::RectTransform* container, eng::RectTransform* bar,
                     eng::RectTransform* focus) {
    container_ = container;
    bar_ = bar;
    focus_ = focus;
    measured_ = false;
    Measure();
}

void Gauge::Start() {
    Measure();
}

void Gauge::Measure() {
    if (measured_ || !container_) return;
    // Set before the OnDisplayValue call below, which calls Measure again; otherwise the two would
    // recurse without end.
    measured_ = true;
    inset_ = 0;
    if (bar_)
        if (auto* image = bar_->gameObject()->GetComponent<eng::ui::Image>();
            image && image->type() == eng::ui::Image::Type::Sliced && image->sprite()) {
            const auto border = image->sprite()->border();  // left, bottom, right, top
            inset_ = border.x + border.z;
        }
    span_ = container_->rect().width - inset_;
    OnDisplayValue(Value());
}

void Gauge::OnDisplayValue(float value) {
    Measure();
    // std::clamp needs its low bound first, so the bounds are sorted in case min exceeds max.
    const float c =
        std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    // With a width of 200 and borders of 10 + 10, inset_ is 20 and span_ 180: value 0.5 gives 20 +
    // 90 = 110.
    const float x = c <= 0 ? 0 : inset_ + c * span_;
    if (bar_) bar_->SetOffsetMax({x, 0});
    if (focus_) focus_->SetAnchoredPosition({x, 0});
}

void Gauge::Initialize(float min, float max, float value) {
    minValue_ = min;
    maxValue_ = max;
    ShowValue(value);
    if (focus_ && container_) focus_->SetAnchoredPosition({container_->rect().width * value, 0});
}

eng::RectTransform* Gauge::FocusTransform() {
    if (focus_) return focus_.get();
    if (!container_) return nullptr;
    auto* go = eng::GameObject::CreateUI("Focus(Runtime Created)", container_.get());
    auto* rect = go->rectTransform();
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetAnchoredPosition(bar_ ? bar_->offsetMax() : eng::Vector2{});
    focus_ = rect;
    return rect;
}

}  // namespace Brevik::Utility
