#include "platform/skel/skeleton_animation.h"

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace eng::skel {

SkeletonAnimation* SkeletonAnimation::NewSkeletonAnimationGameObject(SkeletonDataAssetPtr asset) {
    auto* c = GameObject::Create("SkeletonAnimation")->AddComponent<SkeletonAnimation>();
    c->SetSkeletonDataAsset(std::move(asset));
    c->Initialize(true);
    return c;
}

void SkeletonAnimation::Awake() {
    if (skeletonDataAsset()) Initialize(false);
}

void SkeletonAnimation::Update() {
    const Runtime* rt = Runtime::Current();
    if (!rt) return;
    FrameUpdate(rt->time().deltaTime(), rt->time().unscaledDeltaTime());
}

}  // namespace eng::skel
