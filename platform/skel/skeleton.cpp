/*
 * Poses one skeleton instance: local bone values become world matrices, and slots are filled from
 * the current skin. A caller changes local fields, by hand or through an animation, then calls
 * UpdateWorldTransform, which walks the bones parent first; world values and bounds are current
 * only after that. Two revision counters link the parts: a changed world matrix or a set
 * attachment bumps one, and GetBounds recomputes when either differs from the value it last saw.
 * Bones and slots hold pointers into the skeleton's own vectors, so those must not be resized once
 * built.
 */
#include "platform/skel/skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng::skel {

// Resets the local pose only; the world matrix keeps its old values until the next world update.
void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

// Rebuilds the local matrix only when rotation or scale differ from the cached ones. The position
// is not part of it, so moving a bone costs no trigonometry. The initial cache (0, 1, 1) matches
// the initial identity matrix, so a bone at those values is right without a first computation.
inline void Bone::UpdateLocal() {
    if (rotation != cachedRotation_ || scaleX != cachedScaleX_ || scaleY != cachedScaleY_) {
        const float rotationY = rotation + 90;
        la_ = Mathf::CosDeg(rotation) * scaleX;
        lb_ = Mathf::CosDeg(rotationY) * scaleY;
        lc_ = Mathf::SinDeg(rotation) * scaleX;
        ld_ = Mathf::SinDeg(rotationY) * scaleY;
        cachedRotation_ = rotation;
        cachedScaleX_ = scaleX;
        cachedScaleY_ = scaleY;
    }
}

// Parent matrix times local matrix, with the local position mapped through the parent. With a
// parent turned by 90 degrees at (10, 0), so a=0, b=-1, c=1, d=0, a child at x=5, y=0 lands at
// (10, 5). Skeleton::UpdateWorldTransform repeats this arithmetic inline; change both together.
Bone::World Bone::Compute(const World& p) const {
    return World{p.a * la_ + p.b * lc_, p.a * lb_ + p.b * ld_, p.c * la_ + p.d * lc_,
                 p.c * lb_ + p.d * ld_, p.a * x + p.b * y + p.x,   p.c * x + p.d * y + p.y};
}

Bone::World Bone::ComputeRoot() const {
    // The root carries the skeleton's scale (mirroring) and position.
    const float sx = skeleton_->scaleX, sy = skeleton_->scaleY;
    // scaleX multiplies the x row and scaleY the y row. With scaleX=-1 and the skeleton at x=10, a
    // root at x=2 lands at 2 * -1 + 10 = 8.
    return World{la_ * sx, lb_ * sx, lc_ * sy, ld_ * sy, x * sx + skeleton_->x,
                 y * sy + skeleton_->y};
}

void Bone::Store(const World& w) {
    // Compare before overwriting: an unchanged bone must not bump the revision, or the cached
    // bounds would be thrown away for nothing.
    if (w.a != a || w.b != b || w.c != c || w.d != d || w.x != worldX || w.y != worldY)
        ++skeleton_->poseRevision_;
    a = w.a;
    b = w.b;
    c = w.c;
    d = w.d;
    worldX = w.x;
    worldY = w.y;
}

