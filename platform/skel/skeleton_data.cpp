/*
 * Holds the shared description of a skeleton and reads it from JSON. FromJson works in the order
 * bones, slots, skins, events, animations, because each part may refer by name only to what has
 * been read before it. Names are turned into indexes or shared pointers on the way, and a
 * reference that can't be resolved ends the load with a message saying where it stands. Skeletons
 * then share the finished data as const, so a change of size goes through Scaled, which returns a
 * new copy and leaves the source alone.
 */
#include "platform/skel/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "platform/anim/json_fields.h"

namespace eng::skel {

// The JSON reading helpers are shared with the animation kit.
namespace detail = anim::detail;

using detail::Fail;
using detail::Json;

// Gives the four corners in the bone's space, recomputing them only when an input has changed. The
// fields can be written directly, so there is no setter to mark the cache stale; the inputs are
// compared instead. A new field that Compute reads must join both this comparison and the stored
// key.
void RegionAttachment::ComputeOffsets(Vector2 out[4]) const {
    Corners& k = cached_;
    if (!cachedValid_ || k.x != x || k.y != y || k.rotation != rotation || k.scaleX != scaleX ||
        k.scaleY != scaleY || k.width != width || k.height != height) {
        k = Corners{x, y, rotation, scaleX, scaleY, width, height, {}};
        Compute(k.at);
        cachedValid_ = true;
    }
    for (int i = 0; i < 4; ++i) out[i] = k.at[i];
}

// Scales about the centre, then rotates, then moves by x and y. Unrotated and with positive scale,
// the order is lower left, upper left, upper right, lower right. For width 2, height 1, rotation
// 90 and x=3, y=0, the first corner (-1, -0.5) turns to (0.5, -1) and ends at (3.5, -1).
void RegionAttachment::Compute(Vector2 out[4]) const {
    const float localX = -width / 2 * scaleX, localY = -height / 2 * scaleY;
    const float localX2 = width / 2 * scaleX, localY2 = height / 2 * scaleY;
    const float c = Mathf::CosDeg(rotation), s = Mathf::SinDeg(rotation);
    auto at = [&](float lx, float ly) { return Vector2{lx * c - ly * s + x, lx * s + ly * c + y}; };
    out[0] = at(localX, localY);
    out[1] = at(localX, localY2);
    out[2] = at(localX2, localY2);
    out[3] = at(localX2, localY);
}

// Only lengths grow. Rotation, scaleX and scaleY are ratios and stay; multiplying the scales as
// well would apply the factor twice to the drawn size.
std::shared_ptr<const Attachment> RegionAttachment::Scaled(float scale) const {
    auto copy = std::make_shared<RegionAttachment>(*this);
    copy->x *= scale;
    copy->y *= scale;
    copy->width *= scale;
    copy->height *= scale;
    return copy;
}

// Sizes the region in units and offsets it so that the sprite's pivot falls on the bone's origin.
std::shared_ptr<RegionAttachment> RegionAttachment::FromSprite(ui::SpritePtr sprite) {
    if (!sprite) throw std::invalid_argument("a sprite attachment needs a sprite");
    auto a = std::make_shared<RegionAttachment>(sprite->name());
    // A pixelsPerUnit of zero or less would give an infinite or mirrored size, so 100 takes its
    // place.
    const float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100.0f;
    a->width = sprite->size().x / ppu;
    a->height = sprite->size().y / ppu;
    // The region is placed by its centre, so the offset runs from pivot to centre. A 200 by 100
    // pixel sprite at 100 pixels per unit with pivot (0.5, 0) becomes 2 by 1 with x=0 and y=0.5,
    // so its lower edge passes through the bone.
    a->x = (0.5f - sprite->pivot().x) * a->width;
    a->y = (0.5f - sprite->pivot().y) * a->height;
    a->path = sprite->name();
    // Moved last, as the lines above still read from it.
    a->sprite = std::move(sprite);
    return a;
}

std::shared_ptr<const Attachment> MarkerAttachment::Scaled(float scale) const {
    auto copy = std::make_shared<MarkerAttachment>(*this);
    copy->x *= scale;
    copy->y *= scale;
    return copy;
}

// Keeps one entry per pair of slot and name: a repeated pair replaces the attachment and keeps its
// place in the list.
void Skin::SetAttachment(int slot, std::string n, std::shared_ptr<const Attachment> attachment) {
    for (auto& e : entries_)
        if (e.slot == slot && e.name == n) {
            e.attachment = std::move(attachment);
            return;
        }
    entries_.push_back({slot, std::move(n), std::move(attachment)});
}

// Null means that this skin lacks the pair; Skeleton::GetAttachment then turns to the default
// skin.
std::shared_ptr<const Attachment> Skin::GetAttachment(int slot, std::string_view n) const {
    for (const auto& e : entries_)
        if (e.slot == slot && e.name == n) return e.attachment;
    return nullptr;
}

Animation::Animation(std::string name, float duration, std::vector<Event> events)
    : name_(std::move(name)), duration_(duration), events_(std::move(events)) {
    // Stable, so events at the same time keep the order they were given in: a at 0.5, b at 0.25, c
    // at 0.5 becomes b, a, c.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

// Reads through each event's data pointer, which must therefore be set; the loader accepts no
// event key without a declared kind.
int Animation::CountEvents(std::string_view eventName) const {
    return static_cast<int>(std::count_if(
        events_.begin(), events_.end(), [&](const Event& e) { return e.data->name == eventName; }));
}

// A linear search, as are the finders below. The result points into the vector and dies when that
// grows, which is why the loader stores a bone's index and not its address.
const BoneData* SkeletonData::FindBone(std::string_view n) const {
    for (const auto& b : bones)
        if (b.name == n) return &b;
    return nullptr;
}
const SlotData* SkeletonData::FindSlot(std::string_view n) const {
    for (const auto& s : slots)
        if (s.name == n) return &s;
    return nullptr;
}
const Skin* SkeletonData::FindSkin(std::string_view n) const {
    for (const auto& s : skins)
        if (s.name() == n) return &s;
    return nullptr;
}
// Found by its name, so this is null for data that has no skin called default.
const Skin* SkeletonData::defaultSkin() const {
    return FindSkin("default");
}
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    for (const auto& a : animations)
        if (a.name() == n) return &a;
    return nullptr;
}
const EventData* SkeletonData::FindEvent(std::string_view n) const {
    // Events are held by shared pointer, so unlike the other finders' results this one survives
    // growth of the list.
    for (const auto& e : events)
        if (e->name == n) return e.get();
    return nullptr;
}

// Multiplies positions and lengths and leaves angles, bone scales, events and animations as they
// are. Factors build up: data at scale 0.5 scaled by 4 reports scale 2.
std::shared_ptr<const SkeletonData> SkeletonData::Scaled(float factor) const {
    auto copy = std::make_shared<SkeletonData>(*this);
    copy->scale = scale * factor;
    copy->width *= factor;
    copy->height *= factor;
    for (auto& b : copy->bones) {
        b.x *= factor;
        b.y *= factor;
        b.length *= factor;
    }
    // The copied skins still share their attachments with the source, and those are const. New
    // skins are therefore filled with scaled attachments under the same slot and name.
    std::vector<Skin> skins2;
    for (const auto& skin : skins) {
        Skin s(skin.name());
        for (const auto& e : skin.entries())
            s.SetAttachment(e.slot, e.name, e.attachment->Scaled(factor));
        skins2.push_back(std::move(s));
    }
    copy->skins = std::move(skins2);
    return copy;
}

// ---- JSON ----

namespace {

// A missing key means white, which leaves a tint unchanged. A colour that can't be read is
// reported again with its place in the skeleton, which the colour parser does not know.
Color ParseColor(const Json& j, std::string_view key, const std::string& where) {
    const Json* m = detail::Member(j, key, where);
    if (!m) return Color::white();
    if (!m->is_string()) Fail(where, std::string(key) + " must be a hex colour text");
    try {
        return ui::ParseHtmlColor(m->get<std::string>());
    } catch (const std::invalid_argument& e) {
        Fail(where, e.what());
    }
}

// Builds one attachment, a region when no type is given. A region gets its path here but no
// sprite.
std::shared_ptr<const Attachment> ParseAttachment(const Json& j, const std::string& name,
                                                  const std::string& where) {
    const std::string type = detail::OptString(j, "type", where, "region");
    if (type == "region") {
        auto a = std::make_shared<RegionAttachment>(name);
        a->x = static_cast<float>(detail::OptNumber(j, "x", where, 0));
        a->y = static_cast<float>(detail::OptNumber(j, "y", where, 0));
        a->rotation = static_cast<float>(detail::OptNumber(j, "rotation", where, 0));
        a->scaleX = static_cast<float>(detail::OptNumber(j, "scaleX", where, 1));
        a->scaleY = static_cast<float>(detail::OptNumber(j, "scaleY", where, 1));
        a->width = static_cast<float>(detail::OptNumber(j, "width", where, 0));
        a->height = static_cast<float>(detail::OptNumber(j, "height", where, 0));
        // Mirroring is expressed through a negative scale, so a negative size is refused.
        if (a->width < 0 || a->height < 0) Fail(where, "width and height must be 0 or more");
        a->color = ParseColor(j, "color", where);
        a->path = detail::OptString(j, "path", where, name);
        return a;
    }
    if (type == "point" || type == "boundingbox") {
        // Both marker kinds keep just a position; other keys of a bounding box are not read.
        auto a = std::make_shared<MarkerAttachment>(
            name, type == "point" ? AttachmentType::Point : AttachmentType::BoundingBox);
        a->x = static_cast<float>(detail::OptNumber(j, "x", where, 0));
        a->y = static_cast<float>(detail::OptNumber(j, "y", where, 0));
        return a;
    }
    Fail(where, "attachment type '" + type + "' is not supported (region, point, boundingbox)");
}

// The largest "time" anywhere inside `j` (keyed timelines of any kind).
double LastKeyTime(const Json& j) {
    // Starting at 0 makes that the answer for an animation without keys. Objects and arrays are
    // searched to any depth, so keys at 0.5 and 1.25 in different timelines give 1.25. A "time"
    // that is not a number is passed over.
    double t = 0;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "time" && it.value().is_number())
                t = std::max(t, it.value().get<double>());
            t = std::max(t, LastKeyTime(it.value()));
        }
    } else if (j.is_array()) {
        for (const auto& e : j) t = std::max(t, LastKeyTime(e));
    }
    return t;
}

