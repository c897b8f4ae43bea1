#include "platform/skel/skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng::skel {

namespace {
float CosDeg(float d) {
    return std::cos(d * Mathf::Deg2Rad);
}
float SinDeg(float d) {
    return std::sin(d * Mathf::Deg2Rad);
}
}  // namespace

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

void Bone::UpdateWorldTransform() {
    if (rotation != cachedRotation_ || scaleX != cachedScaleX_ || scaleY != cachedScaleY_) {
        const float rotationY = rotation + 90;
        la_ = CosDeg(rotation) * scaleX;
        lb_ = CosDeg(rotationY) * scaleY;
        lc_ = SinDeg(rotation) * scaleX;
        ld_ = SinDeg(rotationY) * scaleY;
        cachedRotation_ = rotation;
        cachedScaleX_ = scaleX;
        cachedScaleY_ = scaleY;
    }
    const float la = la_, lb = lb_, lc = lc_, ld = ld_;
    if (!parent_) {
        // The root carries the skeleton's scale (mirroring) and position.
        const float sx = skeleton_->scaleX, sy = skeleton_->scaleY;
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + skeleton_->x;
        worldY = y * sy + skeleton_->y;
        return;
    }
    const Bone& p = *parent_;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    if (!data_ || data_->bones.empty())
        throw std::invalid_argument("a skeleton needs data with bones");
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        b.data_ = &data_->bones[i];
        b.skeleton_ = this;
        b.parent_ = b.data_->parent >= 0 ? &bones_[static_cast<size_t>(b.data_->parent)] : nullptr;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data_ = &data_->slots[i];
        slots_[i].bone_ = &bones_[static_cast<size_t>(data_->slots[i].bone)];
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (auto& b : bones_)
        if (b.data_->name == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& s : slots_)
        if (s.data_->name == name) return &s;
    return nullptr;
}

void Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) return SetSkin(static_cast<const Skin*>(nullptr));
    const Skin* s = data_->FindSkin(name);
    if (!s)
        throw std::invalid_argument("skeleton '" + data_->name + "' has no skin '" +
                                    std::string(name) + "'");
    SetSkin(s);
}

void Skeleton::SetSkin(const Skin* skin) {
    skin_ = skin;
    // Attachments by the same name come from the new skin.
    for (auto& slot : slots_) {
        const std::string name =
            slot.attachment_ ? slot.attachment_->name() : slot.data_->attachmentName;
        if (name.empty()) continue;
        if (auto a = GetAttachment(slot.data_->index, name)) slot.attachment_ = std::move(a);
    }
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (skin_)
        if (auto a = skin_->GetAttachment(slot, name)) return a;
    if (const Skin* def = data_->defaultSkin()) return def->GetAttachment(slot, name);
    return nullptr;
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(std::string_view slot,
                                                          std::string_view name) const {
    const SlotData* s = data_->FindSlot(slot);
    return s ? GetAttachment(s->index, name) : nullptr;
}

void Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
    Slot* slot = FindSlot(slotName);
    if (!slot)
        throw std::invalid_argument("skeleton '" + data_->name + "' has no slot '" +
                                    std::string(slotName) + "'");
    if (name.empty()) {
        slot->attachment_.reset();
        return;
    }
    auto a = GetAttachment(slot->data_->index, name);
    if (!a)
        throw std::invalid_argument("skeleton '" + data_->name + "' slot '" +
                                    std::string(slotName) + "' has no attachment '" +
                                    std::string(name) + "'");
    slot->attachment_ = std::move(a);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.color = s.data_->color;
        s.attachment_ = s.data_->attachmentName.empty()
                            ? nullptr
                            : GetAttachment(s.data_->index, s.data_->attachmentName);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones_) b.UpdateWorldTransform();  // parents come first
}

Rect Skeleton::GetBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const auto& s : slots_) {
        const auto* region = dynamic_cast<const RegionAttachment*>(s.attachment_.get());
        if (!region) continue;
        Vector2 corners[4];
        region->ComputeOffsets(corners);
        for (const auto& c : corners) {
            const Vector2 w = s.bone_->LocalToWorld(c);
            minX = std::min(minX, w.x);
            minY = std::min(minY, w.y);
            maxX = std::max(maxX, w.x);
            maxY = std::max(maxY, w.y);
        }
        any = true;
    }
    if (!any) return Rect{0, 0, 0, 0};
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng::skel
