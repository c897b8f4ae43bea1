/*
 * Puts a skeleton in the world by linking the shared component to a MeshRenderer and the runtime
 * clock. Awake finds or adds the renderer, Update passes both frame deltas on, and OnPosed copies
 * the skeleton's bounds to the renderer after each pose.
 */
#include "platform/skel/skeleton_animation.h"

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace eng::skel {

SkeletonAnimation* SkeletonAnimation::NewSkeletonAnimationGameObject(SkeletonDataAssetPtr asset) {
    auto* c = GameObject::Create("SkeletonAnimation")->AddComponent<SkeletonAnimation>();
    c->SetSkeletonDataAsset(std::move(asset));
    // The asset is set only after AddComponent, so the build is asked for explicitly.
    c->Initialize(true);
    return c;
}

void SkeletonAnimation::Awake() {
    GameObject* go = gameObject();
    auto* r = go->GetComponent<render::MeshRenderer>();
    renderer_ = Ref<render::MeshRenderer>(r ? r : go->AddComponent<render::MeshRenderer>());
    if (skeletonDataAsset()) Initialize(false);
    // Initialize(false) does nothing when a skeleton was built before Awake, so the new renderer
    // gets its bounds here.
    OnPosed();
}

void SkeletonAnimation::OnPosed() {
    render::MeshRenderer* r = renderer_.get();
    if (!r) return;
    const Rect b = skeleton() ? skeleton()->GetBounds() : Rect{};
    r->SetLocalBounds(Bounds::FromMinMax({b.xMin(), b.yMin(), 0}, {b.xMax(), b.yMax(), 0}));
}

void SkeletonAnimation::Update() {
    const Runtime* rt = Runtime::Current();
    if (!rt) return;
    FrameUpdate(rt->time().deltaTime(), rt->time().unscaledDeltaTime());
}

}  // namespace eng::skel