// Needs the slots to be in place already, since the outer keys are slot names. The skin is filled
// completely before it joins the data.
void ParseSkin(SkeletonData& d, const std::string& skinName, const Json& attachments,
               const std::string& where) {
    const std::string sw = where + " skin '" + skinName + "'";
    if (!attachments.is_object()) Fail(sw, "expects an object of slots");
    Skin skin(skinName);
    for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        const SlotData* slot = d.FindSlot(it.key());
        if (!slot) Fail(sw, "slot '" + it.key() + "' is not a slot of the skeleton");
        if (!it.value().is_object())
            Fail(sw + " slot '" + it.key() + "'", "expects an object of attachments");
        for (auto a = it.value().begin(); a != it.value().end(); ++a) {
            const std::string aw = sw + " attachment '" + a.key() + "'";
            // The attachment is filed under its key, while an optional "name" becomes its own name
            // and, for a region without a path, its path too.
            const std::string attachmentName = detail::OptString(a.value(), "name", aw, a.key());
            skin.SetAttachment(slot->index, a.key(),
                               ParseAttachment(a.value(), attachmentName, aw));
        }
    }
    // The array form can repeat a name, and FindSkin would then reach only the first of the two.
    if (d.FindSkin(skinName)) Fail(where, "skin '" + skinName + "' is declared twice");
    // The default skin goes to the front wherever it was declared; the others follow in the order
    // they are read.
    if (skinName == "default")
        d.skins.insert(d.skins.begin(), std::move(skin));
    else
        d.skins.push_back(std::move(skin));
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const nlohmann::json& j,
                                                           std::string name) {
    const std::string where = "skeleton '" + name + "'";
    if (!j.is_object()) Fail(where, "expects an object, got " + std::string(j.type_name()));
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    if (const Json* sk = detail::Member(j, "skeleton", where)) {
        d->width = static_cast<float>(detail::OptNumber(*sk, "width", where, 0));
        d->height = static_cast<float>(detail::OptNumber(*sk, "height", where, 0));
    }

    const Json& bones = detail::RequireArray(j, "bones", where);
    for (size_t i = 0; i < bones.size(); ++i) {
        BoneData b;
        b.index = static_cast<int>(i);
        b.name = detail::RequireString(bones[i], "name", where + " bone " + std::to_string(i));
        const std::string bw = where + " bone '" + b.name + "'";
        // Tested before the bone is added, or it would find itself.
        if (d->FindBone(b.name)) Fail(where, "bone '" + b.name + "' is declared twice");
        if (detail::Member(bones[i], "parent", bw)) {
            const std::string parent = detail::RequireString(bones[i], "parent", bw);
            const BoneData* p = d->FindBone(parent);
            // Only earlier bones are in the list, so this also rules out cycles, a bone that is
            // its own parent, and a first bone with a parent. Skeleton::UpdateWorldTransform
            // depends on the order: its single pass needs each parent finished before its
            // children. With root, hip on root and leg on hip, hip stores parent 0 and leg stores
            // parent 1.
            if (!p) Fail(bw, "parent '" + parent + "' must be a bone declared before it");
            b.parent = p->index;
        } else if (i > 0) {
            Fail(bw, "only the first bone may lack a parent");
        }
        b.x = static_cast<float>(detail::OptNumber(bones[i], "x", bw, 0));
        b.y = static_cast<float>(detail::OptNumber(bones[i], "y", bw, 0));
        b.rotation = static_cast<float>(detail::OptNumber(bones[i], "rotation", bw, 0));
        b.scaleX = static_cast<float>(detail::OptNumber(bones[i], "scaleX", bw, 1));
        b.scaleY = static_cast<float>(detail::OptNumber(bones[i], "scaleY", bw, 1));
        b.length = static_cast<float>(detail::OptNumber(bones[i], "length", bw, 0));
        d->bones.push_back(std::move(b));
    }
    // Skeleton's constructor refuses data without bones, so it is caught here, where the message
    // can name the skeleton.
    if (d->bones.empty()) Fail(where, "has no bone");

    if (detail::Member(j, "slots", where)) {
        const Json& slots = detail::RequireArray(j, "slots", where);
        for (size_t i = 0; i < slots.size(); ++i) {
            SlotData s;
            s.index = static_cast<int>(i);
            s.name = detail::RequireString(slots[i], "name", where + " slot " + std::to_string(i));
            const std::string sw = where + " slot '" + s.name + "'";
            if (d->FindSlot(s.name)) Fail(where, "slot '" + s.name + "' is declared twice");
            const std::string bone = detail::RequireString(slots[i], "bone", sw);
            const BoneData* b = d->FindBone(bone);
            if (!b) Fail(sw, "bone '" + bone + "' is not a bone of the skeleton");
            // Checked here because Skeleton indexes its bones with this value without a test of
            // its own.
            s.bone = b->index;
            s.color = ParseColor(slots[i], "color", sw);
            // Only the name is kept, because the skins that hold the attachment are read further
            // down.
            s.attachmentName = detail::OptString(slots[i], "attachment", sw);
            d->slots.push_back(std::move(s));
        }
    }

    if (const Json* skins = detail::Member(j, "skins", where)) {
        // Two layouts are read: an object that maps skin names to their slots, or an array of
        // objects with "name" and "attachments". In the array form a skin without attachments is
        // allowed and stays empty.
        if (skins->is_object()) {
            for (auto it = skins->begin(); it != skins->end(); ++it)
                ParseSkin(*d, it.key(), it.value(), where);
        } else if (skins->is_array()) {
            for (size_t i = 0; i < skins->size(); ++i) {
                const std::string kw = where + " skin " + std::to_string(i);
                const std::string skinName = detail::RequireString((*skins)[i], "name", kw);
                const Json* attachments = detail::Member((*skins)[i], "attachments", kw);
                ParseSkin(*d, skinName, attachments ? *attachments : Json::object(), where);
            }
        } else {
            Fail(where, "\"skins\" must be an object or an array");
        }
    }
    // Catches a setup attachment that no skin provides. Being absent from the default skin alone
    // is fine: a slot may name a hat that only a "winter" skin has and stay empty until that skin
    // is set. Without a default skin the test is not made.
    for (const auto& s : d->slots)
        if (!s.attachmentName.empty() && d->defaultSkin() &&
            !d->defaultSkin()->GetAttachment(s.index, s.attachmentName)) {
            bool anywhere = false;
            for (const auto& skin : d->skins)
                anywhere = anywhere || skin.GetAttachment(s.index, s.attachmentName);
            if (!anywhere)
                Fail(where + " slot '" + s.name + "'",
                     "attachment '" + s.attachmentName + "' is in no skin");
        }

    if (const Json* events = detail::Member(j, "events", where)) {
        if (!events->is_object()) Fail(where, "\"events\" must be an object of event kinds");
        // These are the event kinds with their default values; the keys inside animations refer to
        // them, so they must be read first.
        for (auto it = events->begin(); it != events->end(); ++it) {
            const std::string ew = where + " event '" + it.key() + "'";
            auto e = std::make_shared<EventData>();
            e->name = it.key();
            e->intValue = detail::OptInt(it.value(), "int", ew, 0);
            e->floatValue = static_cast<float>(detail::OptNumber(it.value(), "float", ew, 0));
            e->stringValue = detail::OptString(it.value(), "string", ew);
            d->events.push_back(std::move(e));
        }
    }

    if (const Json* anims = detail::Member(j, "animations", where)) {
        if (!anims->is_object()) Fail(where, "\"animations\" must be an object of animations");
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            const std::string aw = where + " animation '" + it.key() + "'";
            if (!it.value().is_object()) Fail(aw, "expects an object");
            std::vector<Event> keys;
            if (detail::Member(it.value(), "events", aw)) {
                const Json& list = detail::RequireArray(it.value(), "events", aw);
                for (size_t k = 0; k < list.size(); ++k) {
                    const std::string kw = aw + " event " + std::to_string(k);
                    const std::string eventName = detail::RequireString(list[k], "name", kw);
                    std::shared_ptr<const EventData> data;
                    // Searched by hand to copy the shared pointer: each key then holds its kind
                    // alive, which the plain pointer from FindEvent would not do.
                    for (const auto& e : d->events)
                        if (e->name == eventName) data = e;
                    if (!data) Fail(kw, "event '" + eventName + "' is not declared in \"events\"");
                    Event e;
                    e.data = data;
                    e.time = static_cast<float>(detail::OptNumber(list[k], "time", kw, 0));
                    if (e.time < 0) Fail(kw, "time must be 0 or more");
                    // A value left out of the key comes from its kind: if the kind declares int 3,
                    // a key without "int" carries 3, while a key with "int" 5 carries 5.
                    e.intValue = detail::OptInt(list[k], "int", kw, data->intValue);
                    e.floatValue = static_cast<float>(
                        detail::OptNumber(list[k], "float", kw, data->floatValue));
                    e.stringValue = detail::OptString(list[k], "string", kw, data->stringValue);
                    keys.push_back(std::move(e));
                }
            }
            // An explicit duration wins, which lets an animation run on past its last key.
            // Otherwise the search covers the whole animation object, so timelines that are not
            // stored here still count towards the length.
            double duration = detail::Member(it.value(), "duration", aw)
                                  ? detail::RequireNumber(it.value(), "duration", aw)
                                  : LastKeyTime(it.value());
            if (duration < 0) Fail(aw, "duration must be 0 or more");
            for (const auto& k : keys)
                if (k.time > duration)
                    Fail(aw, "event '" + k.name() + "' lies after the end of the animation");
            d->animations.emplace_back(it.key(), static_cast<float>(duration), std::move(keys));
        }
    }
    return d;
}

}  // namespace eng::skel