// Refreshes this bone alone. The parent's world values must already be current, and the children
// keep their old ones until they are updated themselves.
void Bone::UpdateWorldTransform() {
    UpdateLocal();
    Store(parent_ ? Compute(World{parent_->a, parent_->b, parent_->c, parent_->d,
                                  parent_->worldX, parent_->worldY})
                  : ComputeRoot());
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    if (!data_ || data_->bones.empty())
        throw std::invalid_argument("a skeleton needs data with bones");
    // Sized in full before any address is taken, as growing the vector later would leave the
    // parent and slot pointers dangling.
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
    // Needs the data and bone pointers set above, because setting a slot's attachment reaches the
    // skeleton through its bone.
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

// Looks up each slot again by the name of what it shows, or by its setup name when it shows
// nothing. The pointer is kept as given, so the skin must outlive its use here.
void Skeleton::SetSkin(const Skin* skin) {
    skin_ = skin;
    // Attachments by the same name come from the new skin.
    for (auto& slot : slots_) {
        const std::string name =
            slot.attachment_ ? slot.attachment_->name() : slot.data_->attachmentName;
        if (name.empty()) continue;
        // When neither the new skin nor the default skin has the name, the slot keeps what it had.
        if (auto a = GetAttachment(slot.data_->index, name)) slot.SetAttachment(std::move(a));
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
        slot->SetAttachment(nullptr);
        return;
    }
    auto a = GetAttachment(slot->data_->index, name);
    // Checked before the slot is touched, so a failed call leaves the old attachment in place.
    if (!a)
        throw std::invalid_argument("skeleton '" + data_->name + "' slot '" +
                                    std::string(slotName) + "' has no attachment '" +
                                    std::string(name) + "'");
    slot->SetAttachment(std::move(a));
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
        // Resolved through the current skin on each call, so the skin must be chosen first. A name
        // found in no consulted skin clears the slot.
        s.SetAttachment(s.data_->attachmentName.empty()
                            ? nullptr
                            : GetAttachment(s.data_->index, s.data_->attachmentName));
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come first. Most bones follow their parent: its matrix is passed on in
    // locals, as reading it back at once from the fields just written stalls the chain.
    float pa = 1, pb = 0, pc = 0, pd = 1, px = 0, py = 0;
    const Bone* lastBone = nullptr;
    bool moved = false;
    for (auto& bone : bones_) {
        bone.UpdateLocal();
        const float la = bone.la_, lb = bone.lb_, lc = bone.lc_, ld = bone.ld_;
        const Bone* p = bone.parent_;
        float a, b, c, d, wx, wy;
        if (!p) {
            a = la * scaleX;
            b = lb * scaleX;
            c = lc * scaleY;
            d = ld * scaleY;
            wx = bone.x * scaleX + x;
            wy = bone.y * scaleY + y;
        } else {
            // The locals hold the matrix of the bone just written. In a chain 0, 1, 2 they already
            // fit each next parent; when bone 3 hangs on bone 0 again, they must be reloaded from
            // it.
            if (p != lastBone) {
                pa = p->a;
                pb = p->b;
                pc = p->c;
                pd = p->d;
                px = p->worldX;
                py = p->worldY;
            }
            a = pa * la + pb * lc;
            b = pa * lb + pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            wx = pa * bone.x + pb * bone.y + px;
            wy = pc * bone.x + pd * bone.y + py;
        }
        // Tested before the fields are overwritten below; afterwards there would be nothing left
        // to compare. However many bones move, the pass bumps the revision once.
        moved = moved || a != bone.a || b != bone.b || c != bone.c || d != bone.d ||
                wx != bone.worldX || wy != bone.worldY;
        bone.a = pa = a;
        bone.b = pb = b;
        bone.c = pc = c;
        bone.d = pd = d;
        bone.worldX = px = wx;
        bone.worldY = py = wy;
        lastBone = &bone;
    }
    if (moved) ++poseRevision_;
}

void Slot::SetAttachment(std::shared_ptr<const Attachment> attachment) {
    attachment_ = std::move(attachment);
    // Bumped even when the same attachment is set again, which costs at most one extra bounds
    // computation.
    ++bone_->skeleton_->attachmentRevision_;
}

Rect Skeleton::GetBounds() const {
    // The remembered revisions start at ~0u while the counters start at 0, so the first call
    // computes.
    if (boundsPose_ != poseRevision_ || boundsAttachments_ != attachmentRevision_) {
        bounds_ = ComputeBounds();
        boundsPose_ = poseRevision_;
        boundsAttachments_ = attachmentRevision_;
    }
    return bounds_;
}

Rect Skeleton::ComputeBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const auto& s : slots_) {
        const RegionAttachment* region = s.attachment_ ? s.attachment_->AsRegion() : nullptr;
        // Markers and empty slots have no drawn area and must not widen the box.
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
    // Without this the untouched max and lowest limits would form a meaningless rectangle.
    if (!any) return Rect{0, 0, 0, 0};
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng::skel
