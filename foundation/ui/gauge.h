#pragma once
// Gauge: an eased value drawn as a horizontal bar inside a container. The shown value is
// clamped to [min, max] (both 0 until Initialize, so an uninitialised gauge is empty); the
// bar's upper-right offset is 0 for a value at or below 0, else inset + value x span, where
// inset is the sliced bar sprite's left and right borders and span the container width
// less the inset (so a sliced bar never draws narrower than its borders unless empty).
// An optional focus marker rides on the bar's end; FocusTransform creates one on demand.
#include "foundation/ui/ease_value_view_base.h"
#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"

namespace Brevik::Utility {

class Gauge : public EaseValueViewBase {
  public:
    Gauge() = default;
    Gauge(const Gauge& other)
        : EaseValueViewBase(other),
          container_(other.container_),
          bar_(other.bar_),
          focus_(other.focus_) {}

    void SetParts(eng::RectTransform* container, eng::RectTransform* bar,
                  eng::RectTransform* focus = nullptr);
    void Initialize(float min, float max, float value);
    void Initialize(float max) { Initialize(0, max, 0); }
    eng::RectTransform* FocusTransform();
    eng::RectTransform* focus() const { return focus_.get(); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }

    void Start() override;
    void OnAfterClone(const eng::CloneContext& ctx) override {
        container_ = ctx.Map(container_);
        bar_ = ctx.Map(bar_);
        focus_ = ctx.Map(focus_);
    }

  protected:
    void OnDisplayValue(float value) override;

  private:
    void Measure();

    eng::Ref<eng::RectTransform> container_;
    eng::Ref<eng::RectTransform> bar_;
    eng::Ref<eng::RectTransform> focus_;
    float minValue_ = 0, maxValue_ = 0;
    float inset_ = 0, span_ = 0;
    bool measured_ = false;
};

}  // namespace Brevik::Utility
