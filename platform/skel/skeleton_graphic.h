#pragma once
// SkeletonGraphic: a skeleton drawn by a canvas (a UI Graphic). The same skeleton,
// state and stepping as SkeletonAnimation; UI previews often run it on unscaled time, or
// set ManualUpdate and call Update(Time.unscaledDeltaTime) themselves so it plays while
// the game's time scale is 0. Its Graphic colour tints the drawing; rebuilding marks it
// dirty for the canvas.
#include "platform/skel/skeleton_component.h"
#include "platform/ui/graphic.h"

namespace eng::skel {

class SkeletonGraphic : public ui::Graphic, public SkeletonComponent {
  public:
    SkeletonGraphic();
    SkeletonGraphic(const SkeletonGraphic& other);
    SkeletonGraphic& operator=(const SkeletonGraphic&) = delete;

    // The skeleton's bounds, in skeleton units, as the preferred size.
    float preferredWidth() const override;
    float preferredHeight() const override;

    using SkeletonComponent::Update;
    void Awake() override;
    void Update() override;

  protected:
    Transform* SkeletonTransform() const override { return transform(); }
    std::string SkeletonOwnerName() const override { return name(); }

  private:
    eng::Connection rebuilt_;
};

}  // namespace eng::skel
