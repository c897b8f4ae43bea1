#pragma once
// Skeleton: one posed instance of SkeletonData: bones (local pose and world transform),
// slots (colour and current attachment), the skin, a colour tint, a position and a
// scale (a negative scaleX mirrors: flipX). World values are in skeleton space, which a
// component maps through its Transform; they are up to date after UpdateWorldTransform.
// Not copyable (bones point at each other); make another from the same data.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/skel/skeleton_data.h"

namespace eng::skel {

class Skeleton;

class Bone {
  public:
    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform (skeleton space): point p maps to (a*p.x + b*p.y + worldX, ...).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void SetToSetupPose();
    void UpdateWorldTransform();
    Vector2 LocalToWorld(Vector2 local) const {
        return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
    }
    float WorldRotationX() const { return std::atan2(c, a) * Mathf::Rad2Deg; }

  private:
    friend class Skeleton;
    friend class Slot;
    struct World {
        float a, b, c, d, x, y;
    };
    void UpdateLocal();
    World Compute(const World& parent) const;
    World ComputeRoot() const;
    void Store(const World& w);  // notes a change for the skeleton's bounds
    const BoneData* data_ = nullptr;
    const Skeleton* skeleton_ = nullptr;
    Bone* parent_ = nullptr;
    // The local matrix of the last (rotation, scaleX, scaleY): poses rarely change, and
    // the trigonometry is most of a frame's cost.
    float cachedRotation_ = 0, cachedScaleX_ = 1, cachedScaleY_ = 1;
    float la_ = 1, lb_ = 0, lc_ = 0, ld_ = 1;
};

class Slot {
  public:
    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }
    Color color = Color::white();
    const std::shared_ptr<const Attachment>& attachment() const { return attachment_; }
    // Null clears; the name comes from the attachment. Attachments are shared (between
    // skeletons and skins): one in a slot is not changed in place.
    void SetAttachment(std::shared_ptr<const Attachment> attachment);

  private:
    friend class Skeleton;
    const SlotData* data_ = nullptr;
    Bone* bone_ = nullptr;
    std::shared_ptr<const Attachment> attachment_;
};

class Skeleton {
  public:
    explicit Skeleton(SkeletonDataPtr data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataPtr& dataPtr() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* rootBone() { return &bones_.front(); }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    const Skin* skin() const { return skin_; }
    // Throws std::invalid_argument for a skin the data lacks; "" or null: no skin (the
    // default skin's attachments only).
    void SetSkin(std::string_view name);
    void SetSkin(const Skin* skin);
    // The slot's attachment of that name from the skin, else from the default skin.
    std::shared_ptr<const Attachment> GetAttachment(int slot, std::string_view name) const;
    std::shared_ptr<const Attachment> GetAttachment(std::string_view slot,
                                                    std::string_view name) const;
    // Throws std::invalid_argument for an unknown slot or attachment; "" clears the slot.
    void SetAttachment(std::string_view slot, std::string_view name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    bool flipX() const { return scaleX < 0; }
    void SetFlipX(bool flip) { scaleX = flip ? -std::fabs(scaleX) : std::fabs(scaleX); }
    bool flipY() const { return scaleY < 0; }
    void SetFlipY(bool flip) { scaleY = flip ? -std::fabs(scaleY) : std::fabs(scaleY); }

    // The tint (multiplied into every slot when drawn).
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    // The box around every drawn (region) attachment, in skeleton space, from the last
    // UpdateWorldTransform; empty at the origin when nothing is drawn. Kept until a bone
    // moves or an attachment changes (it is asked after every step).
    Rect GetBounds() const;

  private:
    friend class Bone;
    friend class Slot;
    Rect ComputeBounds() const;
    // Bumped when a bone's world matrix or a slot's attachment changes.
    mutable unsigned poseRevision_ = 0;
    mutable unsigned attachmentRevision_ = 0;
    mutable Rect bounds_{};
    mutable unsigned boundsPose_ = ~0u, boundsAttachments_ = ~0u;

    SkeletonDataPtr data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
    Color color_ = Color::white();
};

}  // namespace eng::skel
