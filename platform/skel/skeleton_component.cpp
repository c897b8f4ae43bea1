/*
 * Builds a skeleton with its animation state from an asset and steps the pair through time.
 * Initialize creates both together, and Update then advances the state, applies it to the
 * skeleton, refreshes the world matrices and tells the derived class through OnPosed. Event
 * handlers may run in the middle of a step, so Update checks after each such call that the
 * component and its objects are still the same. The lookups at the end map skeleton space to world
 * space through the derived component's Transform.
 */
#include "platform/skel/skeleton_component.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/log/log.h"

namespace eng::skel {

// The flag outlives the component while a running Update holds its own reference to it.
SkeletonComponent::~SkeletonComponent() {
    *alive_ = false;
}

// The copy starts without skeleton or state, with no onRebuild handlers and with an alive flag of
// its own; sharing the flag would let the death of one component stop the other's step.
SkeletonComponent::SkeletonComponent(const SkeletonComponent& other)
    : asset_(other.asset_),
      initialSkin_(other.initialSkin_),
      startingAnimation_(other.startingAnimation_),
      startingLoop_(other.startingLoop_),
      timeScale_(other.timeScale_),
      unscaledTime_(other.unscaledTime_),
      updateTiming_(other.updateTiming_) {}

void SkeletonComponent::SetTimeScale(float s) {
    // Zero is accepted and freezes the animation; NaN and infinity fail the first test.
    if (std::isfinite(s) && s >= 0) {
        timeScale_ = s;
        return;
    }
    log::Get("Skeleton")
        ->warn("'{}': time scale {} refused (kept {})", SkeletonOwnerName(), s, timeScale_);
}

void SkeletonComponent::ClearState() {
    if (state_) state_->ClearTracks();
}

void SkeletonComponent::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    if (state_) state_->ClearTracks();
    state_.reset();
    skeleton_.reset();
    if (!asset_) return;
    auto data = asset_->GetSkeletonData();
    skeleton_ = std::make_shared<Skeleton>(data);
    state_ = std::make_shared<AnimationState>(data);
    // Ties the skeleton's life to the state, which Update relies on when a handler replaces both
    // in mid-step.
    state_->KeepAliveWith(skeleton_);
    auto log = log::Get("Skeleton");
    if (!initialSkin_.empty()) {
        // SetSkin throws for an unknown name, so the name is tested first and a bad one costs only
        // a warning.
        if (data->FindSkin(initialSkin_))
            skeleton_->SetSkin(initialSkin_);
        else
            log->warn("'{}': skeleton '{}' has no skin '{}'", SkeletonOwnerName(), data->name,
                      initialSkin_);
    }
    // Comes after the skin, so that setup attachment names resolve to that skin's versions.
    skeleton_->SetSlotsToSetupPose();
    if (!startingAnimation_.empty()) {
        if (data->FindAnimation(startingAnimation_))
            state_->SetAnimation(0, startingAnimation_, startingLoop_);
        else
            log->warn("'{}': skeleton '{}' has no animation '{}'", SkeletonOwnerName(), data->name,
                      startingAnimation_);
    }
    // The state is not applied here: the skeleton shows its setup pose until the first Update.
    skeleton_->UpdateWorldTransform();
    OnPosed();
    // Raised last, so handlers find the skeleton and state complete and no member is touched after
    // they return.
    rebuild_.Invoke(*this);
}

void SkeletonComponent::Update(float deltaTime) {
    // Skeleton and state are created and dropped together, so this one test covers both.
    if (!valid()) return;
    // A bad delta becomes a step of zero length: the pose is still applied and refreshed.
    // Otherwise a delta of 0.5 at time scale 2 advances the state by 1.
    if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
    const float delta = deltaTime * timeScale_;
    // Handlers may destroy this component, re-initialise or clear. The state keeps itself
    // and the skeleton alive while it delivers, so an address compared afterwards cannot
    // belong to a newer object; only the component's own life needs a shared flag.
    auto alive = alive_;
    AnimationState* state = state_.get();
    state->Update(delta);
    // The flag is tested first, because state_ may not be read once the component is gone.
    if (!*alive || state != state_.get()) return;
    Skeleton* skeleton = skeleton_.get();
    state->Apply(*skeleton);
    if (*alive && skeleton == skeleton_.get()) {
        skeleton->UpdateWorldTransform();
        OnPosed();
    }
}

void SkeletonComponent::FrameUpdate(float scaledDt, float unscaledDt) {
    if (updateTiming_ != UpdateTiming::InUpdate) return;
    Update(unscaledTime_ ? unscaledDt : scaledDt);
}

Bone* SkeletonComponent::FindBone(std::string_view name) const {
    return skeleton_ ? skeleton_->FindBone(name) : nullptr;
}

Vector3 SkeletonComponent::FindBonePosition(std::string_view name) const {
    Transform* t = SkeletonTransform();
    Bone* bone = FindBone(name);
    if (!bone) return t ? t->position() : Vector3{};
    Vector3 local{bone->worldX, bone->worldY, 0};
    return t ? t->TransformPoint(local) : local;
}

Rect SkeletonComponent::GetWorldBounds() const {
    Transform* t = SkeletonTransform();
    const Vector3 origin = t ? t->position() : Vector3{};
    if (!skeleton_) return Rect{origin.x, origin.y, 0, 0};
    const Rect local = skeleton_->GetBounds();
    if (!t) return local;
    // All four corners are mapped, since rotation can make any of them an extreme. A box from (0,
    // 0) to (2, 1) turned by 90 degrees about the origin gives x from -1 to 0 and y from 0 to 2.
    const Vector3 corners[4] = {t->TransformPoint({local.xMin(), local.yMin(), 0}),
                                t->TransformPoint({local.xMin(), local.yMax(), 0}),
                                t->TransformPoint({local.xMax(), local.yMax(), 0}),
                                t->TransformPoint({local.xMax(), local.yMin(), 0})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

std::shared_ptr<const RegionAttachment> SkeletonComponent::AttachSprite(std::string_view slotName,
                                                                        ui::SpritePtr sprite) {
    Slot* slot = skeleton_ ? skeleton_->FindSlot(slotName) : nullptr;
    if (!slot || !sprite) {
        log::Get("Skeleton")
            ->warn(
                "'{}': cannot attach a sprite to slot '{}'{}", SkeletonOwnerName(), slotName,
                !sprite ? " (no sprite)" : (skeleton_ ? " (no such slot)" : " (not initialised)"));
        return nullptr;
    }
    auto attachment = RegionAttachment::FromSprite(std::move(sprite));
    // Stays on the slot until something sets the slot again, such as a return to the setup pose; a
    // new Initialize builds a skeleton without it.
    slot->SetAttachment(attachment);
    return attachment;
}

}  // namespace eng::skel
