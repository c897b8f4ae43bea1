#pragma once
// ContentSizeFitter: sizes its own rectangle, per axis, to the min or preferred size of
// the layout elements on its object (a layout group there, a Graphic such as a Text, a
// LayoutElement), keeping the anchors (SetSizeWithCurrentAnchors). Unconstrained leaves
// the axis alone. It is a layout controller: changes are applied by the layout pass.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"

namespace eng::ui {

class Graphic;

class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public ILayoutWatched {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    // Copies the settings; layout state starts fresh.
    ContentSizeFitter(const ContentSizeFitter& other);
    ~ContentSizeFitter() override;

    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override;

    bool LayoutInputsChanged() const override;
    RectTransform* layoutRect() const override { return rectTransform(); }
    RectTransform* rectTransform() const;
    void SetDirty();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Fit(int axis);

    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    bool watched_ = false;
    bool snapshotValid_ = false;
    Vector2 snapshotSize_;
    Ref<Graphic> graphic_;
    int graphicVersion_ = -1;
};

}  // namespace eng::ui
