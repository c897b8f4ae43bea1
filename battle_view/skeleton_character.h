#pragma once
// SkeletonCharacter: one skeletal animation of a battle or title creature. It binds the
// object's SkeletonAnimation (added when missing) and its renderers, plays and queues
// animations on track 0 with its speed factor, and fits a box collider to the drawn
// skeleton each time the skeleton is rebuilt, telling its owner (onReady) when the box
// exists. The state's start, end, complete and event notifications reach the virtual
// hooks, subscribed once however often Init runs.
// An animation name the skeleton lacks is logged once per skeleton and name (per run)
// and played as none (a null entry).
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/ui/sprite.h"

namespace eng::physics2d {
class BoxCollider2D;
}
namespace eng::render {
class MeshRenderer;
}
namespace eng::skel {
class Bone;
class SkeletonAnimation;
class SkeletonComponent;
}  // namespace eng::skel

namespace Brevik {

class SkeletonCharacter : public eng::Behaviour {
  public:
    SkeletonCharacter() = default;
    // Settings only (speed): the copy binds its own skeleton at Init.
    SkeletonCharacter(const SkeletonCharacter& other);
    SkeletonCharacter& operator=(const SkeletonCharacter&) = delete;
    ~SkeletonCharacter() override;

    // A new object named "SkeletonCharacter" with the component, initialised from data.
    static SkeletonCharacter* Gen(eng::skel::SkeletonDataAssetPtr data);

    void Init(eng::skel::SkeletonDataAssetPtr data, std::string_view skin,
              std::function<void()> onReady);
    // Binds the object's animation component (added when missing) and its renderers only.
    void Init();
    void SetAnimationEvent(eng::skel::SkeletonAnimation* component);

    eng::skel::TrackEntryPtr SetAnimation(std::string_view name, bool loop);
    eng::skel::TrackEntryPtr AddAnimation(std::string_view name, bool loop, float delay);
    void SetSpeed(float value) { speed_ = value; }
    float speed() const { return speed_; }

    eng::skel::Bone* FindBone(std::string_view name) const;
    eng::Vector3 FindBonePosition(std::string_view name) const;
    void SetToSetupPose();
    void AttachSprite(std::string_view slotName, eng::ui::SpritePtr sprite);

    eng::skel::AnimationState* AnimationState() const;
    eng::skel::SkeletonAnimation* anim() const { return anim_.get(); }
    eng::render::MeshRenderer* meshRenderer() const { return meshRenderer_.get(); }
    void SetMeshRenderer(eng::render::MeshRenderer* renderer);
    eng::physics2d::BoxCollider2D* collider() const { return collider_.get(); }

  protected:
    virtual void OnRebuild(eng::skel::SkeletonComponent& renderer);
    virtual void OnAnimationComplete(eng::skel::TrackEntry&) {}
    virtual void OnAnimationStart(eng::skel::TrackEntry&) {}
    virtual void OnAnimationEnd(eng::skel::TrackEntry&) {}
    virtual void OnAnimationEvent(eng::skel::TrackEntry&, const eng::skel::Event&) {}

  private:
    void BuildCollider();
    eng::skel::SkeletonAnimation* BindComponent();
    void ReportMissing(std::string_view name) const;

    eng::Ref<eng::skel::SkeletonAnimation> anim_;
    eng::Ref<eng::render::MeshRenderer> meshRenderer_;
    eng::Ref<eng::physics2d::BoxCollider2D> collider_;
    std::function<void()> onReady_;
    float speed_ = 1.0f;
    eng::Connection rebuild_, start_, end_, complete_, event_;
};

}  // namespace Brevik
