#pragma once
// SkeletonComponent: what the world and UI skeleton components share: the asset, the
// skeleton and animation state built from it, and the frame step. Initialize builds
// them from the asset (at the asset's current scale), applies the initial skin and the
// starting animation, poses the skeleton and raises onRebuild. Update(delta) advances by
// delta times timeScale: the state steps, fires its notifications, and the skeleton's
// world transform is refreshed. With UpdateTiming::InUpdate the component does this
// itself each frame with the frame's scaled delta (unscaled with unscaledTime);
// ManualUpdate leaves it to the owner.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/skel/animation_state.h"
#include "platform/skel/skeleton.h"
#include "platform/skel/skeleton_data_asset.h"

namespace eng {
class Transform;
}

namespace eng::skel {

enum class UpdateTiming { InUpdate, ManualUpdate };

class SkeletonComponent {
  public:
    virtual ~SkeletonComponent();

    const SkeletonDataAssetPtr& skeletonDataAsset() const { return asset_; }
    // Takes effect at the next Initialize (Awake does one when the asset is set).
    void SetSkeletonDataAsset(SkeletonDataAssetPtr asset) { asset_ = std::move(asset); }
    const std::string& initialSkinName() const { return initialSkin_; }
    void SetInitialSkinName(std::string name) { initialSkin_ = std::move(name); }
    const std::string& startingAnimation() const { return startingAnimation_; }
    void SetStartingAnimation(std::string name) { startingAnimation_ = std::move(name); }
    bool startingLoop() const { return startingLoop_; }
    void SetStartingLoop(bool loop) { startingLoop_ = loop; }
    float timeScale() const { return timeScale_; }
    // Refused (kept, logged) when not finite or negative: time never runs backwards.
    void SetTimeScale(float s);
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool v) { unscaledTime_ = v; }
    UpdateTiming updateTiming() const { return updateTiming_; }
    void SetUpdateTiming(UpdateTiming t) { updateTiming_ = t; }

    // Builds the skeleton and the state; without overwrite a valid one is kept. Without an
    // asset the component is cleared. A skin or starting animation the data lacks is
    // logged and skipped.
    void Initialize(bool overwrite = false);
    void ClearState();
    bool valid() const { return skeleton_ != nullptr; }

    // Null until initialised.
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }

    // Advances by hand (delta times timeScale); nothing before Initialize.
    void Update(float deltaTime);

    // The bone's world position (through the component's Transform), or null.
    Bone* FindBone(std::string_view name) const;
    // The component's own position when there is no such bone.
    Vector3 FindBonePosition(std::string_view name) const;
    // The drawn skeleton's box in world space (x/y plane).
    Rect GetWorldBounds() const;
    // Puts the sprite on the slot as a region attachment; null (with a warning) when the
    // slot does not exist or nothing is initialised.
    std::shared_ptr<const RegionAttachment> AttachSprite(std::string_view slotName,
                                                         ui::SpritePtr sprite);

    // Raised by Initialize once the skeleton is built (what renderers rebuild on).
    eng::Event<SkeletonComponent&>& onRebuild() { return rebuild_; }

  protected:
    SkeletonComponent() = default;
    // Settings only: the copy initialises itself.
    SkeletonComponent(const SkeletonComponent& other);
    SkeletonComponent& operator=(const SkeletonComponent&) = delete;

    virtual Transform* SkeletonTransform() const = 0;
    virtual std::string SkeletonOwnerName() const = 0;
    // The frame step for InUpdate: the derived component calls it from its Update().
    void FrameUpdate(float scaledDt, float unscaledDt);
    // After every pose (a step that ran to its end, an Initialize): what draws it follows.
    virtual void OnPosed() {}

  private:
    SkeletonDataAssetPtr asset_;
    std::string initialSkin_;
    std::string startingAnimation_;
    bool startingLoop_ = true;
    float timeScale_ = 1;
    bool unscaledTime_ = false;
    UpdateTiming updateTiming_ = UpdateTiming::InUpdate;
    // Shared so a step in progress keeps them while a handler re-initialises.
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
    eng::Event<SkeletonComponent&> rebuild_;
    // Cleared by the destructor: a step notices a handler that destroyed the component.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng::skel
