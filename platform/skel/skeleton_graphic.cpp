/*
 * Joins a skeleton to a UI graphic: each rebuild marks the graphic dirty, the bounds give its
 * preferred size, and the runtime's clock steps it.
 */
#include "platform/skel/skeleton_graphic.h"

#include "platform/runtime/runtime.h"

namespace eng::skel {

SkeletonGraphic::SkeletonGraphic() {
    rebuilt_ = onRebuild().Subscribe([this](SkeletonComponent&) { SetAllDirty(); });
}

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ui::Graphic(other), SkeletonComponent(other) {
    // A copy needs its own subscription, because the lambda holds `this`: the source's handler
    // marks only the source dirty.
    rebuilt_ = onRebuild().Subscribe([this](SkeletonComponent&) { SetAllDirty(); });
}

float SkeletonGraphic::preferredWidth() const {
    return skeleton() ? skeleton()->GetBounds().width : 0.0f;
}
float SkeletonGraphic::preferredHeight() const {
    return skeleton() ? skeleton()->GetBounds().height : 0.0f;
}

void SkeletonGraphic::Awake() {
    if (skeletonDataAsset()) Initialize(false);
}

void SkeletonGraphic::Update() {
    const Runtime* rt = Runtime::Current();
    if (!rt) return;
    FrameUpdate(rt->time().deltaTime(), rt->time().unscaledDeltaTime());
}

}  // namespace eng::skel
