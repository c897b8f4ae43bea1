#pragma once
// SkeletonAnimation: a skeleton in the world. It initialises at Awake when it has an
// asset, and advances in its own Update (scaled time unless unscaledTime; not at all
// with ManualUpdate). Its colour is the skeleton's tint (fits the tween kit's colour
// shortcuts). Copies (Instantiate) take the asset and settings and build their own
// skeleton and state. It draws through a MeshRenderer on its object (added at Awake when
// missing; set its sorting layer and order there), whose local bounds follow the
// skeleton's bounds after every step, so render::FitBoxCollider2DToRenderer can size a
// collider to the creature.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/skel/skeleton_component.h"

namespace eng::skel {

class SkeletonAnimation : public Behaviour, public SkeletonComponent {
  public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other)
        : Behaviour(other), SkeletonComponent(other) {}
    SkeletonAnimation& operator=(const SkeletonAnimation&) = delete;

    // A new object named "SkeletonAnimation" with the component, initialised from `asset`.
    static SkeletonAnimation* NewSkeletonAnimationGameObject(SkeletonDataAssetPtr asset);

    Color color() const { return skeleton() ? skeleton()->color() : Color::white(); }
    void SetColor(Color c) {
        if (skeleton()) skeleton()->SetColor(c);
    }

    // The renderer that draws it (null before Awake or once removed).
    render::MeshRenderer* meshRenderer() const { return renderer_.get(); }

    using SkeletonComponent::Update;
    void Awake() override;
    void Update() override;

  protected:
    Transform* SkeletonTransform() const override { return transform(); }
    std::string SkeletonOwnerName() const override { return name(); }
    void OnPosed() override;

  private:
    Ref<render::MeshRenderer> renderer_;
};

}  // namespace eng::skel
